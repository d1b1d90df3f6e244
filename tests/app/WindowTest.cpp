/*
 * Drives a real main window through the fixture. Keys and mouse clicks go through Qt's event
 * delivery, while save questions, save dialogs and error boxes are answered from the fixture's
 * script and recorded. Each test checks what the user would see after an action: the window title,
 * the tab captions, the encoding button, the status line, and the per-document file and encoding
 * lists. Tests that may raise a question set their answers first, because a question with no
 * answer left fails the test and is answered Cancel. The settings file sits in the fixture's
 * temporary folder, so whether it exists shows whether closing wrote settings.
 */
#include "WindowFixture.h"

#include "window/PopupMenuPanel.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentTabBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>

using Window = WindowFixture;

// The file and encoding lists run alongside the tabs, one entry per document; at start each holds
// the single placeholder that a reset document returns to later.
TEST_F(Window, StartsWithOneUntitledDocumentAndWelcomes)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - Welcome To KivoEdit"));
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" "));
    EXPECT_EQ(docs().DocumentFiles, QStringList {QStringLiteral("new and untitled file")});
    EXPECT_EQ(docs().DocumentEncodings, QStringList {QStringLiteral("none")});
    EXPECT_TRUE(memo()->isVisible());
    EXPECT_GE(form->width(), 1288);
    EXPECT_EQ(form->minimumSize(), QSize(560, 500));
    EXPECT_EQ(form->NoEndTagList, (QStringList {"img", "input", "p", "br", "hr", "option"}));
}

// Typing adds a mark to the tab caption and enables the save button.
TEST_F(Window, TypingMarksTheDocumentModified)
{
    EXPECT_FALSE(form->ui().BtnSave->isEnabled());
    Type(QStringLiteral("hello"));
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!  "));
    EXPECT_TRUE(form->ui().BtnSave->isEnabled());
    Type(QStringLiteral("!"));
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!  ")) << "the mark is added once";
}

// The line field reads current/total, with the first line counted as 0: the caret at offset 0 of
// three lines gives 0/3, and after typing and moving down one line it gives 1/3.
TEST_F(Window, StatusTextUnderTheEditor)
{
    memo()->SetText(QStringLiteral("one\ntwo\nthree"));
    memo()->SetSelectionStart(0);
    docs().MemoSayStatus();
    EXPECT_EQ(form->ui().memoStatus->text(),
        QStringLiteral(" 文字コード[ none ]   ファイル名[ new and untitled file ]   行[ 0/3 ]"));
    Type(QStringLiteral("x"));
    QTest::keyClick(memo(), Qt::Key_Down);
    EXPECT_TRUE(form->ui().memoStatus->text().endsWith(QStringLiteral("行[ 1/3 ]")));
}

// Ctrl+Tab steps to the next tab modulo the count, so with three tabs it goes from index 2 to 0
// and then to 1. Ctrl+N appends a tab, makes it current and grows both lists by one.
TEST_F(Window, NewDocumentsAndCtrlTabWrapRound)
{
    Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(docs().CurrentIndex(), 0) << "with one tab Ctrl+Tab stays";

    Press(Qt::CTRL | Qt::Key_N);
    Press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(docs().Count(), 3);
    EXPECT_EQ(docs().CurrentIndex(), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - new and untitled file"));
    EXPECT_EQ(docs().DocumentFiles.size(), 3);
    EXPECT_EQ(docs().DocumentEncodings.size(), 3);

    Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(docs().CurrentIndex(), 0) << "after the last comes the first";
    Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(docs().CurrentIndex(), 1);
    for (int i = 0; i < docs().Count(); ++i)
        EXPECT_EQ(docs().Editor(i)->isVisible(), i == 1) << "only the current editor shows";
}

// Both -1 and Count(), one past the last tab, are rejected. The first call comes while there is
// only one tab; the loop repeats the check with two tabs and index 0 current.
TEST_F(Window, TabChangeOutOfRangeChangesNothing)
{
    docs().TabChange(-1);
    Press(Qt::CTRL | Qt::Key_N);
    docs().TabChange(0);
    const QString title = form->windowTitle();
    for (int bad : {-1, docs().Count()}) {
        docs().TabChange(bad);
        EXPECT_EQ(docs().CurrentIndex(), 0);
        EXPECT_EQ(form->windowTitle(), title);
    }
}

// Encodings are set directly to tell the tabs apart: index 0 SJIS, 1 EUC, 2 JIS.
TEST_F(Window, RemovingTabsMakesTheRightNeighbourCurrent)
{
    // Three documents, each told apart by its encoding.
    Press(Qt::CTRL | Qt::Key_N);
    Press(Qt::CTRL | Qt::Key_N);
    docs().DocumentEncodings
        = {QStringLiteral("SJIS"), QStringLiteral("EUC"), QStringLiteral("JIS")};

    docs().TabChange(1);
    // Closing index 1 of three leaves SJIS and JIS, with index 0 current; the title reports the
    // closed file.
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(docs().Count(), 2);
    EXPECT_EQ(docs().CurrentIndex(), 0)
        << "closing the middle one makes its left neighbour current";
    EXPECT_EQ(
        form->windowTitle(), QStringLiteral(" !KivoEditorPro - closed \"new and untitled file\""));
    // Switching to the JIS tab updates the encoding button and the status line together.
    docs().TabChange(1);
    EXPECT_EQ(form->ui().btnMenuEncoding->caption(), QStringLiteral("JIS"));
    EXPECT_TRUE(form->ui().memoStatus->text().startsWith(QStringLiteral(" 文字コード[ JIS ]")));

    docs().TabChange(0);
    // Closing index 0 of two leaves only the JIS document.
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().CurrentIndex(), 0) << "closing the first makes the new first current";
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("JIS"));

    // The last tab is modified, so Ctrl+Q asks first. With the answer No, the tab goes back to the
    // placeholder file and encoding with empty, unmodified text, while the encoding button shows
    // SJIS rather than the document's placeholder.
    Type(QStringLiteral("text"));
    answers = {QMessageBox::No};
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(
        questions, QStringList {QStringLiteral("Save changes to \"new and untitled file\"?")});
    EXPECT_EQ(docs().Count(), 1) << "the only tab is reset, not removed";
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" "));
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("none"));
    EXPECT_EQ(docs().curFile(), QStringLiteral("new and untitled file"));
    EXPECT_EQ(memo()->Text(), QString());
    EXPECT_FALSE(memo()->Modified());
    EXPECT_EQ(form->ui().btnMenuEncoding->caption(), QStringLiteral("SJIS"));
}

// Four unmodified tabs get the paths /doc0 to /doc3 so that removals can be followed.
// Right-clicking tab 2 while tab 0 is current removes /doc3's left neighbour, /doc2, and tab 0
// stays current.
TEST_F(Window, RightClickClosesATabAndReturnsByIndex)
{
    for (int i = 0; i < 3; ++i)
        Press(Qt::CTRL | Qt::Key_N);
    for (int i = 0; i < 4; ++i)
        docs().DocumentFiles[i] = QStringLiteral("/doc%1").arg(i);
    docs().TabChange(0);
    DocumentTabBar* tc = form->ui().TC;
    QTest::mouseClick(tc, Qt::RightButton, Qt::NoModifier, tc->tabRect(2).center());
    EXPECT_EQ(docs().Count(), 3);
    EXPECT_EQ(docs().DocumentFiles,
        (QStringList {QStringLiteral("/doc0"), QStringLiteral("/doc1"), QStringLiteral("/doc3")}));
    EXPECT_EQ(docs().CurrentIndex(), 0);

    // The closed tab lay left of the remembered one: the tab after the
    // remembered document becomes current.
    docs().TabChange(1);
    // The current index 1 is kept as a number: removing tab 0 shifts the list left, so index 1 now
    // holds /doc3.
    QTest::mouseClick(tc, Qt::RightButton, Qt::NoModifier, tc->tabRect(0).center());
    EXPECT_EQ(
        docs().DocumentFiles, (QStringList {QStringLiteral("/doc1"), QStringLiteral("/doc3")}));
    EXPECT_EQ(docs().curFile(), QStringLiteral("/doc3"));
}

// Pressing the encoding button opens its panel one pixel above and left of the button's top-left
// corner, in window coordinates.
TEST_F(Window, ChoosingAnEncodingMarksTheDocumentModified)
{
    const WindowTree& t = form->ui();
    QTest::mousePress(t.btnMenuEncoding, Qt::LeftButton);
    ASSERT_TRUE(t.pnlMenuEncoding->isVisible());
    EXPECT_EQ(t.pnlMenuEncoding->pos(),
        t.btnMenuEncoding->mapTo(form.get(), QPoint(0, 0)) - QPoint(1, 1));
    // The press goes on over the popup: releasing over an entry runs it.
    const QPoint euc = t.BtnEUC->rect().center();
    QTest::mouseMove(t.BtnEUC, euc);
    EXPECT_TRUE(t.BtnEUC->isDown()) << "the entry under the pointer is highlighted";
    // The release is sent to the button that got the press, at BtnEUC's centre mapped through
    // global coordinates into the button's coordinates, as a drag from the button onto the entry
    // would produce.
    QTest::mouseRelease(t.btnMenuEncoding, Qt::LeftButton, Qt::NoModifier,
        t.btnMenuEncoding->mapFromGlobal(t.BtnEUC->mapToGlobal(euc)));
    // Choosing an entry closes the panel, sets the encoding and the button caption, and marks the
    // document modified just as typing does.
    EXPECT_FALSE(t.pnlMenuEncoding->isVisible());
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("EUC"));
    EXPECT_EQ(t.btnMenuEncoding->caption(), QStringLiteral("EUC"));
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!  "));
    EXPECT_TRUE(t.BtnSave->isEnabled());
}

// Three typed documents with real paths. The script answers No for doc0 and Cancel for doc1, so
// doc2 is never asked. A real path is quoted without quote marks and with a space before the
// question mark, unlike the placeholder name.
TEST_F(Window, ClosingTheWindowAsksPerModifiedDocumentInTabOrder)
{
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            Press(Qt::CTRL | Qt::Key_N);
        Type(QStringLiteral("doc"));
        docs().DocumentFiles[i] = QStringLiteral("/tmp/doc%1").arg(i);
    }
    answers = {QMessageBox::No, QMessageBox::Cancel};
    // Cancel stops the whole close: the window stays and all three stay modified, even doc0, which
    // was answered No.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(questions,
        (QStringList {QStringLiteral("Save changes to /tmp/doc0 ?"),
            QStringLiteral("Save changes to /tmp/doc1 ?")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(docs().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(docs().IsModified(i));
    EXPECT_FALSE(QFile::exists(configDir.settingsFile())) << "a cancelled close writes nothing";
}

TEST_F(Window, ClosingWithNothingModifiedAsksNothing)
{
    // Two unmodified documents close without a question.
    Press(Qt::CTRL | Qt::Key_N);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFile::exists(configDir.settingsFile())) << "closing writes the settings file";
}

// On an untitled document, Yes opens the save dialog once; an empty savePath makes the dialog's
// result empty, so the save fails and close() returns false.
TEST_F(Window, AYesWhoseSaveFailsKeepsTheWindowOpen)
{
    Type(QStringLiteral("unsaved"));
    answers = {QMessageBox::Yes};
    savePath.clear(); // the save dialog is cancelled
    EXPECT_FALSE(form->close());
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(docs().IsModified(0));
}

// An Alt press followed directly by its release runs ActMenu once; a key pressed while Alt is held
// means the following release does not run it.
TEST_F(Window, TheAltKeyAloneRunsTheMenuAction)
{
    int runs = 0;
    QObject::connect(form->Action(QStringLiteral("ActMenu")), &QAction::triggered, [&] { ++runs; });
    memo()->setFocus();
    QTest::keyPress(memo(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(memo(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(runs, 1);
    QTest::keyPress(memo(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(memo(), Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(memo(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(runs, 1) << "Alt with another key is not Alt alone";
}

// SetWordWrap(true) puts the editor out of step with the button, which is up after the click. That
// way Ctrl+W is seen to copy the button's state rather than toggle the editor's own, and a new
// document takes the button's state as well.
TEST_F(Window, CtrlWAppliesTheWordWrapButton)
{
    EXPECT_TRUE(form->ui().BtnWordWrap->isDown()) << "word wrap is on at start";
    EXPECT_TRUE(memo()->WordWrap());
    QTest::mouseClick(form->ui().BtnWordWrap, Qt::LeftButton);
    EXPECT_FALSE(memo()->WordWrap());
    memo()->SetWordWrap(true);
    Press(Qt::CTRL | Qt::Key_W);
    EXPECT_FALSE(memo()->WordWrap()) << "the action applies the button's state";
    Press(Qt::CTRL | Qt::Key_N);
    EXPECT_FALSE(memo()->WordWrap()) << "a new document takes the button's state";
}
