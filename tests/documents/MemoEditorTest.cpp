/*
 * Checks that every line-break style normalizes to one LF, and exercises MemoEditor's public calls
 * on a real shown window: text set and read back, signed-length selections and their undo, wrapped
 * display-line counting and caret lines, scrolling by lines and pixels, key-handler callbacks and
 * the modified signal. Each fixture test waits until the window is exposed, because display lines,
 * caret points and scroll offsets depend on laid-out geometry. Wrapped counts are never
 * hard-coded; a test measures the screen lines of one line and derives the rest from it.
 */
#include "documents/MemoEditor.h"
#include "documents/LineBreaks.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(LineBreaks, EveryBreakStyleBecomesOneLF)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // CR LF and LF CR each count as one break and a lone CR as one, so "a\r\rb" gives two LFs and
    // "a\n\r\nb" gives LF CR plus LF, two breaks; a trailing CR LF keeps its single LF.
    const Case cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\n\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\n\r\nb", "a\n\nb"},
        {"x\ny\rz", "x\ny\nz"},
        {"\r", "\n"},
        {"", ""},
        {"end\r\n", "end\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeLineBreaks(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

class MemoEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memo.resize(400, 300);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    }
    MemoEditor memo;
};

TEST_F(MemoEditorTest, TextIsJoinedByLFAndKeepsEveryCharacter)
{
    // Both CR LF and the lone CR become LF, while the non-breaking space U+00A0 is kept as an
    // ordinary character.
    const QString text = QStringLiteral("一行目\r\n二\u00A0行目\rthird");
    memo.SetText(text);
    EXPECT_EQ(memo.Text(), QStringLiteral("一行目\n二\u00A0行目\nthird"));
    EXPECT_EQ(memo.LineCount(), 3);
    EXPECT_EQ(memo.Line(1), QStringLiteral("二\u00A0行目"));
    EXPECT_EQ(memo.TextLength(), memo.Text().size());
    EXPECT_FALSE(memo.Modified()) << "setting the whole text is not an edit";
    // Cleared text still has one empty line, so the line count is 1 while the length is 0.
    memo.ClearText();
    EXPECT_EQ(memo.Text(), QString());
    EXPECT_EQ(memo.TextLength(), 0);
    EXPECT_EQ(memo.LineCount(), 1);
}

TEST_F(MemoEditorTest, SelectionIsAnchoredWithSignedLength)
{
    memo.SetText(QStringLiteral("abc\ndef"));
    // In "abc\ndef" a start of 5 with length -3 covers positions 2 to 5: "c", the LF and "d".
    memo.SetSelectionStart(5);
    memo.SetSelectionLength(-3);
    EXPECT_EQ(memo.SelectionStart(), 5);
    EXPECT_EQ(memo.SelectionLength(), -3);
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("c\nd")) << "a line break counts one position";

    memo.SetSelectionStart(2); // removes the selection
    EXPECT_EQ(memo.SelectionLength(), 0);
    memo.SetSelectionLength(3);
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("c\nd"));
    // The inserted CR LF is normalized, so three units replace the three selected ones at 2 and
    // the caret lands at 2 + 3 = 5.
    memo.SetSelectedText(QStringLiteral("X\r\nY"));
    EXPECT_EQ(memo.Text(), QStringLiteral("abX\nYef"));
    EXPECT_EQ(memo.SelectionStart(), 5) << "caret after the inserted text";
    EXPECT_TRUE(memo.Modified());

    // Selecting everything leaves the start at the end with a negative length, the same shape as
    // the earlier backward selection.
    memo.SelectWholeText();
    EXPECT_EQ(memo.SelectionStart(), memo.TextLength());
    EXPECT_EQ(memo.SelectionLength(), -memo.TextLength());

    // One undo reverses the whole replacement, so SetSelectedText is a single step.
    memo.Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("abc\ndef"));
    memo.Redo();
    EXPECT_EQ(memo.Text(), QStringLiteral("abX\nYef"));
}

TEST_F(MemoEditorTest, DisplayLinesCountWrappedLinesOncePerScreenLine)
{
    memo.SetWordWrap(true);
    // Four hundred letters with no space must still wrap; the short wait lets the layout run
    // before counting.
    memo.SetText(QString(400, QLatin1Char('w')) + QStringLiteral("\nshort"));
    QTest::qWait(10);
    const int wrapped = memo.DisplayLineCount();
    EXPECT_GT(wrapped, 2) << "the long line wraps";
    memo.SetSelectionStart(memo.TextLength()); // caret on the last text line
    // Display lines count from zero, so the caret on the last one is at wrapped - 1.
    EXPECT_EQ(memo.CaretLine(), wrapped - 1);

    memo.SetWordWrap(false);
    QTest::qWait(10);
    EXPECT_EQ(memo.DisplayLineCount(), 2);
    EXPECT_EQ(memo.CaretLine(), 1);
}

// Blocks the control has not painted yet must count with all their screen
// lines, before any scrolling and after paging through the whole text.
TEST_F(MemoEditorTest, WrappedLineNumbersAreRightWhateverHasBeenPainted)
{
    // The zero-padded number keeps every line the same width, so every line wraps into the same
    // number of screen lines.
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("word ").repeated(30)
                + QString::number(i).rightJustified(3, QLatin1Char('0'));
    memo.SetWordWrap(true);
    memo.SetText(lines.join(QLatin1Char('\n')));
    memo.SetSelectionStart(memo.TextLength()); // caret at the end, nothing scrolled yet
    // Read before any scrolling or painting, so blocks never laid out must already count with all
    // their screen lines.
    const int atEnd = memo.CaretLine();
    // The caret at the end of the first line sits on its last screen line.
    memo.SetSelectionStart(memo.LineStart(1) - 1);
    const int perLine = memo.CaretLine() + 1;
    memo.SetSelectionStart(memo.TextLength());
    ASSERT_GT(perLine, 1) << "every line wraps";
    EXPECT_EQ(atEnd, 300 * perLine - 1);
    EXPECT_EQ(memo.DisplayLineCount(), 300 * perLine);

    // Page through everything, as a user paging down would.
    for (int top = 0; top < memo.DisplayLineCount(); top += 10) {
        memo.ScrollToLine(top);
        QTest::qWait(0);
    }
    EXPECT_EQ(memo.CaretLine(), atEnd);
    memo.ScrollToLine(40 * perLine);
    EXPECT_EQ(memo.TopLine(), 40 * perLine);

    // An edit that adds wrapped lines above the caret is counted too.
    memo.SetSelectionStart(0);
    memo.SetSelectedText(lines.first() + QLatin1Char('\n'));
    memo.SetSelectionStart(memo.TextLength());
    EXPECT_EQ(memo.CaretLine(), 301 * perLine - 1);

    // A narrower window wraps into more lines.
    memo.resize(250, 300);
    QTest::qWait(0);
    memo.SetSelectionStart(memo.TextLength());
    const int caret = memo.CaretLine();
    memo.SetSelectionStart(memo.LineStart(memo.LineCount() - 1));
    // The last line's screen-line count is the caret line at the end of the text minus the caret
    // line at its start, plus one.
    const int narrower = caret - memo.CaretLine() + 1;
    EXPECT_GT(narrower, perLine);
    EXPECT_EQ(caret, 301 * narrower - 1);
}

TEST_F(MemoEditorTest, ScrollingByLinesAndPixels)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    memo.SetWordWrap(false);
    memo.SetText(lines.join(QLatin1Char('\n')));
    memo.ScrollToLine(50);
    EXPECT_EQ(memo.TopLine(), 50);
    // The pixel offset is the top line times the line height, and setting a pixel offset maps back
    // to the line.
    EXPECT_EQ(memo.VerticalOffset(), 50 * memo.LineHeight());
    memo.SetVerticalOffset(10 * memo.LineHeight());
    EXPECT_EQ(memo.TopLine(), 10);

    memo.SetSelectionStart(memo.TextLength());
    memo.ScrollCaretIntoView();
    EXPECT_GT(memo.TopLine(), 100);
    const QPoint caret = memo.CaretPoint();
    EXPECT_TRUE(memo.rect().contains(caret));
}

TEST_F(MemoEditorTest, KeyHandlersMayCancelOrChangeKeys)
{
    // Setting the key to 0 swallows Tab; the press handler turns 'a' into 'b' and 'x' into a null
    // character, so "axc" types only "bc".
    memo.OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Tab)
            key = 0; // swallowed
    };
    memo.OnKeyPress = [](QChar& ch) {
        if (ch == QLatin1Char('a'))
            ch = QLatin1Char('b');
        else if (ch == QLatin1Char('x'))
            ch = QChar();
    };
    int released = 0;
    // Releases are counted even for swallowed keys: three letters plus Tab make 4.
    memo.OnKeyUp = [&](int&, Qt::KeyboardModifiers) { ++released; };
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("axc"));
    QTest::keyClick(&memo, Qt::Key_Tab);
    EXPECT_EQ(memo.Text(), QStringLiteral("bc"));
    EXPECT_EQ(released, 4);
}

TEST_F(MemoEditorTest, ModifiedSetIsSignalledForEditsNotForLoading)
{
    int signalled = 0;
    // SetText counts as loading and emits nothing; a typed key is an edit and emits once.
    QObject::connect(&memo, &MemoEditor::modifiedSet, [&] { ++signalled; });
    memo.SetText(QStringLiteral("loaded"));
    EXPECT_EQ(signalled, 0);
    memo.setFocus();
    QTest::keyClick(&memo, Qt::Key_A);
    EXPECT_EQ(signalled, 1);
    EXPECT_TRUE(memo.Modified());
    memo.SetModified(false);
    EXPECT_FALSE(memo.Modified());
}
