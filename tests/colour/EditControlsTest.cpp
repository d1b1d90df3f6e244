/*
 * Drives TIntEdit and TWebEdit with real key, mouse and clipboard events in a shown window, then
 * checks their text, Value and the count of OnChange signals. ShownEdit puts one edit in a window
 * and clicks it for focus. SelectAllAndType replaces the text with typed keys. The number field is
 * expected to filter, clamp and step its value. The web field keeps six hex digits standing right,
 * changes nothing when emptied, and takes pasted colours.
 */
#include "colour/IntEdit.h"
#include "colour/WebEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One shown field with the focus, as the user meets it.
template <class Edit> class ShownEdit
{
public:
    // The window owns the edit as its Qt parent. The final click gives the edit the focus, so
    // later key events reach it as they would from a user.
    ShownEdit()
    {
        window.resize(200, 60);
        edit = new Edit(&window);
        edit->setGeometry(10, 10, 80, 22);
        window.show();
        window.activateWindow();
        QTest::mouseClick(edit, Qt::LeftButton);
    }
    QWidget window;
    Edit* edit = nullptr;
};

void SelectAllAndType(QLineEdit* edit, const char* keys)
{
    // Ctrl+A selects everything, so the typed keys replace the old text rather than insert into
    // it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(keys));
}

} // namespace

TEST(IntEditTest, TypedTextIsFilteredAndClamped)
{
    struct Case
    {
        const char* name;
        int min, max;
        const char* keys;
        const char* text;
        int value;
    };
    // The cases cover Max capping 300 at 255, non-digits and a minus being dropped while Min is 0,
    // and the leading zero of "07" being removed.
    const Case cases[] = {
        {"above Max", 0, 255, "300", "255", 255},
        {"letters discarded", 0, 255, "1a2b", "12", 12},
        {"minus discarded while Min is 0", 0, 255, "-5", "5", 5},
        // A lone "-" gets in, and reads as no number: Min.
        {"minus accepted while Min is negative", -50, 50, "-", "-50", -50},
        {"leading zero dropped", 0, 255, "07", "7", 7},
    };
    for (const Case& c : cases) {
        ShownEdit<TIntEdit> f;
        f.edit->SetMin(c.min);
        f.edit->SetMax(c.max);
        SelectAllAndType(f.edit, c.keys);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(f.edit->Value(), c.value) << c.name;
    }
}

// The Meta (Windows) key held makes no shortcut of a letter or a digit in
// either edit: what it types is filtered as any typed character, so a
// letter never gets in and resets a number field to Min.
TEST(IntEditTest, KeysWithMetaAreFilteredAsTypedCharacters)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"letter discarded", Qt::Key_X, "128", 128},
        {"digit typed", Qt::Key_5, "255", 255}, // 1285, clamped
    };
    for (const Case& c : cases) {
        ShownEdit<TIntEdit> f;
        f.edit->SetMax(255);
        // The cursor is placed after "128", so a typed digit is appended: 5 makes 1285.
        f.edit->SetValue(128);
        f.edit->setCursorPosition(3);
        QTest::keyClick(f.edit, c.key, Qt::MetaModifier);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(f.edit->Value(), c.value) << c.name;
    }

    ShownEdit<TWebEdit> web;
    // Meta+G is discarded as a non-hex character and Meta+F is typed. The single digit stands
    // right with zeros on its left.
    QTest::keyClick(web.edit, Qt::Key_G, Qt::MetaModifier);
    QTest::keyClick(web.edit, Qt::Key_F, Qt::MetaModifier);
    EXPECT_EQ(web.edit->text(), QStringLiteral("00000F"));
}

TEST(IntEditTest, DeletingAllTextPutsBackMin)
{
    // Using a Min of 3 as well as 0 shows that the emptied field takes Min and not simply zero.
    for (int min : {0, 3}) {
        ShownEdit<TIntEdit> f;
        f.edit->SetMin(min);
        f.edit->SetValue(42);
        QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.edit, Qt::Key_Delete);
        EXPECT_EQ(f.edit->text(), QString::number(min));
        EXPECT_EQ(f.edit->Value(), min);
    }
}

TEST(IntEditTest, StepKeys)
{
    struct Case
    {
        const char* name;
        int start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int want;
        int changes;
    };
    // The default range is 0 to 100 with a page step of 10. So Page Up from 95 stops at 100, Page
    // Down goes to 85, and Down at 0 neither changes the value nor signals.
    const Case cases[] = {
        {"up", 50, Qt::Key_Up, {}, 51, 1},
        {"down", 50, Qt::Key_Down, {}, 49, 1},
        {"keypad plus", 50, Qt::Key_Plus, Qt::KeypadModifier, 51, 1},
        {"keypad minus", 50, Qt::Key_Minus, Qt::KeypadModifier, 49, 1},
        {"down at Min changes nothing", 0, Qt::Key_Down, {}, 0, 0},
        {"page up stops at Max", 95, Qt::Key_PageUp, {}, 100, 1},
        {"page down", 95, Qt::Key_PageDown, {}, 85, 1},
    };
    for (const Case& c : cases) {
        ShownEdit<TIntEdit> f;
        f.edit->SetValue(c.start);
        // The spy is created after SetValue, which itself raises OnChange, so only the key's
        // changes are counted.
        QSignalSpy changes(f.edit, &TIntEdit::OnChange);
        QTest::keyClick(f.edit, c.key, c.modifiers);
        EXPECT_EQ(f.edit->Value(), c.want) << c.name;
        EXPECT_EQ(f.edit->text(), QString::number(c.want)) << c.name;
        EXPECT_EQ(changes.count(), c.changes) << c.name;
        if (c.changes) {
            // After a step the cursor is expected at the end of the new text.
            EXPECT_EQ(f.edit->cursorPosition(), f.edit->text().size()) << c.name;
        }
    }
}

TEST(IntEditTest, SettingValueAlwaysRaisesOnChangeAndRangeFollows)
{
    // With the default range of 0 to 100, 500 is clamped to 100. Lowering Max to 5 pulls both the
    // value and the page step down to 5. A Min of 7, above Max, becomes 5.
    TIntEdit edit;
    QSignalSpy changes(&edit, &TIntEdit::OnChange);
    edit.SetValue(0);
    edit.SetValue(0);
    EXPECT_EQ(changes.count(), 2);
    edit.SetValue(500);
    EXPECT_EQ(edit.Value(), 100);
    edit.SetMax(5);
    EXPECT_EQ(edit.Value(), 5);
    EXPECT_EQ(edit.PageInc(), 5);
    edit.SetMin(7);
    EXPECT_EQ(edit.Min(), 5);
    EXPECT_EQ(edit.text(), "5");
}

TEST(WebEditTest, TypedDigitsStandRightWithZerosOnTheLeft)
{
    struct Case
    {
        const char* name;
        const char* keys;
        const char* text;
        int value;
    };
    // Value holds the digit pairs as bytes with the first pair lowest, so "FF8000" is 0x0080FF and
    // "0000FF" is 0xFF0000. A seventh digit pushes the leftmost one out.
    const Case cases[] = {
        {"ff is blue", "ff", "0000FF", 0xFF0000},
        {"six digits", "ff8000", "FF8000", 0x0080FF},
        {"a seventh digit shifts the others left", "1234567", "234567", 0x674523},
        {"invalid characters discarded", "fzq0", "0000F0", 0xF00000},
        {"lower case shown upper", "abcdef", "ABCDEF", 0xEFCDAB},
    };
    for (const Case& c : cases) {
        ShownEdit<TWebEdit> f;
        SelectAllAndType(f.edit, c.keys);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(f.edit->Value(), c.value) << c.name;
    }
}

TEST(WebEditTest, BackspaceShiftsRightAndEmptyTextChangesNothing)
{
    ShownEdit<TWebEdit> f;
    // 0x563412 shows as "123456". Backspace at the end drops the 6, and the rest shift right
    // behind a zero, giving "012345", which is 0x452301.
    f.edit->SetValue(0x563412);
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    EXPECT_EQ(f.edit->text(), "012345");
    EXPECT_EQ(f.edit->Value(), 0x452301);

    QSignalSpy changes(f.edit, &TWebEdit::OnChange);
    // An emptied web field keeps its last Value and raises nothing.
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Delete);
    EXPECT_EQ(f.edit->text(), "");
    EXPECT_EQ(f.edit->Value(), 0x452301);
    EXPECT_EQ(changes.count(), 0);
}

TEST(WebEditTest, PastedColourReplacesTheFieldOrChangesNothing)
{
    struct Case
    {
        const char* pasted;
        const char* text; // the field afterwards
        int value;
    };
    // The field holds 010203 (value 0x030201) before each paste.
    const Case cases[] = {
        {"#12ab34", "12AB34", 0x34AB12},
        {"12ab34", "12AB34", 0x34AB12},
        {"#abc", "AABBCC", 0xCCBBAA},
        {"#12ab3", "010203", 0x030201},
        {"color: red", "010203", 0x030201},
        {"#1234567", "010203", 0x030201},
    };
    for (const Case& c : cases) {
        ShownEdit<TWebEdit> f;
        f.edit->SetValue(0x030201);
        QSignalSpy changes(f.edit, &TWebEdit::OnChange);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.text)) << c.pasted;
        EXPECT_EQ(f.edit->Value(), c.value) << c.pasted;
        // One OnChange is expected exactly when the value differs from 0x030201; no case pastes
        // that same value.
        EXPECT_EQ(changes.count(), c.value == 0x030201 ? 0 : 1) << c.pasted;
    }
}

TEST(WebEditTest, SettingValue)
{
    TWebEdit edit;
    QSignalSpy changes(&edit, &TWebEdit::OnChange);
    // 255 is the red byte, shown first as "FF". Unlike TIntEdit, an unchanged value raises no
    // signal.
    edit.SetValue(255);
    EXPECT_EQ(edit.text(), "FF0000");
    EXPECT_EQ(changes.count(), 1);
    edit.SetValue(255);
    EXPECT_EQ(changes.count(), 1) << "an unchanged value raises nothing";
    edit.SetValue(0x7FFFFFFF);
    // Bits above the low 24 are cut off, leaving white.
    EXPECT_EQ(edit.Value(), 0xFFFFFF);
    EXPECT_EQ(edit.text(), "FFFFFF");
}
