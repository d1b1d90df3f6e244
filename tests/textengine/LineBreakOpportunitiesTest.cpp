#include "textengine/LineBreakOpportunities.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

std::vector<qsizetype> Ours(QStringView text)
{
    LineBreakOpportunities finder(text);
    std::vector<qsizetype> out;
    for (qsizetype p = finder.ToNextBoundary(); p >= 0; p = finder.ToNextBoundary()) {
        out.push_back(p);
        if (qsizetype(out.size()) > text.size() + 1)
            break; // it would never end
    }
    if (finder.ToNextBoundary() != -1)
        out.push_back(-1); // not finished after its end
    return out;
}

std::vector<qsizetype> Qts(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    std::vector<qsizetype> out;
    for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary())
        out.push_back(p);
    return out;
}

// The text with every unit outside printable ASCII as \uXXXX, for failures.
std::string Escaped(QStringView text)
{
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += char(c.unicode());
        else
            out += QStringLiteral("\\u%1")
                       .arg(uint(c.unicode()), 4, 16, QLatin1Char('0'))
                       .toStdString();
    }
    return out;
}

// Every unit the tables read: printable ASCII and tab; CJK punctuation,
// hiragana and katakana but for the combining marks; CJK unified
// ideographs (every 61st, and the last); fullwidth and halfwidth forms.
std::vector<char16_t> CommonUnits()
{
    std::vector<char16_t> units {u'\t'};
    for (char16_t c = 0x20; c < 0x7F; ++c)
        units.push_back(c);
    for (char16_t c = 0x3000; c <= 0x30FF; ++c) {
        const bool mark = (c >= 0x302A && c <= 0x302F) || c == 0x3035 || c == 0x3099 || c == 0x309A;
        const bool unassigned = c == 0x3040 || c == 0x3097 || c == 0x3098;
        if (!mark && !unassigned)
            units.push_back(c);
    }
    for (char16_t c = 0x4E00; c < 0x9FFF; c += 61)
        units.push_back(c);
    units.push_back(0x9FFF);
    for (char16_t c = 0xFF01; c <= 0xFF9F; ++c)
        units.push_back(c);
    return units;
}

} // namespace

// Lines and parts of lines as Fill meets them, and the corners of Qt's
// rules: numbers with what may go around them (Qt reads "$ 1,000.5%" as one
// piece, across spaces, and breaks it after all when the end does not
// fit), brackets and quotes before and after spaces, the text's start and
// end.
TEST(LineBreakOpportunities, AgreesWithQtOnTrickyText)
{
    const char16_t* const cases[] = {
        u"",
        u" ",
        u"   ",
        u"\t",
        u" a",
        u"a ",
        u"  a  b  ",
        u"a b",
        u"a - b",
        u"a-b",
        u"a -1",
        u"1.5",
        u"a 1.5",
        u"x1.5.",
        u"$10",
        u"a $10",
        u"a $ 10",
        u"a $(10)",
        u"a $(x)",
        u"10%",
        u"a 10 %",
        u"a 1 2 3",
        u"1 2",
        u"11 2",
        u"a1,2",
        u"1,2",
        u"a$ 1,1,1。",
        u"a$ 1,1,1。%",
        u"a1)%",
        u"a1 <",
        u"a1 # 1",
        u"(a)",
        u"( a )",
        u"a (b) c",
        u"\"a\" (b)",
        u"' (a",
        u"\"\" \"\"",
        u"[1] {2}",
        u"} ぁ",
        u") ー",
        u"。 ・",
        u"a/b/1/c",
        u"http://example.com/1/index.html?a=1&b=2",
        u"<a href=\"index.html\">リンク</a>",
        u"<p>42 42</p>",
        u"data 42 word",
        u"これは日本語の文章です。テキスト、漢字かな",
        u"ァーッ、ゝゞヽヾ゛゜゠ゟヿ",
        u"a|b\tc",
        u"a!b?c",
        u"a!1?2",
        u"~1 =2 >3",
        u"-1",
        u"--1",
        u"+1",
        u"\\1",
        u"日本1.5倍",
        u"1。2、3",
        u"「1」",
        u"「a」 (b)",
        u"a （1） b",
        u"１２３ ａ１ ＄１ ５％",
        u"ｱｲｳ｡ｰｯ ｢a｣",
        u"a\u3000b",
        u"\u30001 a",
        u"“a” 1", // not read with the tables
        u"e\u0301 1",
        u"\U0001F600 1",
    };
    for (const char16_t* c : cases) {
        const QString text = QString::fromUtf16(c);
        EXPECT_EQ(Ours(text), Qts(text)) << Escaped(text);
    }
}

// Many random strings over every kind of unit the tables read, now and then
// with one they do not read: dense with digits and the marks around
// numbers, or with letters and words.
TEST(LineBreakOpportunities, AgreesWithQtOnRandomText)
{
    QString any;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        any += QChar(c);
    any += QStringView(u"    \t\t");
    any += QStringView(u"あいうかがきゃゅょっぁぃぅぇぉゎゕゖゝゞゟ゛゜"
                       u"アイウカガキャュョッァィゥェォヮヵヶヷヺーヽヾヿ・゠"
                       u"一日本語漢字鿿、。\u3000「」『』【】〈〉（）［］！？々〜〃：；，．＄％"
                       u"０"
                       u"１Ａａｱｰｯﾞ｡｢｣､･");
    const QString numbers = QString::fromUtf16(
        u"0123456789  $%+-\\/.,:;()[]{}!?<=>~'\"#a|\t、。あー「」（）\u3000１＄％");
    const QString words[] = {QStringLiteral("The "), QStringLiteral("quick "),
        QStringLiteral("42 "), QStringLiteral("1.5"), QStringLiteral("<p>"), QStringLiteral("</a>"),
        QStringLiteral("<a href=\"index.html\">"), QStringLiteral("(x) "), QStringLiteral("$10 "),
        QStringLiteral("\t"), QString::fromUtf16(u"これは"), QString::fromUtf16(u"日本語の"),
        QString::fromUtf16(u"文章です。"), QString::fromUtf16(u"、"),
        QString::fromUtf16(u"テキスト"), QString::fromUtf16(u"ッー")};
    const QString others[] = {QString::fromUtf16(u"“"), QString::fromUtf16(u"\u302A"),
        QString::fromUtf16(u"가"), QString::fromUtf16(u"é"), QString::fromUtf16(u"\u3099"),
        QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\u00A0"), QStringLiteral("\n")};

    std::mt19937 rng(20240611);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int common = 0;
    int failures = 0;
    constexpr int kStrings = 30000;
    for (int s = 0; s < kStrings && failures < 20; ++s) {
        const int length = 1 + pick(60);
        QString text;
        while (text.size() < length) {
            switch (s % 3) {
            case 0:
                text += any[pick(int(any.size()))];
                break;
            case 1:
                text += numbers[pick(int(numbers.size()))];
                break;
            default:
                text += words[pick(int(std::size(words)))];
                break;
            }
        }
        text.truncate(length);
        if (pick(8) == 0)
            text.insert(pick(int(text.size()) + 1), others[pick(int(std::size(others)))]);
        common += LineBreakOpportunities::IsCommon(text);
        const auto ours = Ours(text);
        const auto qts = Qts(text);
        if (ours != qts)
            ++failures;
        EXPECT_EQ(ours, qts) << Escaped(text);
    }
    // Most of them are read with the tables.
    EXPECT_GT(common, kStrings * 3 / 4);
}

// Long lines, found a few dozen opportunities at a time: kana that may
// break almost anywhere, numbers that Qt reads in one long stretch, and
// random words.
TEST(LineBreakOpportunities, AgreesWithQtOnLongLines)
{
    std::mt19937 rng(7);
    const QString pieces[] = {QString::fromUtf16(u"これは"), QString::fromUtf16(u"文章です。"),
        QStringLiteral("The "), QStringLiteral("42 "), QStringLiteral("<a href=\"index.html\">"),
        QStringLiteral("(1) "), QStringLiteral("1,000.5 "), QString::fromUtf16(u"「リンク」")};
    QString words;
    while (words.size() < 5000)
        words += pieces[rng() % std::size(pieces)];
    const QString lines[] = {
        QString::fromUtf16(u"あいうえおかきくけこ").repeated(50),
        QStringLiteral("(1) ").repeated(200),
        QStringLiteral("a ") + QStringLiteral("1, ").repeated(200) + QStringLiteral("b"),
        QStringLiteral("x").repeated(300) + QStringLiteral(" 1 ").repeated(100),
        words,
    };
    for (const QString& line : lines)
        EXPECT_EQ(Ours(line), Qts(line)) << Escaped(line.left(80));
}

// Each unit the tables read breaks as Qt breaks it, beside letters, kana,
// digits, brackets, spaces and the marks around numbers.
TEST(LineBreakOpportunities, EveryCommonUnitAgreesWithQtInContext)
{
    const char16_t* const contexts[]
        = {u"X", u"XX", u" X", u"X ", u"aX", u"Xa", u"a X", u"X a", u"1X", u"X1", u"a1X1",
            u"a1 X 1", u"a1X 1%", u"(X", u"X)", u"( X", u"X )", u"\"X", u"X\"", u"\" X", u"あX",
            u"Xあ", u"あ X", u"X ぁ", u"Xー", u"$X1", u"X$1", u"a$ X", u"1,X", u"-X", u"X-", u"X%",
            u"X。", u"、X", u"。 X", u"\tX", u"X\t", u"X/1", u"a1 X", u"X 1", u"!X", u"X!"};
    for (const char16_t unit : CommonUnits()) {
        const QString one(QChar {unit});
        EXPECT_TRUE(LineBreakOpportunities::IsCommon(one)) << Escaped(one);
        for (const char16_t* context : contexts) {
            QString text = QString::fromUtf16(context);
            text.replace(QLatin1Char('X'), one);
            ASSERT_EQ(Ours(text), Qts(text)) << Escaped(text);
        }
    }
}

// Two finders alive at once on one thread, both on text that goes to
// QTextBoundaryFinder whole: they must not share working memory.
TEST(LineBreakOpportunities, TwoFindersAtOnceOnOneThread)
{
    const QString first = QString::fromUtf16(u"“日本語”の文章 and words (1.5) here");
    const QString second = QString::fromUtf16(u"한국어 a b c d e f g h i j k l m n o p “x”");
    LineBreakOpportunities a(first);
    LineBreakOpportunities b(second);
    std::vector<qsizetype> fromA;
    std::vector<qsizetype> fromB;
    bool moreA = true;
    bool moreB = true;
    while (moreA || moreB) {
        if (moreA) {
            const qsizetype p = a.ToNextBoundary();
            moreA = p >= 0;
            if (moreA)
                fromA.push_back(p);
        }
        if (moreB) {
            const qsizetype p = b.ToNextBoundary();
            moreB = p >= 0;
            if (moreB)
                fromB.push_back(p);
        }
    }
    EXPECT_EQ(fromA, Qts(first));
    EXPECT_EQ(fromB, Qts(second));
}
