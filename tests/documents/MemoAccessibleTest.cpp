// Assistive tools read and edit the editor through its accessible text
// interfaces, and hear of every change.
#include "documents/MemoEditor.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MemoAccessibility : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memo.resize(300, 200);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        // "first line" plus its LF is 11 units, so "second" spans offsets 11 to 17.
        memo.SetText(QStringLiteral("first line\nsecond words here"));
        face = QAccessible::queryAccessibleInterface(&memo);
        ASSERT_NE(face, nullptr);
        text = face->textInterface();
        edit = face->editableTextInterface();
        // The tests call through both interfaces without guards, so each must exist before any
        // test runs.
        ASSERT_NE(text, nullptr);
        ASSERT_NE(edit, nullptr);
    }

    MemoEditor memo;
    QAccessibleInterface* face = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* edit = nullptr;
};

TEST_F(MemoAccessibility, ReadsRangesCaretAndSelection)
{
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().multiLine);
    EXPECT_EQ(text->characterCount(), memo.TextLength());
    EXPECT_EQ(text->text(11, 17), QStringLiteral("second"));

    struct Case
    {
        QAccessible::TextBoundaryType type;
        int offset;
        const char* expected;
    };
    // Offset 13 falls inside "second", so the word boundary gives that word; a line read at offset
    // 2 includes the trailing LF, while the last line has none.
    const Case cases[] = {
        {QAccessible::CharBoundary, 1, "i"},
        {QAccessible::WordBoundary, 13, "second"},
        {QAccessible::LineBoundary, 13, "second words here"},
        {QAccessible::LineBoundary, 2, "first line\n"},
    };
    for (const Case& c : cases) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.type, &start, &end), QString::fromUtf8(c.expected))
            << c.offset;
        // The reported start and end must slice the same string out of the editor's own text, so
        // accessible offsets and editor positions use the same units.
        EXPECT_EQ(memo.Text().mid(start, end - start), QString::fromUtf8(c.expected));
    }
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
        QStringLiteral("second words here"));

    text->setSelection(0, 11, 17);
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("second"));
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 17);
    // Moving the caret drops the selection, so afterwards no selection remains.
    text->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 3);
    EXPECT_EQ(text->selectionCount(), 0);
    const QRect r = text->characterRect(11);
    // The centre of character 11's rectangle must map back to offset 11.
    EXPECT_EQ(text->offsetAtPoint(r.center()), 11);
}

TEST_F(MemoAccessibility, EditsAreUndoableCommands)
{
    // "first line" becomes "1st line", then ">1st line", then deleting offset 1 leaves ">st line";
    // each call is one undo step, so three undos restore the original.
    edit->replaceText(0, 5, QStringLiteral("1st"));
    edit->insertText(0, QStringLiteral(">"));
    edit->deleteText(1, 2);
    EXPECT_EQ(memo.Line(0), QStringLiteral(">st line"));
    EXPECT_TRUE(memo.Modified());
    memo.Undo();
    memo.Undo();
    memo.Undo();
    EXPECT_EQ(memo.Line(0), QStringLiteral("first line"));
}

} // namespace
