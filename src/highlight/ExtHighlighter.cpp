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
    if (c < 128)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    return QChar(c).toLower().unicode();
}

// The first characters an entry's text may begin with in the text.
std::vector<char16_t> FirstChars(const QString& key, int options)
{
    const QChar first = key.front();
    if (options & optMatchCase)
        return {first.unicode()};
    std::vector<char16_t> chars {first.toLower().unicode()};
    if (first.toUpper() != first.toLower())
        chars.push_back(first.toUpper().unicode());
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
        if (c.unicode() < 128)
            m_asciiSeparator[c.unicode()] = true;
    }

    m_styles.clear();
    m_rangesByFirst.clear();
    m_keywordsByFirst.clear();
    m_wordsFolded.clear();
    m_wordsExact.clear();
    m_asciiFirst.fill(false);
    m_nonAsciiFirst = false;
    m_longestWord = 0;
    auto noteFirst = [this](char16_t c) {
        if (c < 128)
            m_asciiFirst[c] = true;
        else
            m_nonAsciiFirst = true;
    };

    for (int i = 0; i < int(m_keywords.size()); ++i) {
        const ExtKeyword& k = m_keywords[i];
        m_styles.push_back(InfoOf(k.style, k.cursor, k.background, k.foreground));
        const bool plainWord = std::none_of(
            k.word.begin(), k.word.end(), [this](QChar c) { return IsSeparator(c); });
        if ((k.options & optWholeWord) && plainWord) {
            if (k.options & optMatchCase)
                m_wordsExact[k.word].push_back(i);
            else
                m_wordsFolded[k.word.toLower()].push_back(i);
            m_longestWord = std::max(m_longestWord, int(k.word.size()));
            continue;
        }
        for (char16_t c : FirstChars(k.word, k.options)) {
            m_keywordsByFirst[c].push_back(i);
            noteFirst(c);
        }
    }
    for (int j = 0; j < int(m_ranges.size()); ++j) {
        const ExtRange& r = m_ranges[j];
        m_styles.push_back(InfoOf(r.style, r.cursor, r.background, r.foreground));
        for (char16_t c : FirstChars(r.startKey, r.options)) {
            m_rangesByFirst[c].push_back(j);
            noteFirst(c);
        }
    }
}

const std::vector<HighlightInfo>& ExtHighlighter::Styles() const
{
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
    const Qt::CaseSensitivity cs
        = (options & optMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (line.mid(pos, key.size()).compare(key, cs) != 0)
        return false;
    if (options & optWholeWord) {
        if (pos > 0 && !IsSeparator(line[pos - 1]))
            return false;
        if (end < line.size() && !IsSeparator(line[end]))
            return false;
    }
    return true;
}

// Scope 0: outside every range; otherwise directly inside a range of that
// context.
bool ExtHighlighter::Counts(int scope, const HighlightState& open) const
{
    if (scope == 0)
        return open.IsEmpty();
    return !open.IsEmpty() && m_ranges[open.Top()].context == scope;
}

int ExtHighlighter::RangeStartingAt(QStringView line, int pos, const HighlightState& open) const
{
    const auto found = m_rangesByFirst.constFind(line[pos].unicode());
    if (found == m_rangesByFirst.cend())
        return -1;
    for (int j : *found) {
        const ExtRange& r = m_ranges[j];
        if (!Counts(r.scope, open) || !KeyAt(line, pos, r.startKey, r.options))
            continue;
        if (OnStart && !OnStart(line, pos + int(r.startKey.size())))
            continue;
        return j;
    }
    return -1;
}

// The first whole-word keyword in the list that is the word [pos, end).
int ExtHighlighter::WholeWordAt(
    QStringView line, int pos, int end, const HighlightState& open) const
{
    const int length = end - pos;
    if (length > m_longestWord)
        return -1;
    int best = -1;
    auto consider = [&](const QHash<QString, std::vector<int>>& words, const QString& key) {
        const auto found = words.constFind(key);
        if (found == words.cend())
            return;
        for (int i : *found) {
            if (Counts(m_keywords[i].scope, open)) {
                if (best < 0 || i < best)
                    best = i;
                return;
            }
        }
    };
    if (!m_wordsExact.isEmpty())
        consider(m_wordsExact, line.mid(pos, length).toString());
    if (!m_wordsFolded.isEmpty()) {
        QString folded(length, Qt::Uninitialized);
        for (int k = 0; k < length; ++k)
            folded[k] = QChar(Fold(line[pos + k].unicode()));
        consider(m_wordsFolded, folded);
    }
    return best;
}

int ExtHighlighter::KeywordAt(
    QStringView line, int pos, const HighlightState& open, int* length) const
{
    int best = -1;
    // A whole word can only begin after a separator.
    if ((pos == 0 || IsSeparator(line[pos - 1])) && !IsSeparator(line[pos]) && m_longestWord > 0) {
        int end = pos + 1;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        best = WholeWordAt(line, pos, end, open);
        if (best >= 0)
            *length = end - pos;
    }
    const auto found = m_keywordsByFirst.constFind(line[pos].unicode());
    if (found != m_keywordsByFirst.cend()) {
        for (int i : *found) {
            if (best >= 0 && i > best)
                break;
            const ExtKeyword& k = m_keywords[i];
            if (Counts(k.scope, open) && KeyAt(line, pos, k.word, k.options)) {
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
        const bool maybeEntry = c < 128 ? m_asciiFirst[c] : m_nonAsciiFirst;
        if (maybeEntry || m_longestWord > 0) {
            if (maybeEntry) {
                const int j = RangeStartingAt(line, pos, open);
                if (j >= 0 && open.Push(j)) {
                    const int length = int(m_ranges[j].startKey.size());
                    spans.Add(pos, length, RangeStyle(j));
                    pos += length;
                    continue;
                }
            }
            int length = 0;
            const int i = KeywordAt(line, pos, open, &length);
            if (i >= 0) {
                spans.Add(pos, length, KeywordStyle(i));
                pos += length;
                continue;
            }
        }
        // Plain text, in the open range's colours, up to the next place
        // where a key, a keyword or a whole word could begin.
        QChar stopFirst;
        if (!open.IsEmpty() && !m_ranges[open.Top()].stopKey.isEmpty())
            stopFirst = m_ranges[open.Top()].stopKey.front().toLower();
        int next = pos + 1;
        while (next < size) {
            const char16_t n = line[next].unicode();
            if (n < 128 ? m_asciiFirst[n] : m_nonAsciiFirst)
                break;
            if (!stopFirst.isNull() && QChar(Fold(n)) == stopFirst)
                break;
            if (m_longestWord > 0 && IsSeparator(line[next - 1]) && !IsSeparator(line[next]))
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
            open.Truncate(d);
            break;
        }
    }
    return open;
}
