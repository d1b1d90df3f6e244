/*
 * Builds repeatable benchmark texts. Each generator starts its own Random with the same fixed
 * seed, so every call with the same size returns the same bytes. MakeSjisCorpus picks JIS X 0208
 * row and cell pairs and turns them into two Shift_JIS bytes through AppendJis. MakeAsciiCorpus
 * strings ASCII words into lines.
 */
#include "Corpus.h"

#include "jconvert/JConvert.h"

#include <cstdint>

namespace {

// Small linear congruential generator: the same corpus on every machine.
class Random
{
public:
    // One 64-bit linear congruential step. The state's top 31 bits (after the shift by 33) are
    // reduced modulo bound, so the result lies in 0 to bound-1, and bound must not be zero.
    unsigned next(unsigned bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state = 0x4B49564FULL;
};

// Every call appends exactly two bytes, the Shift_JIS form of the JIS row and cell.
void AppendJis(std::string& out, unsigned row, unsigned cell)
{
    const BytePair s
        = JisPairToSjis(static_cast<unsigned char>(row), static_cast<unsigned char>(cell));
    out.push_back(static_cast<char>(s[0]));
    out.push_back(static_cast<char>(s[1]));
}

} // namespace

std::string MakeSjisCorpus(std::size_t bytes)
{
    static const char* const words[]
        = {"KivoEdit", "HTML", "UTF-8", "2024", "the", "file", "<p>", "</p>", "id=3"};
    Random random;
    std::string out;
    out.reserve(bytes + 256);
    // The size is checked only between lines, so the result can pass `bytes` by up to one line;
    // the extra 256 reserved bytes cover most of that.
    while (out.size() < bytes) {
        // From 20 to 59 items per line.
        const unsigned length = 20 + random.next(40);
        for (unsigned i = 0; i < length; ++i) {
            // kind 0-99 splits as 45% kanji, 30% hiragana, 10% katakana, 5% punctuation and 10%
            // ASCII words.
            const unsigned kind = random.next(100);
            if (kind < 45) {
                // Row 0x30 + 0..0x1E gives 0x30 to 0x4E, and cell 0x21 + 0..93 gives 0x21 to 0x7E.
                AppendJis(out, 0x30 + random.next(0x1F),
                    0x21 + random.next(94)); // level 1 kanji, rows 0x30-0x4E
            } else if (kind < 75) {
                AppendJis(out, 0x24, 0x21 + random.next(0x53)); // hiragana
            } else if (kind < 85) {
                AppendJis(out, 0x25, 0x21 + random.next(0x56)); // katakana
            } else if (kind < 90) {
                AppendJis(out, 0x21, 0x22 + random.next(4)); // 、。，．
            } else {
                out.push_back(' ');
                // sizeof words / sizeof *words is 9 here, so each word is equally likely.
                out += words[random.next(sizeof words / sizeof *words)];
                out.push_back(' ');
            }
        }
        out.push_back('\n');
    }
    return out;
}

std::string MakeAsciiCorpus(std::size_t bytes)
{
    static const char* const words[] = {"KivoEdit", "<p>", "</p>", "the", "file", "opens", "in",
        "a", "tab", "and", "is", "saved", "as", "UTF-8", "text", "2024", "id=\"main\""};
    Random random;
    std::string out;
    out.reserve(bytes + 64);
    while (out.size() < bytes) {
        out.push_back('\t');
        // Each line is a tab and then 5 to 14 words, each followed by a space.
        for (unsigned i = 5 + random.next(10); i > 0; --i) {
            out += words[random.next(sizeof words / sizeof *words)];
            out.push_back(' ');
        }
        out.push_back('\n');
    }
    // Truncates the last line to exactly `bytes`, possibly mid-word. With bytes 0 the loop never
    // runs and the result is empty.
    out.resize(bytes);
    return out;
}
