// The behaviour the program's schemes promise, case by case: where a string
// ends, which words are coloured where, what a range contains.
#include "SchemeRender.h"

#include <gtest/gtest.h>

namespace {

// What a character is coloured as, by role name ("" for uncoloured).
QString RoleAt(const NamedScheme& s, const QString& text, int pos)
{
    // The whole text is rendered again for each query. pos counts across lines, with each line
    // break one position, and -1 maps to the empty role.
    const std::vector<int> styles = StylesOf(*s.scheme, text);
    return styles[pos] < 0 ? QString() : s.name(styles[pos]);
}

bool BoldAt(const NamedScheme& s, const QString& text, int pos)
{
    const std::vector<int> styles = StylesOf(*s.scheme, text);
    // Bold is the fsBold bit of the character's style. An uncoloured character (-1) is never bold.
    return styles[pos] >= 0 && (s.scheme->Styles()[styles[pos]].Style & fsBold);
}

struct Case
{
    const char* ext; // which scheme
    const char* text; // "\n" between lines
    const char* mark; // the character checked: the one under "^" in this line
    const char* role; // expected role, "" for uncoloured
    const char* why;
};

// `mark` is a copy of the text with spaces except a "^" under the checked
// character, counted over the whole text (line breaks included).
int MarkedPos(const Case& c)
{
    // Returns the caret's index, or -1 when there is none, which the test rejects. In the first
    // Perl row, eight spaces put it at index 8, the "b" after \", which must still be a quote. In
    // "x = \"open\ny = 1;" index 12 is the "=" on the second line, since the break counts as one.
    return int(QString::fromLatin1(c.mark).indexOf(u'^'));
}

// Each row is coloured independently from the empty state, so a row's earlier lines are what set
// up the state at its marked character.
const Case kCases[] = {
    // Perl strings and the backslash check.
    {"pl", R"(x = "a\"b" + 1;)", "        ^", "quote", "an escaped quote does not end the string"},
    {"pl", R"(x = "a\\" + 1;)", "          ^", "operator",
        "a doubled backslash lets the quote end it"},
    {"pl", R"(x = "a\\" + 1;)", "        ^", "quote",
        "the closing quote after \\\\ is the string's"},
    {"pl", R"(x = "a\"b" + 1;)", "      ^", "reserved",
        "the backslash is coloured inside a string"},
    {"pl", R"(x \ y)", "  ^", "", "the backslash is not coloured outside strings"},
    {"pl", "x = \"open\ny = 1;", "            ^", "operator", "a Perl string ends with its line"},
    {"pl", "# note print\nprint 1;", "       ^", "comment",
        "a keyword inside a comment is the comment's"},
    {"pl", "# note\nprint 1;", "       ^", "reserved", "the comment ends with its line"},
    {"pl", "print <<\"EOM\";\nif x\nEOM\nif y", "                ^", "quote",
        "a here-document runs over lines"},
    {"pl", "print <<\"EOM\";\nif x\nEOM\nif y", "                        ^", "reserved",
        "and ends at EOM"},
    // Perl words: whole words only, any case.
    {"pl", "printer(1);", "^", "", "a longer word starting with a function name"},
    {"pl", "print(1);", "^", "reserved", "the function name alone"},
    {"pl", "PRINT(1);", "^", "reserved", "in any case"},
    {"pl", "s/a/b/;", "^", "reserved", "s alone"},
    {"pl", "this;", "   ^", "", "s inside a longer word"},
    {"pl", "q(x); my", "^", "reserved", "q alone"},
    {"pl", "sequence;", "^", "", "s at the start of a word"},
    {"pl", "\tif", " ^", "reserved", "a tab bounds a word like a separator"},
    // PHP: only inside code blocks.
    {"php", "echo 1;", "^", "", "echo outside a block is not coloured"},
    {"php", "<? echo 1; ?>", "   ^", "reserved", "echo inside a block"},
    {"php", "<? ECHO 1; ?>", "   ^", "reserved", "ECHO in capitals too"},
    {"php", "<? x; ?> echo", "         ^", "", "after the block ends"},
    {"php", "<?\n// note ?>\necho", "              ^", "reserved",
        "a // comment ends at the line end, the block goes on"},
    {"php", "<?\n// note ?>\necho", "           ^", "comment",
        "?> inside a // comment ends nothing"},
    {"php", "/* x */ echo", "        ^", "", "/* outside a block starts nothing"},
    {"php", "<? /* a\nb */ echo ?>", "             ^", "reserved", "a /* */ comment spans lines"},
    {"php", "<? $a = \"x\\\"y\"; ?>", "            ^", "quote", "an escaped quote in PHP too"},
    {"php", "<? $a = 'it\\'s'; ?>", "            ^", "quote", "and in single quotes"},
    {"php", "<? $a = \"x\\\\\"; echo ?>", "                ^", "reserved",
        "a doubled backslash ends the string"},
    {"php", "<? x ?>", "     ^", "code", "the block's own text has the editor's text colour"},
    {"php", "<?php x ?>", "  ^", "symbol", "php is a symbol in the block"},
    {"php", "php <? x ?>", "^", "", "but not outside it"},
    {"php", "<? \"a\\b\" ?>", "     ^", "reserved", "the backslash only inside double quotes"},
    {"php", "<? 'a\\b' ?>", "     ^", "quote", "not in single quotes"},
    {"php", "<? a && b ?>", "     ^", "operator", "two-character operators"},
    {"php", "<? include_once ?>", "   ^", "reserved", "words with underscores"},
    {"php", "<? $echo_x ?>", "    ^", "code", "a keyword inside a longer name"},
    // Pascal.
    {"pas", "x := thence;", "     ^", "keyword", "then is coloured inside longer words"},
    {"pas", "x := thence;", "         ^", "", "the rest of the word is not"},
    {"pas", "endless;", "^", "", "other keywords are whole words only"},
    {"pas", "{ a\nb } begin", "        ^", "keyword", "a { } comment spans lines"},
    {"pas", "{ a\nb } begin", "    ^", "comment", "its second line"},
    {"pas", "// begin\nbegin", "   ^", "comment", "a // comment"},
    {"pas", "// begin\nbegin", "         ^", "keyword", "ends with its line"},
    // tml.
    {"tml", "\"x\" <<a \"b\">>", " ^", "", "quotes outside << >> colour nothing"},
    {"tml", "\"x\" <<a \"b\">>", "          ^", "string", "quotes inside << >> are strings"},
    {"tml", "\"x\" <<a \"b\">>", "       ^", "range", "the rest of the range"},
    {"tml", "a >> b", "  ^", "keyword", ">> outside a range is a keyword"},
    // HTML: a quote opens a value only after "=".
    {"html", "<p><a href=\"a.html\"\">x</a></p>\n<b>&amp;</b>", "                   ^",
        "HtmlAttribute", "a stray quote is part of a name"},
    {"html", "<p><a href=\"a.html\"\">x</a></p>\n<b>&amp;</b>", "                     ^",
        "DefaultText", "the tag still ends at its >"},
    {"html", "<p><a href=\"a.html\"\">x</a></p>\n<b>&amp;</b>", "                               ^",
        "Bracket", "the next line's tag"},
    {"html", "<p><a href=\"a.html\"\">x</a></p>\n<b>&amp;</b>", "                                ^",
        "HtmlTag", "keeps its colours"},
    {"html", "<p><a href=\"a.html\"\">x</a></p>\n<b>&amp;</b>",
        "                                  ^", "SpecialChars", "and so do entities"},
    {"html", "<a b='x' 'c>t", "            ^", "DefaultText", "a single stray quote too"},
};

TEST(SchemeEdgeCases, ColourAsPromised)
{
    for (const Case& c : kCases) {
        const NamedScheme s = SchemeForExtension(QString::fromLatin1(c.ext));
        const QString text = QString::fromLatin1(c.text);
        const int pos = MarkedPos(c);
        // Both bounds are asserted so that RoleAt indexes inside the style list.
        ASSERT_GE(pos, 0) << c.why;
        ASSERT_LT(pos, text.size()) << c.why;
        EXPECT_EQ(RoleAt(s, text, pos), QString::fromLatin1(c.role))
            << c.ext << ": " << c.why << " (at '" << text.mid(pos, 1).toStdString() << "' in "
            << c.text << ")";
    }
}

TEST(SchemeEdgeCases, KeywordsAreBold)
{
    const NamedScheme php = SchemeForExtension(QStringLiteral("php"));
    // Index 3 is the "e" of echo. Index 0 is "<", which is not part of the keyword.
    EXPECT_TRUE(BoldAt(php, QStringLiteral("<? echo ?>"), 3));
    EXPECT_FALSE(BoldAt(php, QStringLiteral("<? echo ?>"), 0));
    const NamedScheme pas = SchemeForExtension(QStringLiteral("pas"));
    EXPECT_TRUE(BoldAt(pas, QStringLiteral("begin"), 0));
}

TEST(SchemeEdgeCases, StopCheckLooksAtTheTwoCharactersBeforeTheKeysEnd)
{
    struct Row
    {
        const char16_t* line;
        int keyEnd;
        bool accepted;
    };
    const Row rows[] = {
        {u"a\\\"", 3, false}, // a\" : single backslash
        {u"a\\\\\"", 4, true}, // a\\" : doubled
        {u"\\\"", 2, false}, // \" at the line start: before it lies a line break
        {u"\"", 1, true}, // a quote first on its line
        {u"ab\"", 3, true}, {u"\\?>", 3, true}, // a longer key: the characters examined are its own
    };
    // The PHP and Perl checks must agree on every row. keyEnd is the index just past the quote.
    // For a\" (keyEnd 3) the two characters before it are "a" and a single backslash, so it is
    // refused. For a\\" (keyEnd 4) both are backslashes, so it is accepted. For \" at the line's
    // start only one character precedes it, and it is refused.
    for (const Row& r : rows) {
        EXPECT_EQ(hlPHPStop(QStringView(r.line), r.keyEnd), r.accepted)
            << QString::fromUtf16(r.line).toStdString();
        EXPECT_EQ(hlPerlStop(QStringView(r.line), r.keyEnd), r.accepted);
    }
    // The PHP start check accepts "<?" alone on a line, with keyEnd 2.
    EXPECT_TRUE(hlPHPStart(u"<?", 2));
}

} // namespace
