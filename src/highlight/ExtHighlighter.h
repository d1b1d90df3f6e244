#pragma once

#include "highlight/HighlightScheme.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <vector>

// Option bits of keyword and range entries.
enum ExtOptions : int {
    optMatchCase = 1,
    optWholeWord = 2, // bounded by a separator or the start or end of the line
};

// A word coloured wherever it stands in the right place.
struct ExtKeyword
{
    QString word;
    int options = 0;
    quint8 style = 0;
    int context = 0;
    int cursor = crDefault;
    HighlightColour background = kNoColour;
    HighlightColour foreground = kNoColour;
    // Scope 0: only outside every range. Otherwise only directly inside a
    // range whose context is `scope`. Level is kept with the entry; ranges
    // never nest under a scope-0 entry, so it changes nothing here.
    int scope = 0;
    int level = 0;
};

// A stretch from a start key to a stop key, coloured as a whole; what it
// contains may be coloured by entries scoped to its context.
struct ExtRange
{
    QString startKey;
    QString stopKey; // empty: the range ends with its line
    int options = 0;
    quint8 style = 0;
    int context = 0;
    int cursor = crDefault;
    HighlightColour background = kNoColour;
    HighlightColour foreground = kNoColour;
    int scope = 0; // where the start key counts, as for keywords
    int level = 0;
    bool lineEnd = false; // the range also ends with its line
};

// The keyword-and-range engine. At each place of a line, in this order: the
// innermost open range's stop key, then the first range in the list whose
// start key counts there, then the first keyword in the list. So the range
// that starts first in the text wins, and among those starting at the same
// place the first in the list.
class ExtHighlighter : public HighlightScheme
{
    Q_OBJECT
public:
    using HighlightScheme::HighlightScheme;

    // May refuse a found stop key (the range then goes on). It gets the
    // line and the offset just after the key's last character.
    using KeyCheck = std::function<bool(QStringView line, int keyEnd)>;
    KeyCheck OnStop;
    KeyCheck OnStart; // may refuse a found start key in the same way

    void SetSeparators(const QString& separators);
    QString Separators() const { return m_separators; }
    void Clear(); // no keywords and no ranges
    void AddKeyword(const ExtKeyword& keyword);
    void AddRange(const ExtRange& range);
    const std::vector<ExtKeyword>& Keywords() const { return m_keywords; }
    const std::vector<ExtRange>& StartStopKeys() const { return m_ranges; }

    // Spans refer to styles by entry: keyword i is style i, range j is
    // style Keywords().size() + j.
    int KeywordStyle(int i) const { return i; }
    int RangeStyle(int j) const { return int(m_keywords.size()) + j; }

    HighlightState highlightLine(
        QStringView line, const HighlightState& in, HighlightSpans& out) const override;
    const std::vector<HighlightInfo>& Styles() const override;

private:
    // The entries that count in one place: outside every range, or
    // directly inside ranges of one context. Each place has its own tables,
    // so that a line is only searched for what can occur where it is.
    struct FirstCharIndex
    {
        std::array<std::vector<int>, 128> ascii;
        QHash<char16_t, std::vector<int>> other;
        const std::vector<int>* Find(char16_t c) const
        {
            if (c < 128)
                return ascii[c].empty() ? nullptr : &ascii[c];
            const auto found = other.constFind(c);
            return found == other.cend() ? nullptr : &*found;
        }
        void Add(char16_t c, int entry) { (c < 128 ? ascii[c] : other[c]).push_back(entry); }
    };
    struct PlaceTables
    {
        // Entries tried at every position, by the first character they can
        // start with (both cases when the entry ignores case), in list order.
        FirstCharIndex ranges;
        FirstCharIndex keywords;
        std::array<bool, 128> asciiFirst {}; // some entry may start with this
        bool nonAsciiFirst = false;
        // Whole-word keywords without separators, looked up once per word:
        // ignoring case by their lower-case form, matching case as written.
        QHash<QString, std::vector<int>> wordsFolded;
        QHash<QString, std::vector<int>> wordsExact;
        int longestWord = 0;
        // Bit n of entry c: some whole word begins with the ASCII character
        // c (lower case) and is n characters long; most words end here.
        std::array<quint64, 128> wordShapes {};
        bool MayStart(char16_t c) const { return c < 128 ? asciiFirst[c] : nonAsciiFirst; }
    };
    static constexpr int kOutside = -1; // the place outside every range

    bool IsSeparator(QChar c) const;
    bool KeyAt(QStringView line, int pos, const QString& key, int options) const;
    const PlaceTables& TablesFor(const HighlightState& open) const;
    int RangeStartingAt(QStringView line, int pos, const PlaceTables& t) const;
    int KeywordAt(QStringView line, int pos, const PlaceTables& t, int* length) const;
    int WholeWordAt(QStringView line, int pos, int end, const PlaceTables& t) const;
    void Rebuild() const; // the lookup tables, when the entries changed

    QString m_separators;
    std::vector<ExtKeyword> m_keywords;
    std::vector<ExtRange> m_ranges;

    // Lookup tables, rebuilt before the first line after the entries change.
    mutable bool m_dirty = true;
    mutable std::array<bool, 128> m_asciiSeparator {};
    mutable std::map<int, PlaceTables> m_places; // by context, or kOutside
};
