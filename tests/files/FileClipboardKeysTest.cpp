// Ctrl and Shift tracking and the file clipboard keys, pressed as the user
// does, in the real window.
#include "FilesPanelFixture.h"

#include "app/AppMessageHook.h"

#include <QClipboard>

namespace {

class FileClipboardKeys : public FilesPanelFixture
{
protected:
    void SetUp() override
    {
        FilesPanelFixture::SetUp();
        other = root + QStringLiteral("/other");
        MakeFolder(other);
        FL()->setFocus();
    }
    void Select(std::initializer_list<const char*> names)
    {
        FL()->SelectRow(Row(*names.begin()));
        for (const char* name : names)
            FL()->SetRowSelected(Row(name), true);
    }
    QString other;
};

} // namespace

TEST_F(FileClipboardKeys, CutThenPasteTwiceMovesOnce)
{
    Select({"img", "index.html"});
    ListKey(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Status(), "FILES: Ctrl + X = MOVE");
    EXPECT_EQ(Entries(site).size(), 3) << "nothing moves before the paste";
    FL()->SetFolder(other);
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Status(), "FILES: Ctrl + V = MOVED");
    EXPECT_EQ(Entries(other), (QStringList {"img", "index.html"}));
    EXPECT_EQ(Entries(site), QStringList {"style.css"});
    EXPECT_GE(Row("index.html"), 0) << "the list shows what arrived";

    FL()->SetFolder(root);
    SayStatus(form.get(), QStringLiteral("before"));
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Status(), "FILES: Ctrl + V = MOVED") << "still a move";
    EXPECT_EQ(Entries(root), (QStringList {"other", "site"}))
        << "the second paste finds no sources";
}

TEST_F(FileClipboardKeys, CopyOntoAnExistingNameAsks)
{
    WriteFileBytes(other + QStringLiteral("/index.html"), "theirs");
    Select({"index.html", "style.css"});
    ListKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Status(), "FILES: Ctrl + C = COPY");
    FL()->SetFolder(other);
    answers = {QMessageBox::No};
    ListKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(), "\"index.html\" already exists in this folder. Replace it?");
    EXPECT_EQ(Status(), "FILES: Ctrl + V = PASTE");
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/index.html")), "theirs");
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/style.css")), "body {}");

    answers = {QMessageBox::Yes, QMessageBox::Yes};
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/index.html")), "<html>");
    EXPECT_EQ(ReadFileBytes(Site("index.html")), "<html>") << "a copy keeps its source";
}

TEST_F(FileClipboardKeys, AFolderCannotGoIntoItself)
{
    Select({"img"});
    ListKey(Qt::Key_C, Qt::ControlModifier);
    FL()->SetFolder(Site("img"));
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Status(), "! failed: a folder cannot go into itself");
    EXPECT_TRUE(Entries(Site("img")).isEmpty());
}

TEST_F(FileClipboardKeys, OnlyThePlainKeysInTheListAreTaken)
{
    Select({"index.html"});
    // Ctrl+Shift+C is not a file key.
    QTest::keyPress(FL(), Qt::Key_Control);
    EXPECT_EQ(Status(), "Ctrl");
    QTest::keyPress(FL(), Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(Status(), "Shift + Ctrl");
    QTest::sendKeyEvent(QTest::Click, FL(), Qt::Key_C, QStringLiteral("C"),
        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(panel().CollectedFiles.isEmpty());
    QTest::keyRelease(FL(), Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_FALSE(form->CtrlHeld);

    // In an editor, Ctrl+C copies text.
    Type(QStringLiteral("words"));
    memo()->SelectWholeText();
    QApplication::clipboard()->clear();
    QTest::keyClick(memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "words");
    EXPECT_TRUE(panel().CollectedFiles.isEmpty());

    // Shift alone says nothing but holds the keys back until released.
    FL()->setFocus();
    SayStatus(form.get(), QStringLiteral("before"));
    QTest::keyPress(FL(), Qt::Key_Shift);
    EXPECT_EQ(Status(), "before");
    EXPECT_TRUE(form->ShiftHeld);
    QTest::keyRelease(FL(), Qt::Key_Shift);
    EXPECT_FALSE(form->ShiftHeld);
    ListKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(panel().CollectedFiles, QStringList {Site("index.html")});
    EXPECT_FALSE(form->CtrlHeld);
}

TEST_F(FileClipboardKeys, CtrlASelectsTheFoldersContents)
{
    FL()->SelectRow(0);
    ListKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(FL()->SelectedRows().size(), 1 + 3) << "row 0 and everything after the folder";
    panel().UpdateFFiles();
    EXPECT_EQ(
        panel().CollectedFiles, (QStringList {Site("img"), Site("index.html"), Site("style.css")}));
}

TEST_F(FileClipboardKeys, ALeftReleaseClosesTheCompletionList)
{
    bool showing = true;
    int hidden = 0;
    form->hook().CompletionShowing = [&] { return showing; };
    form->hook().CompletionHide = [&] {
        ++hidden;
        showing = false;
    };
    QTest::mouseClick(memo()->viewport(), Qt::RightButton);
    EXPECT_EQ(hidden, 0);
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    EXPECT_EQ(hidden, 1);
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    EXPECT_EQ(hidden, 1) << "only while it shows";
}
