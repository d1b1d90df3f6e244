// Text composed in an input method: the preedit is shown at the caret but
// never enters the text, the undo steps or the colouring; a commit is one
// undoable edit; the candidate window is placed from ImCursorRectangle.
#include "documents/MemoEditor.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeDefinitions.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace {

// Each test gets a shown, exposed and focused editor, so caret rectangles and composing positions
// come from real layout.
class MemoInputMethod : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memo.resize(300, 200);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        memo.setFocus();
    }

    // Sends a preedit with no commit string: the whole preedit underlined, its first character
    // drawn as the segment being converted, and the caret placed at cursor within the preedit.
    void Compose(const QString& preedit, int cursor)
    {
        QTextCharFormat converting;
        converting.setBackground(Qt::blue);
        converting.setForeground(Qt::white);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        const QList<QInputMethodEvent::Attribute> attributes {
            {QInputMethodEvent::TextFormat, 0, int(preedit.size()), underlined},
            {QInputMethodEvent::TextFormat, 0, 1, converting},
            {QInputMethodEvent::Cursor, cursor, 1, QVariant()},
        };
        QInputMethodEvent event(preedit, attributes);
        QApplication::sendEvent(&memo, &event);
    }

    // An event with only a commit string ends the composition and inserts the text as typed input.
    void Commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&memo, &event);
    }

    MemoEditor memo;
};

TEST_F(MemoInputMethod, PreeditStaysOutOfTheTextAndACommitIsOneStep)
{
    memo.SetText(QStringLiteral("<p>abc</p>"));
    memo.SetSelectionStart(3);
    // The version taken before composing must not move, which shows the preedit was never applied
    // as an edit.
    const quint64 version = memo.TextVersion();
    Compose(QStringLiteral("にほんご"), 2);
    EXPECT_EQ(memo.Text(), QStringLiteral("<p>abc</p>")) << "the preedit is not text";
    EXPECT_EQ(memo.TextVersion(), version);
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(memo.SelectionStart(), 3);

    // The caret at 3 sits after "<p>", so committing three characters leaves it at 6.
    Commit(QStringLiteral("日本語"));
    EXPECT_EQ(memo.Text(), QStringLiteral("<p>日本語abc</p>"));
    EXPECT_EQ(memo.SelectionStart(), 6) << "caret after the commit";
    EXPECT_TRUE(memo.Modified());

    Compose(QStringLiteral("を"), 1);
    Commit(QStringLiteral("を"));
    EXPECT_EQ(memo.Text(), QStringLiteral("<p>日本語をabc</p>"));
    // Two commits are two undo steps, and undoing both returns the document to unmodified.
    memo.Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("<p>日本語abc</p>")) << "each commit is one step";
    memo.Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("<p>abc</p>"));
    EXPECT_FALSE(memo.Modified());
}

TEST_F(MemoInputMethod, PreeditLeavesTheColouringAlone)
{
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours());
    memo.SetHighlighter(&html);
    memo.SetText(QStringLiteral("<b>x</b>"));
    memo.SetSelectionStart(4);
    // The colouring read at the same spot before and after painting with the preedit must match,
    // so the preedit is never fed to the highlighter.
    const QTextCharFormat before = memo.FormatAt(0, 5);
    Compose(QStringLiteral("かな"), 2);
    QTest::qWait(20); // painted with the preedit
    EXPECT_EQ(memo.FormatAt(0, 5), before);
    EXPECT_EQ(memo.Text(), QStringLiteral("<b>x</b>"));
    // The highlighter is a local that is destroyed when the test ends, while the editor lives on
    // in the fixture, so it is detached first.
    memo.SetHighlighter(nullptr);
}

TEST_F(MemoInputMethod, QueriesAnswerForTheCaretOnAWrappedLine)
{
    memo.SetWordWrap(true);
    // Sixty copies of "word " make a 300-character second line that wraps onto several screen
    // lines.
    memo.SetText(QStringLiteral("first\n") + QStringLiteral("word ").repeated(60));
    const int end = memo.TextLength();
    memo.SetSelectionStart(end);
    ASSERT_GT(memo.CaretLine(), 2) << "the second line wraps";

    const QRect caret = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(caret.topLeft(), memo.CaretPoint()) << "the candidate window follows the caret";
    EXPECT_EQ(caret.height(), memo.LineHeight());
    // The rectangle's top is the caret's screen line minus the top line, times the line height, so
    // it stays on the caret's wrapped line.
    EXPECT_EQ(caret.top(), (memo.CaretLine() - memo.TopLine()) * memo.LineHeight());

    memo.SetSelectionStart(memo.LineStart(1) + 5);
    memo.SetSelectionLength(4);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImSurroundingText).toString(), memo.Line(1));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImCursorPosition).toInt(), 9);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 5);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("word"));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImFont).value<QFont>(), memo.font());
    EXPECT_TRUE(memo.inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine);
    EXPECT_TRUE(memo.testAttribute(Qt::WA_InputMethodEnabled));

    // While composing, the caret is inside the composed text.
    memo.SetSelectionStart(memo.LineStart(1));
    const QRect plain = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    Compose(QStringLiteral("にほん"), 3);
    const QRect composing = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(composing.top(), plain.top());
    EXPECT_GT(composing.left(), plain.left());
}

} // namespace
