#include "search/PatternMatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

char16_t OtherAsciiCase(char16_t c)
{
    return IsAsciiLetter(c) ? char16_t(c ^ 0x20) : c;
}

// The first index >= from where text holds `a` or `b`, or -1.
qsizetype FindEither(const char16_t* text, qsizetype n, qsizetype from, char16_t a, char16_t b)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    for (; i + 8 <= n; i += 8) {
        __m128i chunk;
        std::memcpy(&chunk, text + i, sizeof chunk);
        const __m128i eq = _mm_or_si128(_mm_cmpeq_epi16(chunk, va), _mm_cmpeq_epi16(chunk, vb));
        const int bits = _mm_movemask_epi8(eq);
        if (bits)
            return i + __builtin_ctz(unsigned(bits)) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == a || text[i] == b)
            return i;
    }
    return -1;
}

// For each character, which search-text positions it matches, as `words`
// machine words per character. Latin-1 characters are looked up directly;
// the few other characters of the search text sit in a small open hash;
// every other character matches only the wildcard positions.
class CharMasks
{
public:
    CharMasks(QStringView pattern, SearchOptions options)
        : m_words(int((pattern.size() + kWordBits - 1) / kWordBits))
        , m_latin(std::size_t(256) * m_words, 0)
        , m_other(m_words, 0)
    {
        std::vector<char16_t> wide;
        for (QChar qc : pattern) {
            const char16_t c = qc.unicode();
            if (c >= 256 && !(options.wildcard && c == u'*'))
                wide.push_back(c);
        }
        std::sort(wide.begin(), wide.end());
        wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
        std::size_t slotCount = 4;
        while (slotCount < wide.size() * 2)
            slotCount *= 2;
        m_slotMask = slotCount - 1;
        m_keys.assign(slotCount, 0);
        m_wide.assign(slotCount * m_words, 0);
        for (char16_t c : wide) {
            std::size_t s = Slot(c);
            while (m_keys[s] != 0)
                s = (s + 1) & m_slotMask;
            m_keys[s] = c;
        }

        for (qsizetype j = 0; j < pattern.size(); ++j) {
            const char16_t c = pattern[j].unicode();
            const Word bit = Word(1) << (j % kWordBits);
            const int w = int(j / kWordBits);
            if (options.wildcard && c == u'*') {
                m_other[w] |= bit;
            } else if (c < 256) {
                m_latin[c * m_words + w] |= bit;
                if (!options.caseSensitive)
                    m_latin[OtherAsciiCase(c) * m_words + w] |= bit;
            } else {
                m_wide[Find(c) * m_words + w] |= bit;
            }
        }
        // Wildcard positions match every character.
        for (std::size_t c = 0; c < 256; ++c) {
            for (int w = 0; w < m_words; ++w)
                m_latin[c * m_words + w] |= m_other[w];
        }
        for (std::size_t s = 0; s < slotCount; ++s) {
            for (int w = 0; w < m_words; ++w)
                m_wide[s * m_words + w] |= m_other[w];
        }
    }

    int Words() const { return m_words; }

    const Word* Of(char16_t c) const
    {
        if (c < 256)
            return &m_latin[c * m_words];
        for (std::size_t s = Slot(c);; s = (s + 1) & m_slotMask) {
            if (m_keys[s] == c)
                return &m_wide[s * m_words];
            if (m_keys[s] == 0)
                return m_other.data();
        }
    }

private:
    std::size_t Slot(char16_t c) const { return (c * 40503u >> 4) & m_slotMask; }
    std::size_t Find(char16_t c) const
    {
        std::size_t s = Slot(c);
        while (m_keys[s] != c)
            s = (s + 1) & m_slotMask;
        return s;
    }

    int m_words;
    std::vector<Word> m_latin;
    std::vector<Word> m_other; // the wildcard positions
    std::vector<char16_t> m_keys; // 0 marks a free slot (0 is Latin-1)
    std::vector<Word> m_wide;
    std::size_t m_slotMask = 0;
};

// Where a match can begin: the first search-text position that is not a
// wildcard, and the one or two characters that match there.
struct Anchor
{
    qsizetype offset = -1; // -1: every position is a wildcard
    char16_t a = 0;
    char16_t b = 0;
};

Anchor FindAnchor(QStringView pattern, SearchOptions options)
{
    for (qsizetype j = 0; j < pattern.size(); ++j) {
        const char16_t c = pattern[j].unicode();
        if (options.wildcard && c == u'*')
            continue;
        return {j, c, options.caseSensitive ? c : OtherAsciiCase(c)};
    }
    return {};
}

// One machine word of state: search texts up to 64 characters.
void MatchShort(const CharMasks& masks, Anchor anchor, qsizetype m, const char16_t* text,
    qsizetype n, std::vector<qint32>& hits)
{
    const Word last = Word(1) << (m - 1);
    Word state = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (state == 0) {
            const qsizetype p = FindEither(text, n, i + anchor.offset, anchor.a, anchor.b);
            if (p < 0)
                return;
            i = p - anchor.offset;
        }
        state = ((state << 1) | 1) & *masks.Of(text[i]);
        if (state & last) {
            hits.push_back(qint32(i - m + 2));
            state = 0;
        }
    }
}

// Several words of state for longer search texts.
void MatchLong(const CharMasks& masks, Anchor anchor, qsizetype m, const char16_t* text,
    qsizetype n, std::vector<qint32>& hits)
{
    const int words = masks.Words();
    const int lastWord = int((m - 1) / kWordBits);
    const Word last = Word(1) << ((m - 1) % kWordBits);
    std::vector<Word> state(words, 0);
    bool empty = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (empty) {
            const qsizetype p = FindEither(text, n, i + anchor.offset, anchor.a, anchor.b);
            if (p < 0)
                return;
            i = p - anchor.offset;
        }
        const Word* mask = masks.Of(text[i]);
        Word carry = 1;
        Word any = 0;
        for (int w = 0; w < words; ++w) {
            const Word next = ((state[w] << 1) | carry) & mask[w];
            carry = state[w] >> (kWordBits - 1);
            state[w] = next;
            any |= next;
        }
        empty = any == 0;
        if (state[lastWord] & last) {
            hits.push_back(qint32(i - m + 2));
            std::fill(state.begin(), state.end(), 0);
            empty = true;
        }
    }
}

} // namespace

void FindAllMatches(
    QStringView searchText, QStringView text, SearchOptions options, std::vector<qint32>& hits)
{
    const qsizetype m = searchText.size();
    const qsizetype n = text.size();
    if (m == 0 || m > n)
        return;
    const Anchor anchor = FindAnchor(searchText, options);
    if (anchor.offset < 0) {
        // Only wildcards: every run of m characters is a hit.
        for (qsizetype s = 0; s + m <= n; s += m)
            hits.push_back(qint32(s + 1));
        return;
    }
    const CharMasks masks(searchText, options);
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    if (m <= kWordBits)
        MatchShort(masks, anchor, m, data, n, hits);
    else
        MatchLong(masks, anchor, m, data, n, hits);
}
