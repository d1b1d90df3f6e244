// The adapter between a scheme and an editor: after an edit only the lines
// whose incoming state changed are coloured again, and one scheme serves
// many editors.
#include "SchemeRender.h"

#include "documents/MemoEditor.h"
#include "schemes/SchemeHighlighter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class Adapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigureHtmlScheme(html, HtmlColours());
        QStringList lines;
        for (int i = 0; i < kLines; ++i)
            lines << QStringLiteral("<p class=\"c%1\">line &amp; %1</p>").arg(i);
        // One element per line, 10000 lines, so counts of coloured lines map directly to line
        // numbers.
        memo.SetText(lines.join(u'\n'));
        adapter = new SchemeHighlighter(&html, &memo);
        memo.SetHighlighter(adapter);
        memo.resize(500, 300);
        memo.show();
        // The editor is shown and focused so that the key clicks below reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        memo.setFocus();
    }

    // Puts the caret at a column of a line, as a click there would.
    void CaretTo(int line, int column)
    {
        int pos = 0;
        for (int i = 0; i < line; ++i)
            pos += int(memo.Line(i).size()) + 1;
        memo.SetSelectionStart(pos + column);
    }

    static constexpr int kLines = 10000;
    HtmlHighlighter html;
    MemoEditor memo;
    SchemeHighlighter* adapter = nullptr;
};

TEST_F(Adapter, FirstColouringCoversTheWholeDocument)
{
    // LinesColoured is a running total, so the first colouring must already have counted every
    // line once.
    EXPECT_EQ(adapter->LinesColoured(), kLines);
    EXPECT_EQ(memo.FormatAt(kLines - 1, 0).foreground().color(), QColor(0xFF, 0, 0));
}

TEST_F(Adapter, TypingColoursOnlyTheLinesWhoseStateChanged)
{
    struct Step
    {
        int line;
        int column;
        const char* keys;
        qint64 coloured; // lines coloured again by these keys
        const char* why;
    };
    const Step steps[] = {
        {5000, 4, "x", 1, "a character inside a tag changes nothing below"},
        {5000, 0, "<!--", kLines - 5000 + 3, "an open comment runs to the end"},
        {7000, 0, "-->", 2 + (kLines - 7000), "closing it colours its line and those below"},
        {6000, 2, "y", 1, "inside the comment"},
    };
    for (const Step& s : steps) {
        CaretTo(s.line, s.column);
        const qint64 before = adapter->LinesColoured();
        QTest::keyClicks(&memo, QString::fromLatin1(s.keys));
        EXPECT_EQ(adapter->LinesColoured() - before, s.coloured) << s.why;
    }
    EXPECT_EQ(memo.FormatAt(6500, 0).fontItalic(), true) << "inside the comment";
    EXPECT_EQ(memo.FormatAt(7500, 0).fontItalic(), false) << "after it";
}

TEST_F(Adapter, OneSchemeServesManyEditorsAndChangesReachThemAll)
{
    MemoEditor other;
    other.SetText(QStringLiteral("<b>x</b>"));
    // The second adapter shares the same scheme object with the first editor.
    auto* second = new SchemeHighlighter(&html, &other);
    other.SetHighlighter(second);
    const qint64 before = adapter->LinesColoured();

    HtmlColours colours;
    colours.bracket = 0x00FF00;
    ConfigureHtmlScheme(html, colours);
    // After the scheme changes, Changed makes every editor that uses it colour its whole text
    // again, which is all 10000 lines of the first one.
    html.Changed();
    EXPECT_EQ(adapter->LinesColoured() - before, kLines);
    EXPECT_EQ(memo.FormatAt(0, 0).foreground().color(), QColor(0, 0xFF, 0));
    EXPECT_EQ(other.FormatAt(0, 0).foreground().color(), QColor(0, 0xFF, 0));
}

} // namespace
