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

// A test for one character: (c | fold) == value. With fold 0x20 and a
// lower-case ASCII letter as value it takes both cases of that letter and
// nothing else; with fold 0 it takes only the value itself.
struct Probe
{
    char16_t fold = 0;
    char16_t value = 0;
    bool Takes(char16_t c) const { return char16_t(c | fold) == value; }
};

Probe ProbeFor(char16_t c, bool caseSensitive)
{
    if (!caseSensitive && IsAsciiLetter(c))
        return {0x20, char16_t(c | 0x20)};
    return {0, c};
}

// The first index p >= from where text[p] passes `a` and text[p + gap]
// passes `b`, or -1. Eight characters at a time where the processor allows.
qsizetype FindPair(
    const char16_t* text, qsizetype n, qsizetype from, qsizetype gap, Probe a, Probe b)
{
    qsizetype p = from;
#if defined(__SSE2__)
    const __m128i foldA = _mm_set1_epi16(short(a.fold));
    const __m128i valueA = _mm_set1_epi16(short(a.value));
    const __m128i foldB = _mm_set1_epi16(short(b.fold));
    const __m128i valueB = _mm_set1_epi16(short(b.value));
    for (; p + gap + 8 <= n; p += 8) {
        __m128i first;
        __m128i second;
        std::memcpy(&first, text + p, sizeof first);
        std::memcpy(&second, text + p + gap, sizeof second);
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(first, foldA), valueA),
            _mm_cmpeq_epi16(_mm_or_si128(second, foldB), valueB));
        const int bits = _mm_movemask_epi8(both);
        if (bits)
            return p + __builtin_ctz(unsigned(bits)) / 2;
    }
#endif
    for (; p + gap < n; ++p) {
        if (a.Takes(text[p]) && b.Takes(text[p + gap]))
            return p;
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

// Where a match can begin: the first and the last search-text positions
// that are not wildcards, and the characters that match there. Every match
// starting at s has text[s + first] and text[s + last] passing the probes.
struct Anchor
{
    qsizetype first = -1; // -1: every position is a wildcard
    qsizetype last = -1;
    Probe atFirst;
    Probe atLast;
};

Anchor FindAnchor(QStringView pattern, SearchOptions options)
{
    Anchor anchor;
    for (qsizetype j = 0; j < pattern.size(); ++j) {
        const char16_t c = pattern[j].unicode();
        if (options.wildcard && c == u'*')
            continue;
        if (anchor.first < 0) {
            anchor.first = j;
            anchor.atFirst = ProbeFor(c, options.caseSensitive);
        }
        anchor.last = j;
        anchor.atLast = ProbeFor(c, options.caseSensitive);
    }
    return anchor;
}

// The next place at or after `from` where a match may start, or -1.
qsizetype NextCandidate(const Anchor& anchor, const char16_t* text, qsizetype n, qsizetype from)
{
    const qsizetype p = FindPair(
        text, n, from + anchor.first, anchor.last - anchor.first, anchor.atFirst, anchor.atLast);
    return p < 0 ? -1 : p - anchor.first;
}

// One machine word of state: search texts up to 64 characters.
void MatchShort(const CharMasks& masks, Anchor anchor, qsizetype m, const char16_t* text,
    qsizetype n, std::vector<qint32>& hits)
{
    const Word last = Word(1) << (m - 1);
    Word state = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (state == 0) {
            i = NextCandidate(anchor, text, n, i);
            if (i < 0)
                return;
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
            i = NextCandidate(anchor, text, n, i);
            if (i < 0)
                return;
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

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether position p lies between the two halves of a surrogate pair.
bool InsidePair(const char16_t* text, qsizetype n, qsizetype p)
{
    return p > 0 && p < n && IsLowSurrogate(text[p]) && IsHighSurrogate(text[p - 1]);
}

bool HasSurrogate(QStringView text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// The search where "*" takes a whole surrogate pair, so that occurrences
// differ in length. Compares the search text at every start that is not
// inside a pair; only needed when the text holds characters beyond the
// BMP, which is rare enough for the plain comparison.
void MatchByCharacters(
    QStringView pattern, SearchOptions options, const char16_t* text, qsizetype n, MatchList& out)
{
    const qsizetype m = pattern.size();
    const auto* p = reinterpret_cast<const char16_t*>(pattern.utf16());
    const bool firstIsFixed = !(options.wildcard && p[0] == u'*');
    const Probe first = ProbeFor(p[0], options.caseSensitive);
    bool variable = false;
    for (qsizetype s = 0; s < n;) {
        if ((firstIsFixed && !first.Takes(text[s])) || InsidePair(text, n, s)) {
            ++s;
            continue;
        }
        qsizetype i = s;
        qsizetype k = 0;
        for (; k < m && i < n; ++k) {
            if (options.wildcard && p[k] == u'*') {
                i += (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) ? 2 : 1;
            } else if (ProbeFor(p[k], options.caseSensitive).Takes(text[i])) {
                ++i;
            } else {
                break;
            }
        }
        if (k < m || InsidePair(text, n, i)) {
            ++s;
            continue;
        }
        out.starts.push_back(qint32(s + 1));
        out.lengths.push_back(qint32(i - s));
        variable = variable || i - s != m;
        s = i;
    }
    if (!variable)
        out.lengths.clear();
}

} // namespace

void FindAllMatches(
    QStringView searchText, QStringView text, SearchOptions options, MatchList& matches)
{
    matches.starts.clear();
    matches.lengths.clear();
    const qsizetype m = searchText.size();
    const qsizetype n = text.size();
    matches.length = qint32(m);
    if (m == 0 || m > n)
        return;
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    std::vector<qint32>& hits = matches.starts;
    // Characters beyond the BMP need care when a wildcard could take half of
    // one, or when the search text itself begins or ends with half of one.
    const bool wildcards = options.wildcard && searchText.contains(u'*');
    const bool halfAtEnds = IsLowSurrogate(searchText.front().unicode())
        || IsHighSurrogate(searchText.back().unicode());
    if ((wildcards || halfAtEnds) && HasSurrogate(text)) {
        MatchByCharacters(searchText, options, data, n, matches);
        return;
    }
    const Anchor anchor = FindAnchor(searchText, options);
    if (anchor.first < 0) {
        // Only wildcards: every run of m characters is a hit.
        for (qsizetype s = 0; s + m <= n; s += m)
            hits.push_back(qint32(s + 1));
        return;
    }
    const CharMasks masks(searchText, options);
    if (m <= kWordBits)
        MatchShort(masks, anchor, m, data, n, hits);
    else
        MatchLong(masks, anchor, m, data, n, hits);
}
