/*
 * Holds keyword and range entries; every change marks the tables dirty, and they are rebuilt
 * lazily by Styles or highlightLine. Rebuild sorts the entries into tables per scope: whole-word
 * keywords go into hashes keyed by their exact or lower-cased text, while other keywords and range
 * start keys go into lists keyed by first character. highlightLine walks a line with a stack of
 * open ranges. At each position it closes the innermost range at its stop key, opens ranges,
 * matches keywords, or emits plain text up to the next place a match could begin. The returned
 * stack carries open ranges into the next line.
 */
#include "highlight/ExtHighlighter.h"

#include <algorithm>

namespace {

HighlightInfo InfoOf(quint8 style, int cursor, HighlightColour bg, HighlightColour fg)
{
    HighlightInfo info;
    info.Style = style;
    info.Cursor = cursor;
    info.Background = bg;
    info.Foreground = fg;
    return info;
}

char16_t Fold(char16_t c)
{
    // ASCII fast path: 'Q' (81) becomes 'q' (113); other characters fold through QChar.
    if (c < 128)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    return QChar(c).toLower().unicode();
}

// The first characters an entry's text may begin with in the text.
std::vector<char16_t> FirstChars(const QString& key, int options)
{
    // The key is never empty; AddKeyword and AddRange drop empty keys.
    const QChar first = key.front();
    if (options & optMatchCase)
        return {first.unicode()};
    std::vector<char16_t> chars {first.toLower().unicode()};
    if (first.toUpper() != first.toLower())
        chars.push_back(first.toUpper().unicode());
    // A character that is neither its lower nor its upper form, such as a title-case letter, is
    // listed as itself too.
    if (first != first.toLower() && first != first.toUpper())
        chars.push_back(first.unicode());
    return chars;
}

} // namespace

void ExtHighlighter::SetSeparators(const QString& separators)
{
    m_separators = separators;
    m_dirty = true;
}

void ExtHighlighter::Clear()
{
    m_keywords.clear();
    m_ranges.clear();
    m_dirty = true;
}

void ExtHighlighter::AddKeyword(const ExtKeyword& keyword)
{
    // Empty words are dropped because FirstChars and front() need a first character.
    if (keyword.word.isEmpty())
        return;
    m_keywords.push_back(keyword);
    m_dirty = true;
}

void ExtHighlighter::AddRange(const ExtRange& range)
{
    if (range.startKey.isEmpty())
        return;
    m_ranges.push_back(range);
    m_dirty = true;
}

// Entries are few (a few hundred) and change rarely, so a change rebuilds
// the tables from scratch.
void ExtHighlighter::Rebuild() const
{
    m_dirty = false;
    m_asciiSeparator.fill(false);
    for (char16_t c = 0; c < 0x20; ++c)
        m_asciiSeparator[c] = true; // tabs and other control characters
    for (QChar c : m_separators) {
        // Non-ASCII separators have no table entry; IsSeparator searches the string for them.
        if (c.unicode() < 128)
            m_asciiSeparator[c.unicode()] = true;
    }

    m_styles.clear();
    m_places.clear();
    // Scope 0 counts outside every range; any other scope directly inside
    // ranges of that context.
    auto placeOf
        = [this](int scope) -> PlaceTables& { return m_places[scope == 0 ? kOutside : scope]; };
    auto noteFirst = [](PlaceTables& t, char16_t c) {
        if (c < 128)
            t.asciiFirst[c] = true;
        else
            t.nonAsciiFirst = true;
    };

    for (int i = 0; i < int(m_keywords.size()); ++i) {
        const ExtKeyword& k = m_keywords[i];
        m_styles.push_back(InfoOf(k.style, k.cursor, k.background, k.foreground));
        PlaceTables& t = placeOf(k.scope);
        // A word containing a separator can never be one word between separators, so it goes to
        // the first-character lists, where KeyAt checks its edges.
        const bool plainWord = std::none_of(
            k.word.begin(), k.word.end(), [this](QChar c) { return IsSeparator(c); });
        if ((k.options & optWholeWord) && plainWord) {
            if (k.options & optMatchCase)
                t.wordsExact[k.word].push_back(i);
            else
                t.wordsFolded[k.word.toLower()].push_back(i);
            t.longestWord = std::max(t.longestWord, int(k.word.size()));
            const char16_t first = Fold(k.word.front().unicode());
            // One bit per length for each folded first letter: "for" sets bit 3 under 'f', so an
            // 'F' word 5 long skips the hash lookups. Longer words and non-ASCII first letters set
            // no bit, and WholeWordAt does not test them.
            if (first < 128 && k.word.size() < 64)
                t.wordShapes[first] |= quint64(1) << k.word.size();
            continue;
        }
        for (char16_t c : FirstChars(k.word, k.options)) {
            // Indices go in ascending, so each list stays in entry order, which KeywordAt relies
            // on to stop early.
            t.keywords.Add(c, i);
            noteFirst(t, c);
        }
    }
    for (int j = 0; j < int(m_ranges.size()); ++j) {
        const ExtRange& r = m_ranges[j];
        m_styles.push_back(InfoOf(r.style, r.cursor, r.background, r.foreground));
        PlaceTables& t = placeOf(r.scope);
        for (char16_t c : FirstChars(r.startKey, r.options)) {
            t.ranges.Add(c, j);
            noteFirst(t, c);
        }
    }
}

const std::vector<HighlightInfo>& ExtHighlighter::Styles() const
{
    // Rebuilt here as well so styles match the current entries.
    if (m_dirty)
        Rebuild();
    return m_styles;
}

bool ExtHighlighter::IsSeparator(QChar c) const
{
    const char16_t u = c.unicode();
    if (u < 128)
        return m_asciiSeparator[u];
    return m_separators.contains(c);
}

bool ExtHighlighter::KeyAt(QStringView line, int pos, const QString& key, int options) const
{
    const int end = pos + int(key.size());
    if (end > line.size())
        return false;
    const bool matchCase = options & optMatchCase;
    for (int k = 0; k < key.size(); ++k) {
        const char16_t a = line[pos + k].unicode();
        const char16_t b = key[k].unicode();
        if (a != b && (matchCase || Fold(a) != Fold(b)))
            return false;
    }
    // "end" with the whole-word option fails in "endif" because 'i' is not a separator.
    if (options & optWholeWord) {
        if (pos > 0 && !IsSeparator(line[pos - 1]))
            return false;
        if (end < line.size() && !IsSeparator(line[end]))
            return false;
    }
    return true;
}

const ExtHighlighter::PlaceTables& ExtHighlighter::TablesFor(const HighlightState& open) const
{
    static const PlaceTables nothing;
    // Inside ranges, the tables of the innermost range's context apply; a context with no entries
    // gets empty tables that match nothing.
    const auto found = m_places.find(open.IsEmpty() ? kOutside : m_ranges[open.Top()].context);
    return found == m_places.end() ? nothing : found->second;
}

int ExtHighlighter::RangeStartingAt(QStringView line, int pos, const PlaceTables& t) const
{
    const std::vector<int>* found = t.ranges.Find(line[pos].unicode());
    if (!found)
        return -1;
    // Ranges are tried in entry order; OnStart gets the position after the start key and may
    // reject a range.
    for (int j : *found) {
        const ExtRange& r = m_ranges[j];
        if (!KeyAt(line, pos, r.startKey, r.options))
            continue;
        if (OnStart && !OnStart(line, pos + int(r.startKey.size())))
            continue;
        return j;
    }
    return -1;
}

// The first whole-word keyword in the list that is the word [pos, end).
int ExtHighlighter::WholeWordAt(QStringView line, int pos, int end, const PlaceTables& t) const
{
    const int length = end - pos;
    // Longer than any whole word, so no hash lookup is needed.
    if (length > t.longestWord)
        return -1;
    const char16_t first = Fold(line[pos].unicode());
    if (first < 128 && length < 64 && !(t.wordShapes[first] & (quint64(1) << length)))
        return -1;
    int best = -1;
    auto consider = [&](const QHash<QString, std::vector<int>>& words, const QString& key) {
        const auto found = words.constFind(key);
        if (found == words.cend())
            return;
        // front() is the earliest entry with that text, and the lowest index across both hashes
        // wins.
        const int i = found->front();
        if (best < 0 || i < best)
            best = i;
    };
    if (!t.wordsExact.isEmpty())
        consider(t.wordsExact, line.mid(pos, length).toString());
    if (!t.wordsFolded.isEmpty()) {
        QString folded(length, Qt::Uninitialized);
        for (int k = 0; k < length; ++k)
            folded[k] = QChar(Fold(line[pos + k].unicode()));
        consider(t.wordsFolded, folded);
    }
    return best;
}

int ExtHighlighter::KeywordAt(QStringView line, int pos, const PlaceTables& t, int* length) const
{
    int best = -1;
    // A whole word can only begin after a separator.
    if ((pos == 0 || IsSeparator(line[pos - 1])) && !IsSeparator(line[pos]) && t.longestWord > 0) {
        int end = pos + 1;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        best = WholeWordAt(line, pos, end, t);
        if (best >= 0)
            *length = end - pos;
    }
    if (const std::vector<int>* found = t.keywords.Find(line[pos].unicode())) {
        for (int i : *found) {
            // A list entry added before the whole word still wins: with the whole word at 5 and a
            // list of 2 and 7, 2 is tried and 7 stops the loop.
            if (best >= 0 && i > best)
                break;
            const ExtKeyword& k = m_keywords[i];
            if (KeyAt(line, pos, k.word, k.options)) {
                best = i;
                *length = int(k.word.size());
                break;
            }
        }
    }
    return best;
}

HighlightState ExtHighlighter::highlightLine(
    QStringView line, const HighlightState& in, HighlightSpans& out) const
{
    if (m_dirty)
        Rebuild();
    HighlightState open = in;
    // A state from an older configuration may name ranges no longer there.
    for (int d = 0; d < open.Size(); ++d) {
        if (open.At(d) < 0 || open.At(d) >= int(m_ranges.size())) {
            open.Truncate(d);
            break;
        }
    }
    SpanWriter spans(out);
    auto rangeStyle = [&] { return open.IsEmpty() ? -1 : RangeStyle(open.Top()); };

    const int size = int(line.size());
    int pos = 0;
    while (pos < size) {
        const char16_t c = line[pos].unicode();
        // The open range's stop key.
        if (!open.IsEmpty()) {
            const ExtRange& r = m_ranges[open.Top()];
            if (!r.stopKey.isEmpty() && KeyAt(line, pos, r.stopKey, r.options)) {
                const int end = pos + int(r.stopKey.size());
                if (!OnStop || OnStop(line, end)) {
                    spans.Add(pos, end - pos, rangeStyle());
                    open.Pop();
                    pos = end;
                    continue;
                }
            }
        }
        const PlaceTables& t = TablesFor(open);
        const bool maybeEntry = t.MayStart(c);
        if (maybeEntry || t.longestWord > 0) {
            if (maybeEntry) {
                const int j = RangeStartingAt(line, pos, t);
                // When Push refuses, the range is not opened and the position is tried as a
                // keyword.
                if (j >= 0 && open.Push(j)) {
                    const int length = int(m_ranges[j].startKey.size());
                    spans.Add(pos, length, RangeStyle(j));
                    pos += length;
                    continue;
                }
            }
            int length = 0;
            const int i = KeywordAt(line, pos, t, &length);
            if (i >= 0) {
                spans.Add(pos, length, KeywordStyle(i));
                pos += length;
                continue;
            }
        }
        // Plain text, in the open range's colours, up to the next place
        // where a key, a keyword or a whole word could begin.
        QChar stopFirst;
        // Folded to lower case, so the plain run stops wherever the stop key may begin in either
        // case.
        if (!open.IsEmpty() && !m_ranges[open.Top()].stopKey.isEmpty())
            stopFirst = m_ranges[open.Top()].stopKey.front().toLower();
        // At least one character is consumed, so the loop always advances.
        int next = pos + 1;
        while (next < size) {
            const char16_t n = line[next].unicode();
            if (t.MayStart(n))
                break;
            if (!stopFirst.isNull() && QChar(Fold(n)) == stopFirst)
                break;
            // When whole words exist, the run also stops at each word start after a separator.
            if (t.longestWord > 0 && IsSeparator(line[next - 1]) && !IsSeparator(line[next]))
                break;
            ++next;
        }
        spans.Add(pos, next - pos, rangeStyle());
        pos = next;
    }
    // Ranges that end with their line close here, with all they contain.
    for (int d = 0; d < open.Size(); ++d) {
        const ExtRange& r = m_ranges[open.At(d)];
        if (r.lineEnd || r.stopKey.isEmpty()) {
            // With [block, line comment] open, the comment has no stop key, so the stack becomes
            // [block]; everything inside a closing range closes with it.
            open.Truncate(d);
            break;
        }
    }
    return open;
}
