// The search unit over plain strings: which occurrences it finds, and the
// lookups on the hit list.
#include "ReferenceSearch.h"
#include "search/KivoSearchUnit.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace KivoSearchUnit;
using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises the search unit's shared state: FindMatches replaces one hit list that every later
// lookup reads, so each check has to follow the search it belongs to. Hits are 1-based UTF-16
// offsets, one more than the editor's position, leftmost first and never overlapping. A hit can be
// longer than the search text when a wildcard takes a surrogate pair. A randomized test checks all
// of this against ReferenceHits.
std::vector<int> Hits()
{
    const auto hits = SearchHits();
    return {hits.begin(), hits.end()};
}

// hits holds the expected 1-based starts; an empty list means FindMatches must return false.
struct FindCase
{
    const char* name;
    QString pattern;
    QString text;
    bool caseSensitive;
    bool wildcard;
    std::vector<int> hits;
};

} // namespace

TEST(SearchUnit, FindsTheOccurrencesLeftmostFirstWithoutOverlap)
{
    // In "odd run" one "a" is left over after the hits at 1 and 3. "**" takes "ab" and "cd" and
    // leaves "e". "*b" takes "ab" and "xb", and the last "b" has no character before it that is
    // still free.
    const FindCase cases[] = {
        {"two apart", u"abc"_s, u"abcabc"_s, true, false, {1, 4}},
        {"no overlapping hits", u"aa"_s, u"aaaa"_s, true, false, {1, 3}},
        {"odd run", u"aa"_s, u"aaaaa"_s, true, false, {1, 3}},
        {"wildcard is one character", u"a*c"_s, u"abc a-c ac"_s, true, true, {1, 5}},
        {"star is literal without wildcard", u"a*c"_s, u"abc a*c"_s, true, false, {5}},
        {"wildcard matches a line break", u"a*c"_s, u"a\nc"_s, true, true, {1}},
        {"wildcard matches a star", u"a*c"_s, u"a*c"_s, true, true, {1}},
        {"only wildcards", u"**"_s, u"abcde"_s, true, true, {1, 3}},
        {"leading wildcard", u"*b"_s, u"abxbb"_s, true, true, {1, 3}},
        {"case ignored", u"ABC"_s, u"xabcx"_s, false, false, {2}},
        {"case ignored both ways", u"aBc"_s, u"ABC abc AbC"_s, false, false, {1, 5, 9}},
        {"case sensitive", u"ABC"_s, u"xabcx"_s, true, false, {}},
        {"case ignored with wildcard", u"A*C"_s, u"xaBcx"_s, false, true, {2}},
        {"kana never fold", u"ア"_s, u"ャアァ"_s, false, false, {2}},
        {"full-width letters never fold", u"Ａ"_s, u"ａＡ"_s, false, false, {2}},
        {"accented letters never fold", u"É"_s, u"éÉ"_s, false, false, {2}},
        {"letters outside ASCII next to A-Z", u"@["_s, u"`{@["_s, false, false, {3}},
        {"two lines need the same break", u"b\nc"_s, u"bc b\nc b c"_s, true, false, {4}},
        {"kana positions count UTF-16 units", u"あいう"_s, u"xあいうx"_s, true, false, {2}},
        {"a character beyond the BMP is two units", u"😀x"_s, u"😀x😀x"_s, true, false, {1, 4}},
        {"longer than the text", u"abcd"_s, u"abc"_s, true, false, {}},
        {"empty search text", QString(), u"abc"_s, true, false, {}},
        {"at the very end", u"yz"_s, u"xyz"_s, true, false, {2}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = FindMatches(c.pattern, c.text, c.caseSensitive, c.wildcard);
        EXPECT_EQ(found, !c.hits.empty());
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_EQ(HitCount(), int(c.hits.size()));
    }
}

// "*" stands for one character, and a character beyond the BMP is one
// character in two UTF-16 units: such a hit is longer than the search text,
// and no hit starts or ends between the two halves.
TEST(SearchUnit, TheWildcardTakesAWholeSurrogatePair)
{
    struct Case
    {
        const char* name;
        QString pattern;
        QString text;
        std::vector<int> hits;
        std::vector<int> lengths;
    };
    // Lengths are in UTF-16 units. In "two stars" the first "a😀b" holds only one character between
    // a and b, so it is skipped; "a😀😀b" at 6 is 6 units and "axyb" at 13 is 4. A lone surrogate
    // half counts as one character, giving length 3.
    const Case cases[] = {
        {"star before kanji", u"*野家"_s, u"𠮷野家"_s, {1}, {4}},
        {"star between letters", u"a*b"_s, u"a😀b"_s, {1}, {4}},
        {"two stars are two characters", u"a**b"_s, u"a😀b a😀😀b axyb"_s, {6, 13}, {6, 4}},
        {"a pair at the end", u"x*"_s, u"ax😀"_s, {2}, {3}},
        {"a pair at the start", u"*x"_s, u"😀x"_s, {1}, {3}},
        {"only wildcards step over pairs", u"*"_s, u"a😀b"_s, {1, 2, 4}, {1, 2, 1}},
        {"ordinary lengths when no pair is taken", u"*b"_s, u"😀ab"_s, {3}, {2}},
        {"a lone half is a character", u"a*b"_s, u"a"_s + QChar(0xD842) + u"b"_s, {1}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FindMatches(c.pattern, c.text, true, true));
        EXPECT_EQ(Hits(), c.hits);
        std::vector<int> lengths;
        for (int i = 0; i < HitCount(); ++i)
            lengths.push_back(HitLength(i));
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST(SearchUnit, AFailedSearchEmptiesTheList)
{
    // A failing search, whether its text is empty or it finds no occurrence, must clear the hits
    // of the successful search before it.
    ASSERT_TRUE(FindMatches(u"a"_s, u"aaa"_s, true, false));
    EXPECT_FALSE(FindMatches(QString(), u"aaa"_s, true, false));
    EXPECT_EQ(HitCount(), 0);
    ASSERT_TRUE(FindMatches(u"a"_s, u"aaa"_s, true, false));
    EXPECT_FALSE(FindMatches(u"b"_s, u"aaa"_s, true, false));
    EXPECT_EQ(HitCount(), 0);
}

TEST(SearchUnit, FindsEveryOneOfManyHits)
{
    QString text;
    for (int i = 0; i < 25000; ++i)
        text += u"ab-"_s;
    ASSERT_TRUE(FindMatches(u"ab"_s, text, true, false));
    ASSERT_EQ(HitCount(), 25000);
    // With "ab-" repeated, hit i starts at 3i+1: 10000 gives 30001 and 24999 gives 74998.
    EXPECT_EQ(HitAt(0), 1);
    EXPECT_EQ(HitAt(10000), 30001);
    EXPECT_EQ(HitAt(24999), 74998);
}

// Random texts over a small alphabet, so that partial matches, case pairs,
// wildcards and overlaps are common; search texts short and long (the
// automaton keeps one machine word up to 64 characters, more beyond).
TEST(SearchUnit, AgreesWithTheObviousSearchOnRandomTexts)
{
    // The fixed seed makes a failing round repeat with the same texts.
    QRandomGenerator random(12);
    // Characters, a pair beyond the BMP among them.
    const QStringList alphabet {u"a"_s, u"A"_s, u"b"_s, u"B"_s, u"*"_s, u"\n"_s, u"ア"_s, u"😀"_s};
    const auto randomText = [&](int length) {
        QString s;
        while (s.size() < length)
            s += alphabet[random.bounded(int(alphabet.size()))];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        // Every tenth round uses 60 to 139 characters, which crosses the 64-character word; the
        // other rounds use 1 to 5.
        const int m = round % 10 == 0 ? 60 + random.bounded(80) : 1 + random.bounded(5);
        const QString text = randomText(random.bounded(300));
        // Long search texts are mostly cut from the text, so that they occur.
        QString pattern = randomText(m);
        if (m > 10 && text.size() > m) {
            const int at = random.bounded(int(text.size() - m));
            pattern = text.mid(at, m);
            // One character becomes '*', which stands for any one character when the wildcard is
            // on.
            pattern[random.bounded(m)] = QLatin1Char('*');
        }
        const bool cs = random.bounded(2);
        const bool wildcard = random.bounded(2);
        // The return value is not checked here. Hits and lengths are compared with ReferenceHits,
        // which fills lengths through the pointer.
        FindMatches(pattern, text, cs, wildcard);
        std::vector<int> lengths;
        std::vector<int> found;
        for (int i = 0; i < HitCount(); ++i)
            found.push_back(HitLength(i));
        ASSERT_EQ(Hits(), ReferenceHits(pattern, text, cs, wildcard, &lengths))
            << "pattern " << pattern.toStdString() << " text " << text.toStdString() << " cs " << cs
            << " wildcard " << wildcard;
        ASSERT_EQ(found, lengths) << "pattern " << pattern.toStdString() << " text "
                                  << text.toStdString() << " cs " << cs << " wildcard " << wildcard;
    }
}

TEST(SearchUnit, HitBeforeAndAfterAPosition)
{
    // Hits at 1, 4 and 7: editor positions 0, 3 and 6.
    ASSERT_TRUE(FindMatches(u"ab"_s, u"ab-ab-ab"_s, true, false));
    struct Case
    {
        int pos;
        int before;
        int after;
    };
    // HitBefore gives the index of the last hit starting before pos, and HitAfter the first
    // starting at or after it, both kept within the list. At pos 4, for example, before is 1 (the
    // hit at 3) and after is 2 (the hit at 6).
    const Case cases[] = {
        {0, 0, 0}, // nothing starts before 0; the first starts at it
        {1, 0, 1},
        {3, 0, 1},
        {4, 1, 2},
        {6, 1, 2},
        {7, 2, 2}, // past the last: its index either way
        {100, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(HitBefore(c.pos), c.before);
        EXPECT_EQ(HitAfter(c.pos), c.after);
    }
}

TEST(SearchUnit, EverySearchCountsAGeneration)
{
    // Each call adds one, including the failing call with an empty search text.
    const quint64 before = SearchGeneration();
    FindMatches(u"a"_s, u"a"_s, true, false);
    FindMatches(QString(), u"a"_s, true, false);
    EXPECT_EQ(SearchGeneration(), before + 2);
}
