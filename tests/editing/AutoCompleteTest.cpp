// Completion in a real window: Shift opens the list of candidates at the
// caret, Shift and the arrows move in it, Enter or a click takes one, and
// the entries' file follows "Add Text" and "Data Edit".
#include "app/WindowFixture.h"

#include "window/StatusLine.h"
#include "editing/CompletionCommands.h"
#include "editing/EditorKeys.h"
#include "editing/MemoContextMenu.h"
#include "editing/TKivoAutoComplete.h"
#include "jconvert/Windows31J.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace {

// Each test gets a window whose entries file was written before it started; the helpers read the
// popup list and the file from the test's side.
class Completion : public WindowFixture
{
protected:
    // WriteEntries runs before WindowFixture::SetUp starts the window, so the window finds the
    // entries as it starts; the memo gets the focus so that QTest key clicks reach the editor.
    void SetUp() override
    {
        WriteEntries(InitialEntries());
        WindowFixture::SetUp();
        memo()->setFocus();
    }
    // Two CRLF lines, both beginning with "<t", the fragment most tests type; subclasses override
    // this to start from other files.
    virtual QByteArray InitialEntries() const { return "<table border=0>\r\n<td>\r\n"; }

    QString DataFile() const { return configDir.path() + QStringLiteral("/KivoAutoComplete.dat"); }
    // Returns "<missing>" when the file cannot be opened, so an absent file is told apart from an
    // empty one.
    QByteArray ReadEntries() const
    {
        QFile f(DataFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // ASSERT_TRUE in a void helper ends only this helper, not the test; Truncate makes shorter
    // bytes replace the whole old file.
    void WriteEntries(const QByteArray& bytes) const
    {
        QFile f(DataFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TKivoAutoComplete& ac() { return form->completion(); }
    // Row texts are the rests after the fragment, not whole entries: "able border=0>" for the
    // entry "<table border=0>" after "<t".
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 0; i < ac().List()->count(); ++i)
            rows << ac().List()->item(i)->text();
        return rows;
    }
    // -1 when no row is current.
    int Row() { return ac().List()->currentRow(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(memo(), Qt::Key(key), mods);
    }
    void Select(const QString& text)
    {
        memo()->SetText(text);
        memo()->SelectWholeText();
    }
    // Takes the fourth action of the memo's popup menu, so it depends on that menu's order.
    void AddText() { form->keys().popMemo().Menu()->actions().at(3)->trigger(); }
};

// "<t" matches both entries, listed in file order; the second Shift moves to row 1, and Enter
// inserts its rest "d>", leaving the caret at 6, the end of "x <td>".
TEST_F(Completion, ShiftOffersTheRestsAndEnterTakesOne)
{
    EXPECT_EQ(ac().MaxCandidates, 20);
    Type(QStringLiteral("x <t"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    EXPECT_EQ(Rows(), (QStringList {QStringLiteral("able border=0>"), QStringLiteral("d>")}));
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(memo()->Text(), QStringLiteral("x <t")) << "Shift itself types nothing";

    Key(Qt::Key_Shift);
    EXPECT_EQ(Row(), 1);
    Key(Qt::Key_Return);
    EXPECT_FALSE(ac().PopupVisible());
    EXPECT_EQ(memo()->Text(), QStringLiteral("x <td>")) << "no line break";
    EXPECT_EQ(memo()->SelectionStart(), 6);
    EXPECT_TRUE(docs().IsModified(0));
    EXPECT_EQ(ac().entries.Entries(),
        (QStringList {QStringLiteral("<td>"), QStringLiteral("<table border=0>")}))
        << "the entry taken moves to the front";
    // MoveToFront changes only the list in memory; the file keeps the old order until an entry is
    // next added and the list is written.
    EXPECT_EQ(ReadEntries(), QByteArray("<table border=0>\r\n<td>\r\n"))
        << "the new order is written with the next entry added";
}

TEST_F(Completion, ThePopupSitsAtTheCaretAndNeverTakesTheFocus)
{
    Type(QStringLiteral("<t"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    QWidget* popup = ac().Popup();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    // The popup's top left is 2 pixels above the caret point, in screen coordinates; its height is
    // two rows plus 6 for the two candidates.
    EXPECT_EQ(popup->pos(), memo()->mapToGlobal(memo()->CaretPoint()) - QPoint(0, 2));
    EXPECT_EQ(popup->width(), 320);
    EXPECT_EQ(popup->height(), 2 * ac().List()->sizeHintForRow(0) + 6);
    EXPECT_TRUE(memo()->hasFocus());
}

// With two rows, a Shift or Down from row 1 goes past the end and closes, as does Up from row 0;
// the first case's keys follow the Shift that opened the list.
TEST_F(Completion, MovingPastEitherEndCloses)
{
    const struct
    {
        QList<int> keys;
        bool open;
        int row;
    } cases[] = {
        {{Qt::Key_Shift, Qt::Key_Shift}, false, -1},
        {{Qt::Key_Down}, true, 1},
        {{Qt::Key_Down, Qt::Key_Down}, false, -1},
        {{Qt::Key_Down, Qt::Key_Up}, true, 0},
        {{Qt::Key_Up}, false, -1},
    };
    // Each case resets the text and caret and opens the list afresh, and HidePopup closes it so
    // the next case starts closed.
    for (const auto& c : cases) {
        memo()->SetText(QStringLiteral("<t"));
        memo()->SetSelectionStart(2);
        Key(Qt::Key_Shift);
        ASSERT_TRUE(ac().PopupVisible());
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(ac().PopupVisible(), c.open) << c.keys.size() << " " << c.keys.last();
        if (c.open) {
            EXPECT_EQ(Row(), c.row);
        }
        EXPECT_EQ(memo()->SelectionStart(), 2) << "arrows used by the list leave the caret";
        ac().HidePopup();
    }
}

// Printable keys are still typed after closing; Alt+B gives "<t<b>", and Control alone closes it
// too.
TEST_F(Completion, AnyOtherKeyClosesThePopup)
{
    const struct
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
    } keys[] = {
        {Qt::Key_A, Qt::NoModifier, "<ta"},
        {Qt::Key_Left, Qt::NoModifier, "<t"},
        {Qt::Key_Escape, Qt::NoModifier, "<t"},
        {Qt::Key_Up, Qt::ControlModifier, "<t"}, // scrolls, and closes
        {Qt::Key_B, Qt::AltModifier, "<t<b>"},
        {Qt::Key_Control, Qt::NoModifier, "<t"},
    };
    for (const auto& k : keys) {
        memo()->SetText(QStringLiteral("<t"));
        memo()->SetSelectionStart(2);
        Key(Qt::Key_Shift);
        ASSERT_TRUE(ac().PopupVisible());
        Key(k.key, k.mods);
        EXPECT_FALSE(ac().PopupVisible()) << k.key;
        EXPECT_FALSE(ac().Popup()->isVisible()) << k.key;
        EXPECT_EQ(memo()->Text(), QString::fromUtf8(k.text)) << k.key;
    }
}

// "<TD" differs in case, "x " ends in a space, "<td>" equals an entry, which counts as a match but
// is never shown, and "日本" leaves an empty fragment because characters of more than one Shift_JIS
// byte end it.
TEST_F(Completion, ShiftOpensNothingWithoutAMatch)
{
    const char* texts[] = {"<TD", "x ", "", "<td>", "日本"};
    for (const char* text : texts) {
        memo()->SetText(QString::fromUtf8(text));
        memo()->SetSelectionStart(memo()->TextLength());
        Key(Qt::Key_Shift);
        EXPECT_FALSE(ac().PopupVisible()) << text;
    }
    // With the switch off Shift never opens it.
    form->keys().switches.AutoComplete = false;
    memo()->SetText(QStringLiteral("<t"));
    memo()->SetSelectionStart(2);
    Key(Qt::Key_Shift);
    EXPECT_FALSE(ac().PopupVisible());
}

// The centre of row 1 is the "<td>" row; the click takes it just as Enter would.
TEST_F(Completion, AClickOnARowTakesIt)
{
    Type(QStringLiteral("<t"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    QListWidget* list = ac().List();
    const QPoint row = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_FALSE(ac().PopupVisible());
    EXPECT_EQ(memo()->Text(), QStringLiteral("<td>"));
}

// The click in the editor moves the caret, so the second half sets it back to 2 before opening the
// list again; the release on the status line closes without inserting anything.
TEST_F(Completion, AMouseButtonInTheEditorOrALeftReleaseElsewhereCloses)
{
    Type(QStringLiteral("<t"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(ac().PopupVisible());

    memo()->SetSelectionStart(2);
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    QTest::mouseRelease(form->ui().memoStatus, Qt::LeftButton);
    EXPECT_FALSE(ac().PopupVisible());
    EXPECT_EQ(memo()->Text(), QStringLiteral("<t"));
}

// Ctrl+N makes document 1 current; the rest is inserted there only, and document 0 keeps "<t".
TEST_F(Completion, CompletesInTheDocumentMadeCurrent)
{
    Type(QStringLiteral("<t"));
    Press(Qt::CTRL | Qt::Key_N);
    ASSERT_EQ(docs().CurrentIndex(), 1);
    Type(QStringLiteral("<ta"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    Key(Qt::Key_Return);
    EXPECT_EQ(memo()->Text(), QStringLiteral("<table border=0>"));
    EXPECT_EQ(docs().Editor(0)->Text(), QStringLiteral("<t"));
}

// Thirty entries "<b0>" to "<b29>", all beginning with "<b".
class CompletionManyEntries : public Completion
{
protected:
    QByteArray InitialEntries() const override
    {
        QByteArray bytes;
        for (int i = 0; i < 30; ++i)
            bytes += "<b" + QByteArray::number(i) + ">\r\n";
        return bytes;
    }
};

// MaxCandidates is 20, so the first 20 in file order are shown, "<b0>" to "<b19>", and the last
// rest is "19>".
TEST_F(CompletionManyEntries, TwentyCandidatesAtMost)
{
    Type(QStringLiteral("<b"));
    Key(Qt::Key_Shift);
    ASSERT_TRUE(ac().PopupVisible());
    EXPECT_EQ(Rows().size(), 20);
    EXPECT_EQ(Rows().last(), QStringLiteral("19>"));
}

// With nothing selected, Add Text leaves the file unchanged; a selection with a line break is
// written as two CRLF lines, with the Japanese text in Windows-31J bytes.
TEST_F(Completion, AddTextAppendsTheSelectionToTheFile)
{
    memo()->SetText(QStringLiteral("nothing selected"));
    AddText();
    EXPECT_EQ(ReadEntries(), QByteArray("<table border=0>\r\n<td>\r\n"));

    Select(QStringLiteral("<ul>\n<li>日本"));
    AddText();
    EXPECT_EQ(ReadEntries(),
        "<table border=0>\r\n<td>\r\n<ul>\r\n<li>" + EncodeWindows31J(u"日本") + "\r\n");
    // Typed completion offers it at once, as one entry; the next start reads two.
    memo()->SetText(QStringLiteral("<u"));
    memo()->SetSelectionStart(2);
    Key(Qt::Key_Shift);
    // In memory the added entry stays one entry with its "\n"; only a fresh load splits it at the
    // line break.
    EXPECT_EQ(Rows(), QStringList {QStringLiteral("l>\n<li>日本")});
    // A new CompletionEntries reads the file as the next start would; mid(2) skips the two initial
    // entries.
    CompletionEntries next;
    next.LoadEntries(DataFile());
    EXPECT_EQ(
        next.Entries().mid(2), (QStringList {QStringLiteral("<ul>"), QStringLiteral("<li>日本")}));
}

// The emoji has no Shift_JIS form, so nothing is added: the reason shows in the window title, and
// both the file and the list in memory keep their two entries.
TEST_F(Completion, AddTextRefusesWhatShiftJisCannotHold)
{
    Select(QStringLiteral("<b>😀"));
    AddText();
    EXPECT_EQ(form->windowTitle(),
        kStatusPrefix + QStringLiteral("! not added: \"😀\" has no Shift_JIS form"));
    EXPECT_EQ(ReadEntries(), QByteArray("<table border=0>\r\n<td>\r\n"));
    EXPECT_EQ(ac().entries.Entries().size(), 2);
}

// KivoMenuButton16Click opens the entries file as a document, shown with "\n" line ends and no
// empty last line.
TEST_F(Completion, DataEditOpensTheFileAndItsSavedEditsAreKept)
{
    form->completionCommands().KivoMenuButton16Click();
    ASSERT_EQ(docs().curFile(), DataFile());
    EXPECT_EQ(memo()->Text(), QStringLiteral("<table border=0>\n<td>"));

    // The user edits the entries as a document and saves them.
    memo()->SelectWholeText();
    // Typing replaces the whole selected text.
    Type(QStringLiteral("<th>"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("<tr>"));
    Press(Qt::CTRL | Qt::Key_S);
    ASSERT_FALSE(docs().IsModified(docs().CurrentIndex()));
    // Saving writes CRLF after each line, and the entries in memory are read again from the saved
    // file.
    EXPECT_EQ(ReadEntries(), QByteArray("<th>\r\n<tr>\r\n"));
    EXPECT_EQ(
        ac().entries.Entries(), (QStringList {QStringLiteral("<th>"), QStringLiteral("<tr>")}))
        << "saving the data file reads the entries again";

    // An edit made outside the program is kept too when an entry is added.
    WriteEntries("<th>\r\n<tr>\r\n<em>\r\n");
    // A new document, so the selection that Add Text takes comes from it and not from the data
    // file.
    Press(Qt::CTRL | Qt::Key_N);
    Select(QStringLiteral("<div>"));
    AddText();
    // The "<em>" written outside the program is kept ahead of the new "<div>".
    EXPECT_EQ(ReadEntries(), QByteArray("<th>\r\n<tr>\r\n<em>\r\n<div>\r\n"));
}

// SetUp skips WriteEntries, so the window starts with no entries file at all.
class CompletionWithoutFile : public Completion
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        memo()->setFocus();
    }
};

TEST_F(CompletionWithoutFile, TheDataFileIsCreatedEmptyAtStartUp)
{
    EXPECT_EQ(ReadEntries(), QByteArray());
    EXPECT_TRUE(ac().entries.Entries().isEmpty());
}

// The file holds Windows-31J bytes; the entries must be decoded before they are compared or
// offered.
class CompletionJapaneseFile : public Completion
{
protected:
    QByteArray InitialEntries() const override
    {
        return EncodeWindows31J(u"<p>こんにちは\r\n<pre>\r\n");
    }
};

TEST_F(CompletionJapaneseFile, ShiftJisEntriesAreOffered)
{
    Type(QStringLiteral("<p"));
    Key(Qt::Key_Shift);
    // "<p" matches both entries; the rests come out as decoded text.
    EXPECT_EQ(Rows(), (QStringList {QStringLiteral(">こんにちは"), QStringLiteral("re>")}));
    Key(Qt::Key_Return);
    EXPECT_EQ(memo()->Text(), QStringLiteral("<p>こんにちは"));
}

} // namespace
