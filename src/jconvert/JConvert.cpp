// Stream converters among Shift_JIS, EUC-JP and 7-bit JIS, and the dispatch
// from a detected encoding to a target.
#include "jconvert/JConvert.h"

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr std::string_view OpenTwoByte = "\x1B$B";
constexpr std::string_view CloseTwoByte = "\x1B(J";

// Byte reader over a text: a byte past the end reads as 0x00.
class Bytes {
public:
    explicit Bytes(std::string_view text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data()))
        , m_n(text.size())
    {
    }
    std::size_t size() const { return m_n; }
    unsigned char operator[](std::size_t i) const { return i < m_n ? m_p[i] : 0x00; }

private:
    const unsigned char* m_p;
    std::size_t m_n;
};

void Append(std::string& out, BytePair pair)
{
    out.push_back(static_cast<char>(pair[0]));
    out.push_back(static_cast<char>(pair[1]));
}

void Append(std::string& out, unsigned char c)
{
    out.push_back(static_cast<char>(c));
}

// EUC-JP or Shift_JIS to JIS. toPair(text, i) appends the JIS character
// for the byte at i (0x80 and above) and returns the position after it.
template<typename ToPair>
std::string ToJis(std::string_view text, ToPair toPair)
{
    const Bytes in(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 8);
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = in[i];
        if (c >= 0x80) {
            if (!twoByte) {
                out += OpenTwoByte;
                twoByte = true;
            }
            i = toPair(text, i, out);
            continue;
        }
        if (twoByte) {
            out += CloseTwoByte;
            twoByte = false;
        }
        Append(out, c);
        ++i;
    }
    return out;
}

// JIS to EUC-JP or Shift_JIS. An escape sequence is dropped whole (three
// bytes, or what is left of them at the end of the text); its second byte
// sets the mode. The byte after it is handled in the new mode at once,
// without looking for another escape. handle(in, i, twoByte, out) handles
// the byte at i and returns the position after what it consumed.
template<typename Handle>
std::string FromJis(std::string_view text, Handle handle)
{
    const Bytes in(text);
    std::string out;
    out.reserve(text.size());
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.size()) {
        if (in[i] == Esc) {
            if (i + 1 < in.size()) {
                if (in[i + 1] == '$')
                    twoByte = true;
                else if (in[i + 1] == '(')
                    twoByte = false;
            }
            i += 3;
            if (i >= in.size())
                break;
        }
        i = handle(in, i, twoByte, out);
    }
    return out;
}

} // namespace

std::string EucToJis(std::string_view text)
{
    return ToJis(text, [](std::string_view t, std::size_t i, std::string& out) {
        if (static_cast<unsigned char>(t[i]) == 0x8E) {
            Append(out, EucKanaToJis(t, i));
            return i;
        }
        const Bytes in(t);
        Append(out, static_cast<unsigned char>(in[i] & 0x7F));
        Append(out, static_cast<unsigned char>(in[i + 1] & 0x7F));
        return i + 2;
    });
}

std::string SjisToJis(std::string_view text)
{
    return ToJis(text, [](std::string_view t, std::size_t i, std::string& out) {
        const Bytes in(t);
        const unsigned char c = in[i];
        if (c >= 0xA1 && c <= 0xDF) {
            Append(out, SjisKanaToJis(t, i));
            return i;
        }
        Append(out, SjisPairToJis(c, in[i + 1]));
        return i + 2;
    });
}

std::string JisToEuc(std::string_view text)
{
    return FromJis(text, [](const Bytes& in, std::size_t i, bool twoByte, std::string& out) {
        const unsigned char c = in[i];
        Append(out, twoByte && c >= 0x21 && c <= 0x7E ? static_cast<unsigned char>(c | 0x80) : c);
        return i + 1;
    });
}

std::string JisToSjis(std::string_view text)
{
    return FromJis(text, [](const Bytes& in, std::size_t i, bool twoByte, std::string& out) {
        if (!twoByte) {
            Append(out, in[i]);
            return i + 1;
        }
        Append(out, JisPairToSjis(in[i], in[i + 1]));
        return i + 2;
    });
}

std::string EucToSjis(std::string_view text)
{
    const Bytes in(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = in[i];
        if (c >= 0x81 && c <= 0xFE) {
            if (c == 0x8E)
                Append(out, in[i + 1]);
            else
                Append(out, JisPairToSjis(c & 0x7F, in[i + 1] & 0x7F));
            i += 2;
        } else {
            Append(out, c);
            ++i;
        }
    }
    return out;
}

std::string SjisToEuc(std::string_view text)
{
    const Bytes in(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = in[i];
        if (c <= 0x7F) {
            Append(out, c);
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            Append(out, 0x8E);
            Append(out, c);
            ++i;
        } else {
            const BytePair jis = SjisPairToJis(c, in[i + 1]);
            Append(out, static_cast<unsigned char>(jis[0] | 0x80));
            Append(out, static_cast<unsigned char>(jis[1] | 0x80));
            i += 2;
        }
    }
    return out;
}

std::string ConvertJapaneseCode(std::string_view text, JapaneseCode target)
{
    const JapaneseCode detected = DetectJapaneseCode(text);
    const bool fromJis = detected == CodeJis || detected == CodeJisOld;
    switch (target) {
    case CodeJis:
        if (detected == CodeEuc)
            return EucToJis(text);
        if (detected == CodeSjis)
            return SjisToJis(text);
        break;
    case CodeEuc:
        if (fromJis)
            return JisToEuc(text);
        if (detected == CodeSjis)
            return SjisToEuc(text);
        break;
    case CodeSjis:
        if (fromJis)
            return JisToSjis(text);
        if (detected == CodeEuc)
            return EucToSjis(text);
        break;
    default:
        break;
    }
    return std::string(text);
}
