// The editor's keys in a real window: tags and entities on Alt and Ctrl,
// the closing tag, scrolling and searching with Ctrl and the arrows, Tab as
// spaces, and the context menu.
#include "app/WindowFixture.h"

#include "window/StatusLine.h"
#include "settings/SettingsFile.h"
#include "editing/EditorKeys.h"
#include "editing/MemoContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace {

// Fixture for the editor key tests: each test gets the real window with the editor focused, so the
// key clicks below go through the window's editor key handling.
class EditorKeysWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        memo()->setFocus();
    }
    // Text with the selection from `start`, `length` long (negative: to the left).
    void Set(const QString& text, int start, int length = 0)
    {
        // The text is set before the selection so that start and length are measured in the new
        // text. A negative length reaches left of start, so Set(t, 11, -2) covers offsets 9 and
        // 10.
        memo()->SetText(text);
        memo()->SetSelectionStart(start);
        memo()->SetSelectionLength(length);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(memo(), Qt::Key(key), mods);
    }
    // Status confirmations are read from the window title, where the standard-key test expects
    // kStatusPrefix followed by the key's name.
    QString Status() const { return form->windowTitle(); }
    // The caret is the moving end of the selection, start plus length. A rightward selection of
    // start 3 and length 2 puts it at 5; a leftward one of start 11 and length -2 puts it at 9.
    int Caret() { return memo()->SelectionStart() + memo()->SelectionLength(); }
};

// One table row: the key with its modifiers, the marked text before the key, and the marked text
// expected after it. The name field also names the generated test.
struct KeyCase
{
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* before; // "|" marks the caret, "[...]" the selection
    const char* after; // "|" marks the caret
};

// Reads "ab[cd]e" or "ab|cde" into text, start and length.
void Parse(const QString& marked, QString* text, int* start, int* length)
{
    *text = marked;
    // A '[' wins over any '|'. For "ab[cd]e", open is 2 and close is 5. The ']' is removed first
    // so that the index of '[' still points at it. That leaves "abcde" with start 2 and length 5 -
    // 2 - 1 = 2.
    const qsizetype open = marked.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = marked.indexOf(u']');
        text->remove(close, 1);
        text->remove(open, 1);
        *start = int(open);
        *length = int(close - open - 1);
        return;
    }
    // Without brackets the bar is a bare caret: "ab|cde" gives "abcde", start 2, length 0.
    const qsizetype bar = marked.indexOf(u'|');
    text->remove(bar, 1);
    *start = int(bar);
    *length = 0;
}

// Runs InsertReplaceOrWrap once per KeyCase, each in a freshly set-up window.
class TagKeys : public EditorKeysWindow, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TagKeys, InsertReplaceOrWrap)
{
    const KeyCase& c = GetParam();
    QString text;
    int start = 0;
    int length = 0;
    Parse(QString::fromUtf8(c.before), &text, &start, &length);
    Set(text, start, length);
    Key(c.key, c.mods);
    QString expected = QString::fromUtf8(c.after);
    // The after text carries only a caret, so the index of its '|' is the expected caret. For "x
    // <b>word</b>| y" that is 13.
    const int caret = int(expected.indexOf(u'|'));
    expected.remove(caret, 1);
    EXPECT_EQ(memo()->Text(), expected) << c.name;
    EXPECT_EQ(Caret(), caret) << c.name;
    // No key in the table leaves a selection behind, and every one of them edits document 0, so it
    // must be marked modified.
    EXPECT_EQ(memo()->SelectionLength(), 0) << c.name;
    EXPECT_TRUE(docs().IsModified(0)) << c.name;
}

constexpr auto Alt = Qt::AltModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The rows cover three behaviours. Paired tags wrap a selection and put the caret after the
// closing tag. Single tags such as <li>, <p> and <hr> replace the selection. With only a caret,
// just the opening tag is inserted. Alt+/ and Ctrl+/ close the innermost open tag in its own case
// (<TD> gets </TD>). With nothing open, Alt+/ only removes the selection. The Ctrl+Enter variants
// insert <br> or <p>, and Ctrl with comma or period inserts an entity.
INSTANTIATE_TEST_SUITE_P(Table, TagKeys,
    ::testing::Values(KeyCase {"AltBWraps", Qt::Key_B, Alt, "x [word] y", "x <b>word</b>| y"},
        KeyCase {"AltBInserts", Qt::Key_B, Alt, "x | y", "x <b>| y"},
        KeyCase {"AltBWrapsALeftwardSelection", Qt::Key_B, Alt, "ab[cd]", "ab<b>cd</b>|"},
        KeyCase {"AltLReplaces", Qt::Key_L, Alt, "[word]", "<li>|"},
        KeyCase {"AltPReplaces", Qt::Key_P, Alt, "a[b]c", "a<p>|c"},
        KeyCase {"AltHReplaces", Qt::Key_H, Alt, "[x]", "<hr size=1>|"},
        KeyCase {"AltA", Qt::Key_A, Alt, "[t]", "<a href=#>t</a>|"},
        KeyCase {"AltU", Qt::Key_U, Alt, "|", "<ul>|"},
        KeyCase {"AltI", Qt::Key_I, Alt, "[t]", "<i>t</i>|"},
        KeyCase {"AltF", Qt::Key_F, Alt, "[t]", "<font color=#000000>t</font>|"},
        KeyCase {"AltT", Qt::Key_T, Alt, "|", "<table cellpadding=0 cellspacing=0 border=0>|"},
        KeyCase {"AltR", Qt::Key_R, Alt, "[t]", "<tr>t</tr>|"},
        KeyCase {"AltD", Qt::Key_D, Alt, "|", "<td>|"},
        KeyCase {"CtrlAltBIsAltB", Qt::Key_B, Alt | Ctrl, "|", "<b>|"},
        KeyCase {"AltSlashCloses", Qt::Key_Slash, Alt, "<ul><li>one|", "<ul><li>one</li>|"},
        KeyCase {"AltSlashReplaces", Qt::Key_Slash, Alt, "<ul><li>[one]", "<ul><li></li>|"},
        KeyCase {
            "AltSlashWithNothingOpenRemovesTheSelection", Qt::Key_Slash, Alt, "<p>[x]y", "<p>|y"},
        KeyCase {"CtrlSlashCloses", Qt::Key_Slash, Ctrl, "<TD>x|", "<TD>x</TD>|"},
        KeyCase {"CtrlUInsertsWithoutClosing", Qt::Key_U, Ctrl, "|", "<ul>|"},
        KeyCase {"CtrlUWraps", Qt::Key_U, Ctrl, "[li]", "<ul>li</ul>|"},
        KeyCase {"CtrlH", Qt::Key_H, Ctrl, "[go]", "<a href=#>go</a>|"},
        KeyCase {"CtrlL", Qt::Key_L, Ctrl, "a|", "a<li>|"},
        KeyCase {"CtrlComma", Qt::Key_Comma, Ctrl, "a|b", "a&lt;|b"},
        KeyCase {"CtrlPeriod", Qt::Key_Period, Ctrl, "[x]", "&gt;|"},
        KeyCase {"CtrlEnterWithoutALineBreak", Qt::Key_Return, Ctrl, "a|b", "a<br>|b"},
        KeyCase {"CtrlKeypadEnter", Qt::Key_Enter, Ctrl, "|", "<br>|"},
        KeyCase {"CtrlShiftEnter", Qt::Key_Return, CtrlShift, "a|", "a<p>|"}),
    [](const auto& info) { return std::string(info.param.name); });

// Extra Shift must keep a key from matching its table entry. This covers layouts where '/' itself
// needs Shift, and layouts where Shift+'/' gives '?'.
TEST_F(EditorKeysWindow, KeysThatNeedShiftOrOtherKeysDoNotMatch)
{
    // On a layout where "/" is typed with Shift the key arrives as "/" with
    // Shift; "?" is the shifted "/" of other layouts.
    const struct
    {
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {Qt::Key_Slash, CtrlShift},
        {Qt::Key_Question, CtrlShift},
        {Qt::Key_Slash, Alt | Qt::ShiftModifier},
        {Qt::Key_Less, CtrlShift},
        {Qt::Key_B, Alt | Qt::ShiftModifier},
        {Qt::Key_U, CtrlShift},
    };
    for (const auto& k : keys) {
        // The text is reset before every key, so one key's output cannot hide another's. The caret
        // sits at 5, the end of "<ul>x", where a close would add </ul>.
        Set(QStringLiteral("<ul>x"), 5);
        Key(k.key, k.mods);
        EXPECT_FALSE(memo()->Text().contains(u"</ul>")) << k.key;
        EXPECT_FALSE(memo()->Text().contains(u"<ul><ul>")) << k.key;
        EXPECT_FALSE(memo()->Text().contains(u"&lt;")) << k.key;
        EXPECT_FALSE(memo()->Text().contains(u"<b>")) << k.key;
    }
}

// An Alt letter that has no tag inserts nothing at all, and a listed Alt letter still works right
// after it.
TEST_F(EditorKeysWindow, AltLettersTypeNothingOfTheirOwn)
{
    Set(QStringLiteral("ab"), 2);
    Key(Qt::Key_Q, Alt); // not in the table
    EXPECT_EQ(memo()->Text(), QStringLiteral("ab"));
    Key(Qt::Key_B, Alt);
    EXPECT_EQ(memo()->Text(), QStringLiteral("ab<b>"));
}

TEST_F(EditorKeysWindow, StandardKeysAreConfirmedOnTheStatusLine)
{
    const struct
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char* status;
    } keys[] = {
        {Qt::Key_A, Ctrl, "Ctrl + A = SELECT ALL"},
        {Qt::Key_C, Ctrl, "Ctrl + C = COPY"},
        {Qt::Key_X, Ctrl, "Ctrl + X = CUT"},
        {Qt::Key_V, Ctrl, "Ctrl + V = PASTE"},
        {Qt::Key_Z, Ctrl, "Ctrl + Z = UNDO"},
        {Qt::Key_Z, CtrlShift, "Shift + Ctrl + Z = REDO"},
    };
    // The caret starts inside "one two". Ctrl+A then selects it all, so the cut, paste, undo and
    // redo that follow act on the whole text.
    Set(QStringLiteral("one two"), 3);
    for (const auto& k : keys) {
        Key(k.key, k.mods);
        EXPECT_EQ(Status(), kStatusPrefix + QString::fromUtf8(k.status));
        if (k.key == Qt::Key_A) {
            EXPECT_EQ(memo()->SelectedText(), QStringLiteral("one two"));
        }
    }
    // The editor still did its own work: cut, pasted twice over, undone, redone.
    EXPECT_EQ(memo()->Text(), QStringLiteral("one two"));
}

// With word wrap off, each of the 300 lines is one display line, so TopLine counts text lines.
TEST_F(EditorKeysWindow, CtrlUpAndDownScrollByThreeLines)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    memo()->SetWordWrap(false);
    memo()->SetText(lines.join(u'\n'));
    const struct
    {
        int top;
        int key;
        Qt::KeyboardModifiers mods;
        int expected;
    } cases[] = {
        {2, Qt::Key_Up, Ctrl, 0},
        {9, Qt::Key_Up, Ctrl, 6},
        {0, Qt::Key_Up, Ctrl, 0},
        {9, Qt::Key_Down, Ctrl, 12},
        {9, Qt::Key_Down, Ctrl | Qt::ShiftModifier | Alt, 12},
    };
    for (const auto& c : cases) {
        memo()->ScrollToLine(c.top);
        ASSERT_EQ(memo()->TopLine(), c.top);
        const int caret = Caret();
        Key(c.key, c.mods);
        EXPECT_EQ(memo()->TopLine(), c.expected) << c.top;
        // Scrolling moves only the view; the selection is left where it was.
        EXPECT_EQ(Caret(), caret) << "the caret stays";
    }
}

// Ctrl+Left and Ctrl+Right shift the horizontal offset by 20 and leave the caret at 0. Offset 50
// becomes 30 or 70, and 10 stops at 0 instead of -10.
TEST_F(EditorKeysWindow, CtrlLeftAndRightMoveTheViewWithoutWordWrap)
{
    memo()->SetWordWrap(false);
    Set(QString(2000, u'x'), 0);
    const struct
    {
        int offset;
        int key;
        int expected;
    } cases[] = {
        {50, Qt::Key_Left, 30},
        {10, Qt::Key_Left, 0},
        {0, Qt::Key_Left, 0},
        {50, Qt::Key_Right, 70},
    };
    for (const auto& c : cases) {
        memo()->SetHorizontalOffset(c.offset);
        Key(c.key, Ctrl);
        EXPECT_EQ(memo()->HorizontalOffset(), c.expected) << c.offset;
        EXPECT_EQ(Caret(), 0) << "the caret stays";
    }
}

// With word wrap on, the window leaves Ctrl+Left to the editor's word step. From the end of "one
// two three" (13) the caret lands at 8, the start of "three".
TEST_F(EditorKeysWindow, CtrlLeftWithWordWrapIsTheEditorsWordStep)
{
    memo()->SetWordWrap(true);
    Set(QStringLiteral("one two three"), 13);
    Key(Qt::Key_Left, Ctrl);
    EXPECT_EQ(Caret(), 8);
}

TEST_F(EditorKeysWindow, CtrlRightWithASelectionStepsTheSearch)
{
    QString findText;
    QStringList steps;
    // The three hooks are replaced so the test records the find text and which search direction
    // ran, along with the caret at the moment of the call.
    form->keys().SetFindText = [&](const QString& text) { findText = text; };
    form->keys().KivoEditSearchRight = [&] { steps << QStringLiteral("right %1").arg(Caret()); };
    form->keys().KivoEditSearchLeft = [&] { steps << QStringLiteral("left %1").arg(Caret()); };

    // Both word-wrap settings must behave alike.
    for (const bool wrap : {false, true}) {
        memo()->SetWordWrap(wrap);
        steps.clear();
        Set(QStringLiteral("ab cd ab cd"), 3, 2); // "cd", left to right
        Key(Qt::Key_Right, Ctrl);
        EXPECT_EQ(findText, QStringLiteral("cd"));
        // A rightward selection of "cd" (start 3, length 2) is emptied with the caret at its right
        // end, 5, before the right search runs.
        EXPECT_EQ(steps, QStringList {QStringLiteral("right 5")}) << "caret at the right end";
        EXPECT_EQ(memo()->SelectionLength(), 0);

        steps.clear();
        // A leftward selection from 11 back to 9 gives the find text "cd". Ctrl+Shift+Left then
        // steps left with the caret still at 9.
        Set(QStringLiteral("ab cd ab cd"), 11, -2); // the last "cd", right to left
        Key(Qt::Key_Left, Ctrl | Qt::ShiftModifier);
        EXPECT_EQ(findText, QStringLiteral("cd"));
        EXPECT_EQ(steps, QStringList {QStringLiteral("left 9")})
            << "a leftward selection is left as it is";
    }
}

TEST_F(EditorKeysWindow, TabTypesTheIndentOrATabCharacter)
{
    QString text;
    int start = 0;
    int length = 0;
    Parse(QStringLiteral("a[b]c"), &text, &start, &length);
    Set(text, start, length);
    // IndentText replaces the selected "b", so "abc" becomes "a    c". The caret ends at 1 + 4 =
    // 5.
    form->keys().switches.IndentText = QStringLiteral("    ");
    Key(Qt::Key_Tab);
    EXPECT_EQ(memo()->Text(), QStringLiteral("a    c")) << "the spaces replace the selection";
    EXPECT_EQ(Caret(), 5);

    // With TabAsSpaces off, Tab types a single tab character at the caret instead of the indent.
    form->keys().switches.TabAsSpaces = false;
    Key(Qt::Key_Tab);
    EXPECT_EQ(memo()->Text(), QStringLiteral("a    \tc"));
}

// The tab width and the switches come from the settings file.
class EditorKeysFromSettings : public EditorKeysWindow
{
protected:
    // The settings file is saved before the base SetUp builds the window, so the window starts
    // from these values. TabSpaces "4" is the width the Tab test expects.
    void SetUp() override
    {
        Settings s;
        s.TabSpaces = QStringLiteral("4");
        s.AutoComplete = false;
        ASSERT_TRUE(SaveSettingsFile(s));
        EditorKeysWindow::SetUp();
    }
};

TEST_F(EditorKeysFromSettings, TabWidthFour)
{
    // Both switches come from the file: AutoComplete is off, and Tab on an empty document types
    // four spaces and marks it modified.
    EXPECT_FALSE(form->keys().switches.AutoComplete);
    Set(QString(), 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(memo()->Text(), QStringLiteral("    "));
    EXPECT_TRUE(docs().IsModified(0));
}

TEST_F(EditorKeysWindow, KeyReleaseUpdatesTheStatusTextUnlessCtrlIsInvolved)
{
    Set(QStringLiteral("a\nb\nc"), 0);
    const QString atStart = form->ui().memoStatus->text();
    // Moving the selection directly does not refresh the label. The label can therefore only
    // change through the key releases that follow.
    memo()->SetSelectionStart(4); // no status update of its own
    // Releasing Control itself, or any key while Ctrl is held, must leave the label as it was. A
    // plain Home release must refresh it.
    QTest::keyRelease(memo(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(memo(), Qt::Key_Home, Ctrl);
    EXPECT_EQ(form->ui().memoStatus->text(), atStart);
    QTest::keyRelease(memo(), Qt::Key_Home, Qt::NoModifier);
    EXPECT_TRUE(form->ui().memoStatus->text().contains(QStringLiteral("行[ 2/3 ]")))
        << form->ui().memoStatus->text().toStdString();
}

class ContextMenu : public EditorKeysWindow
{
protected:
    // The editor's context menu is reached through the window's key handler, and each test
    // inspects this same menu object.
    QMenu* menu() { return form->keys().popMemo().Menu(); }
    void TearDown() override
    {
        // The popup is hidden after each test so that an open menu does not outlast the window.
        menu()->hide();
        EditorKeysWindow::TearDown();
    }
    // The pointer is moved before clicking because the menu's position is checked against the
    // pointer. The click itself is sent to the viewport in local coordinates.
    void RightClickAt(QPoint global)
    {
        QCursor::setPos(global);
        const QPoint local = memo()->viewport()->mapFromGlobal(global);
        QTest::mouseClick(memo()->viewport(), Qt::RightButton, {}, local);
    }
};

TEST_F(ContextMenu, OpensLeftOfAndAboveThePointerWithFourEntries)
{
    const QPoint pointer = memo()->viewport()->mapToGlobal(QPoint(120, 80));
    RightClickAt(pointer);
    ASSERT_TRUE(menu()->isVisible());
    // The menu opens 20 pixels to the left of and 10 above the pointer. Its four actions are
    // listed in order as object name and caption, and the object names are not in caption order.
    EXPECT_EQ(menu()->pos(), pointer - QPoint(20, 10));
    QStringList captions;
    for (QAction* a : menu()->actions())
        captions << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(captions,
        (QStringList {QStringLiteral("N2=1. 切り取り"), QStringLiteral("N1=2. コピー"),
            QStringLiteral("N3=3. 貼り付け"), QStringLiteral("N41=4. 自動入力に登録")}));
}

TEST_F(ContextMenu, ARightButtonDragDoesNotOpenIt)
{
    // Two hundred lines make the text taller than the view, which drag scrolling needs in order to
    // start.
    QStringList lines(200, QStringLiteral("text"));
    memo()->SetText(lines.join(u'\n'));
    QWidget* viewport = memo()->viewport();
    const QPoint start(60, 40);
    QCursor::setPos(viewport->mapToGlobal(start));
    QTest::mousePress(viewport, Qt::RightButton, {}, start);
    // The 30-pixel move with the right button held is built by hand, because the move event must
    // carry the held button for drag scrolling to begin.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 30)),
        QPointF(viewport->mapToGlobal(start + QPoint(0, 30))), Qt::NoButton, Qt::RightButton,
        Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(docs().DragScrollActive());
    QTest::mouseRelease(viewport, Qt::RightButton, {}, start + QPoint(0, 30));
    EXPECT_FALSE(menu()->isVisible());
    // The next move ends the drag; a right click after it opens the menu.
    QTest::mouseMove(viewport, start);
    RightClickAt(viewport->mapToGlobal(start));
    EXPECT_TRUE(menu()->isVisible());
}

TEST_F(ContextMenu, CutCopyAndPasteActOnTheCurrentDocument)
{
    QApplication::clipboard()->clear();
    Set(QStringLiteral("one two"), 0, 3);
    // The actions are triggered directly by index. Copy takes "one" from the selection 0..3. Cut
    // leaves " two". Paste at offset 4, the end, gives " twoone".
    menu()->actions().at(1)->trigger(); // copy
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one"));
    menu()->actions().at(0)->trigger(); // cut
    EXPECT_EQ(memo()->Text(), QStringLiteral(" two"));
    memo()->SetSelectionStart(4);
    menu()->actions().at(2)->trigger(); // paste
    EXPECT_EQ(memo()->Text(), QStringLiteral(" twoone"));
    EXPECT_TRUE(docs().IsModified(0));
}

} // namespace
