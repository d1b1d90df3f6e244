// Searching and replacing with a regular expression: what is found, what
// the replacement makes of the groups, and what a bad or costly pattern
// does.
#include "search/KivoSearchUnit.h"
#include "search/RegexMatcher.h"
#include "search/ReplacePlan.h"

#include <gtest/gtest.h>

using namespace KivoSearchUnit;
using namespace Qt::Literals::StringLiterals;

namespace {

// Field order {case sensitive, wildcard, regex}; these two differ only in case.
constexpr SearchOptions kRegex {true, false, true};
constexpr SearchOptions kRegexAnyCase {false, false, true};

// Reads the hits KivoSearchUnit kept from the latest FindMatches, as pairs of 1-based start and
// length. It must be called after that search.
std::vector<std::pair<int, int>> Found()
{
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < HitCount(); ++i)
        found.emplace_back(HitAt(i), HitLength(i));
    return found;
}

} // namespace

TEST(RegexSearch, FindsEveryMatchLeftmostFirst)
{
    struct Case
    {
        const char* name;
        QString pattern;
        QString text;
        SearchOptions options;
        std::vector<std::pair<int, int>> hits; // 1-based start, length
    };
    // "empty matches step on": on "axxb", x* matches empty at 1, then "xx" at 2, then empty at 4
    // before the b and at 5 past the end. In "a character beyond the BMP is one", a😀b has length 4
    // because the dot takes the whole surrogate pair. "the wildcard switch gives way" shows that
    // with regex on, "*" is a quantifier, not a wildcard.
    const Case cases[] = {
        {"groups and repeats", u"a(b+)c"_s, u"abbc ac abc"_s, kRegex, {{1, 4}, {9, 3}}},
        {"^ at every line start", u"^x"_s, u"x\nax\nx"_s, kRegex, {{1, 1}, {6, 1}}},
        {"$ at every line end", u"a$"_s, u"a\nba\nab"_s, kRegex, {{1, 1}, {4, 1}}},
        {"a dot takes no line break", u"a.b"_s, u"a\nb axb"_s, kRegex, {{5, 3}}},
        {"empty matches step on", u"x*"_s, u"axxb"_s, kRegex, {{1, 0}, {2, 2}, {4, 0}, {5, 0}}},
        {"ASCII letters fold", u"ABC"_s, u"abc ABC ＡＢＣ ａｂｃ"_s, kRegexAnyCase,
            {{1, 3}, {5, 3}}},
        {"a class of capitals folds too", u"[A-Z]+"_s, u"ab1"_s, kRegexAnyCase, {{1, 2}}},
        {"escapes keep their meaning", u"\\D\\W"_s, u"1a 2"_s, kRegexAnyCase, {{2, 2}}},
        {"other letters never fold", u"É"_s, u"é"_s, kRegexAnyCase, {}},
        {"case counts when asked", u"ABC"_s, u"abc ABC"_s, kRegex, {{5, 3}}},
        {"a named group keeps its name", u"(?<Word>A)\\k<Word>"_s, u"aa"_s, kRegexAnyCase,
            {{1, 2}}},
        {"a character beyond the BMP is one", u"a.b"_s, u"a😀b"_s, kRegex, {{1, 4}}},
        {"the wildcard switch gives way", u"a*"_s, u"aaa*"_s, {true, true, true},
            {{1, 3}, {4, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FindMatches returns true exactly when there is at least one hit.
        EXPECT_EQ(FindMatches(c.pattern, c.text, c.options), !c.hits.empty());
        EXPECT_EQ(Found(), c.hits);
        EXPECT_EQ(SearchProblem(), QString());
    }
}

TEST(RegexSearch, ABadPatternSaysWhereAndFindsNothing)
{
    // A successful search first, so the HitCount check below shows that a rejected pattern also
    // clears earlier hits.
    ASSERT_TRUE(FindMatches(u"a"_s, u"aaa"_s, kRegex));
    EXPECT_FALSE(FindMatches(u"(abc"_s, u"abc"_s, kRegex));
    EXPECT_EQ(HitCount(), 0);
    EXPECT_EQ(SearchProblem(), u"! bad pattern: missing closing parenthesis at 4"_s);
    EXPECT_FALSE(FindMatches(u"a{2,1}"_s, u"aa"_s, kRegex));
    EXPECT_TRUE(SearchProblem().startsWith(u"! bad pattern: "_s)) << SearchProblem().toStdString();
    // Without the switch the same text is plain text.
    EXPECT_TRUE(FindMatches(u"(abc"_s, u"x(abc"_s, SearchOptions {true, false, false}));
    EXPECT_EQ(SearchProblem(), QString());
}

TEST(RegexSearch, APatternThatBacktracksWithoutEndIsStopped)
{
    // Nested quantifiers against 40 a's and a closing "!" fail only after trying a huge number of
    // ways to split the a's. The search must give up with a problem rather than run on.
    const QString text = QString(40, u'a') + u"!"_s;
    EXPECT_FALSE(FindMatches(u"(a+)+$"_s, text, kRegex));
    EXPECT_EQ(SearchProblem(), u"! pattern too costly"_s);
    EXPECT_EQ(HitCount(), 0);
}

TEST(RegexSearch, ReplacementsUseTheGroups)
{
    struct Case
    {
        const char* name;
        QString text;
        QString pattern;
        QString replacement;
        SearchOptions options;
        QString result;
    };
    // In "backslash and dollar themselves", the C++ literal is the four characters \\$$, which
    // produce one backslash and one dollar.
    const Case cases[] = {
        {"groups swapped", u"ann@example bob@test"_s, u"(\\w+)@(\\w+)"_s, u"\\2 at \\1"_s, kRegex,
            u"example at ann test at bob"_s},
        {"$1 is \\1", u"x=1 y=22"_s, u"(\\w)=(\\d+)"_s, u"$2:$1"_s, kRegex, u"1:x 22:y"_s},
        {"the whole match", u"ab"_s, u"b"_s, u"[\\0]"_s, kRegex, u"a[b]"_s},
        {"backslash and dollar themselves", u"ab"_s, u"b"_s, u"\\\\$$"_s, kRegex, u"a\\$"_s},
        {"an unset group is empty", u"ac"_s, u"a(b)?c"_s, u"<\\1>"_s, kRegex, u"<>"_s},
        {"groups keep the text's case", u"Hello WORLD"_s, u"(hello) (world)"_s, u"\\2 \\1"_s,
            kRegexAnyCase, u"WORLD Hello"_s},
        {"an empty match at each line start", u"a\nb"_s, u"^"_s, u"> "_s, kRegex, u"> a\n> b"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplaceOutcome out
            = RunReplace(c.text, c.pattern, c.replacement, c.options, 0, int(c.text.size()));
        EXPECT_EQ(out.problem, QString());
        QString result = c.text;
        // Applied from the last occurrence back, so replacing one never shifts the starts of those
        // before it. An empty texts list means the replacement is inserted as written.
        for (std::size_t i = out.starts.size(); i-- > 0;)
            result.replace(
                out.starts[i], out.lengths[i], out.texts.empty() ? c.replacement : out.texts[i]);
        EXPECT_EQ(result, c.result);
    }
}

TEST(RegexSearch, FoldingLeavesWhatOnlyLooksLikeALetter)
{
    struct Case
    {
        QString pattern;
        QString folded;
    };
    // Expected folding lowers ASCII capitals in plain text, inside \Q…\E and in class ranges. It
    // keeps escapes (\D, \S, \W, \B), property and hex escapes, group names, inline options and
    // (*UCP) as they stand.
    const Case cases[] = {
        {u"ABC"_s, u"abc"_s},
        {u"\\D\\S\\W\\B"_s, u"\\D\\S\\W\\B"_s},
        {u"\\p{Lu}\\x{41}"_s, u"\\p{Lu}\\x{41}"_s},
        {u"(?<Name>X)\\k<Name>"_s, u"(?<Name>x)\\k<Name>"_s},
        {u"(?J)(?<=A)"_s, u"(?J)(?<=a)"_s},
        {u"(*UCP)A"_s, u"(*UCP)a"_s},
        {u"\\QA.B\\E C"_s, u"\\Qa.b\\E c"_s},
        {u"[A-Z]"_s, u"[a-z]"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldPatternCase(c.pattern), c.folded) << c.pattern.toStdString();
}
