// libFuzzer target: every jconvert entry point on arbitrary bytes (no reads
// past the end, no undefined behaviour), plus round trips on well-formed
// text built from the same bytes.
#include "jconvert/JConvert.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Shift_JIS text of ASCII (no ESC) and JIS X 0208 characters, each chosen
// by the fuzz bytes.
std::string WellFormedSjis(std::string_view data)
{
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80 && b != 0x1B) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        const auto next = i + 1 < data.size() ? static_cast<unsigned char>(data[++i]) : 0;
        const BytePair s = JisPairToSjis(0x21 + b % 94, 0x21 + next % 94);
        out.push_back(static_cast<char>(s[0]));
        out.push_back(static_cast<char>(s[1]));
    }
    return out;
}

void ArbitraryBytes(std::string_view text)
{
    const std::size_t n = text.size();
    const JapaneseCode code = DetectJapaneseCode(text);
    Check(code >= CodeAscii && code <= CodeAmbiguous);

    for (int target = CodeAscii; target <= CodeAmbiguous + 1; ++target) {
        const std::string out = ConvertJapaneseCode(text, static_cast<JapaneseCode>(target));
        if (code == CodeAscii || code == CodeBinary || code == CodeAmbiguous || code == target)
            Check(out == text);
    }

    Check(JisToEuc(text).size() <= n);
    Check(JisToSjis(text).size() <= n + 1);
    Check(EucToSjis(text).size() <= n + 1);
    Check(SjisToEuc(text).size() <= 2 * n + 1);
    // Each input byte gives at most two output bytes plus one escape.
    Check(EucToJis(text).size() <= 5 * n);
    Check(SjisToJis(text).size() <= 5 * n);

    for (std::size_t pos = 0; pos < n; ++pos) {
        std::size_t p = pos;
        EucKanaToJis(text, p);
        Check(p > pos && p <= n);
        p = pos;
        SjisKanaToJis(text, p);
        Check(p > pos && p <= n);
    }
}

void RoundTrips(std::string_view data)
{
    const std::string sjis = WellFormedSjis(data);
    const std::string euc = SjisToEuc(sjis);
    const std::string jis = SjisToJis(sjis);
    Check(EucToSjis(euc) == sjis);
    Check(JisToSjis(jis) == sjis);
    Check(JisToEuc(jis) == euc);
    Check(EucToJis(euc) == jis);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ArbitraryBytes(text);
    RoundTrips(text);
    return 0;
}
