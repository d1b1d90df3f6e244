// Ctrl and Shift tracking and the file clipboard keys, pressed as the user
// does, in the real window.
#include "FilesPanelFixture.h"

#include "app/AppMessageHook.h"

#include <QClipboard>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <iostream>

namespace {

// Fixture for the file clipboard keys: adds a folder "other" beside the test site as a paste
// target and gives the file list the focus.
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
        // The first name becomes the selected row, then every name, the first included, is added
        // to the selection. The list must hold at least one name.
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
    // Ctrl+X only records the sources; the site keeps its three entries until the paste.
    EXPECT_EQ(Entries(site).size(), 3) << "nothing moves before the paste";
    FL()->SetFolder(other);
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Status(), "FILES: Ctrl + V = MOVED");
    EXPECT_EQ(Entries(other), (QStringList {"img", "index.html"}));
    EXPECT_EQ(Entries(site), QStringList {"style.css"});
    EXPECT_GE(Row("index.html"), 0) << "the list shows what arrived";

    // A second paste, in root, must find the moved sources gone. It changes nothing there, yet
    // still reports a move.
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
    // Each question takes the next answer in turn. No keeps the target's index.html, while
    // style.css, which has no clash, is still copied.
    answers = {QMessageBox::No};
    ListKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(), "\"index.html\" already exists in this folder. Replace it?");
    EXPECT_EQ(Status(), "FILES: Ctrl + V = PASTE");
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/index.html")), "theirs");
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/style.css")), "body {}");

    // Both names now exist in other, so this paste asks twice, and both answers replace.
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/index.html")), "<html>");
    EXPECT_EQ(ReadFileBytes(Site("index.html")), "<html>") << "a copy keeps its source";
}

TEST_F(FileClipboardKeys, MovingAnOpenFileTakesItsDocumentAlong)
{
    // The second case moves onto a 4 MB tmpfs, another file system. Without the mount that case is
    // reported and skipped.
    TmpfsMount mount(root + QStringLiteral("/mnt"), "4m");
    struct Case
    {
        const char* name;
        QString folder; // where it is moved
        bool otherVolume;
    };
    const Case cases[] = {
        {"a.html", other, false},
        {"b.html", root + QStringLiteral("/mnt"), true},
    };
    for (const Case& c : cases) {
        if (c.otherVolume && !mount.mounted()) {
            std::cout << "[   NOTE   ] not tried, a move to another file system: " << mount.reason()
                      << std::endl;
            continue;
        }
        const QString name = QString::fromUtf8(c.name);
        WriteFileBytes(Site(c.name), "<p>\n");
        FL()->SetFolder(site);
        FL()->Reload();
        form->commands().AddFile(Site(c.name));
        // Typing makes the document modified, shown by "! " before its name in the caption, so the
        // later save must go to the file's new place.
        Type(QStringLiteral("x"));
        ASSERT_EQ(docs().Caption(docs().CurrentIndex()), QStringLiteral("! ") + name);
        FL()->setFocus();
        Select({c.name});
        ListKey(Qt::Key_X, Qt::ControlModifier);
        FL()->SetFolder(c.folder);
        ListKey(Qt::Key_V, Qt::ControlModifier);
        const QString moved = c.folder + QLatin1Char('/') + name;
        EXPECT_EQ(Status(), "FILES: Ctrl + V = MOVED") << c.name;
        EXPECT_EQ(docs().curFile(), moved) << c.name;
        EXPECT_EQ(docs().Caption(docs().CurrentIndex()), QStringLiteral("! ") + name);
        Press(Qt::CTRL | Qt::Key_S);
        // The saved text starts with the typed "x", which shows the document followed the file to
        // its new path.
        EXPECT_EQ(ReadFileBytes(moved), "x<p>\n") << c.name << ": saved where the file is now";
        EXPECT_FALSE(QFileInfo::exists(Site(c.name))) << c.name << ": not made again";
        EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(FileClipboardKeys, PastingWhatAnotherProgramRemovedFails)
{
    Select({"index.html"});
    ListKey(Qt::Key_C, Qt::ControlModifier);
    // The source is removed after Ctrl+C, so the paste finds it missing and reports the system
    // error with the file's name.
    QFile::remove(Site("index.html"));
    FL()->SetFolder(other);
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Status(), "! failed: No such file or directory (index.html)");
    EXPECT_TRUE(Entries(other).isEmpty());
}

TEST_F(FileClipboardKeys, CopyOrMoveOntoAFullDiskKeepsTheTarget)
{
    const QString full = root + QStringLiteral("/full");
    // The 4 MB tmpfs cannot hold the 6 MB file (6 << 20 bytes), so every copy or move fails on
    // big.bin.
    TmpfsMount mount(full, "4m");
    SKIP_WITHOUT_MOUNT(mount);
    const QByteArray big(6 << 20, 'n');
    WriteFileBytes(Site("big.bin"), big);
    WriteFileBytes(Site("later.txt"), "later");
    FL()->Reload();
    struct Case
    {
        bool move;
        const char* old; // the target's big.bin before, or none
    };
    // Copy and move, each onto an empty target and over an existing big.bin.
    const Case cases[] = {{false, nullptr}, {false, "old"}, {true, nullptr}, {true, "old"}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.move ? "move" : "copy") + (c.old ? " over" : "");
        QFile::remove(full + QStringLiteral("/big.bin"));
        if (c.old)
            WriteFileBytes(full + QStringLiteral("/big.bin"), c.old);
        FL()->SetFolder(site);
        FL()->setFocus();
        Select({"big.bin", "later.txt"});
        ListKey(c.move ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        FL()->SetFolder(full);
        // A Yes is queued only when an old big.bin exists, since only then is there a question to
        // answer.
        answers = {QMessageBox::Yes};
        if (!c.old)
            answers.clear();
        ListKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Status(), "! failed: No space left on device (big.bin)") << what;
        // After the failure the target holds only what it held before. The run also stops, so
        // later.txt is never tried and both sources stay in the site.
        EXPECT_EQ(Entries(full), c.old ? QStringList {"big.bin"} : QStringList {})
            << what << ": no stub, no temporary file, and the run stopped";
        if (c.old) {
            EXPECT_EQ(ReadFileBytes(full + QStringLiteral("/big.bin")), c.old) << what;
        }
        EXPECT_EQ(ReadFileBytes(Site("big.bin")), big) << what;
        EXPECT_TRUE(QFileInfo::exists(Site("later.txt"))) << what;
    }
}

TEST_F(FileClipboardKeys, TheProgressWindowCountsBytesAndCancelLeavesNoPartialCopy)
{
    WriteFileBytes(Site("big.bin"), QByteArray(3 << 20, 'b'));
    WriteFileBytes(other + QStringLiteral("/big.bin"), "old");
    FL()->Reload();
    // ProgressDelayMs 0 makes the progress dialog appear at once.
    panel().ProgressDelayMs = 0; // at once, rather than after half a second
    Select({"big.bin"});
    ListKey(Qt::Key_C, Qt::ControlModifier);
    FL()->SetFolder(other);
    int maximum = -1;
    QString label;
    bool busyBefore = false;
    // The replace question for the existing big.bin comes while the dialog is up. The hook records
    // the dialog's range and label, presses its Cancel button, and then answers Yes.
    form->commands().prompts.Confirm = [&](const QString&, QMessageBox::StandardButtons) {
        auto* dialog = form->findChild<QProgressDialog*>();
        if (!dialog)
            return QMessageBox::Cancel;
        maximum = dialog->maximum();
        label = dialog->labelText();
        // Cancel while the one large file is about to be copied.
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        return QMessageBox::Yes;
    };
    // The single shot fires once the event loop runs during the paste, and it records whether the
    // busy cursor is set at that point.
    QTimer::singleShot(0, [&] { busyBefore = QApplication::overrideCursor() != nullptr; });
    ListKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(busyBefore) << "the busy pointer shows while the copy runs";
    // 3 << 20 bytes counted in kilobytes is 3 * 1024 = 3072.
    EXPECT_EQ(maximum, 3 * 1024) << "the bar counts kilobytes";
    EXPECT_TRUE(label.contains(QStringLiteral("of 3.0 MB"))) << label.toStdString();
    EXPECT_EQ(Status(), "! cancelled");
    EXPECT_EQ(Entries(other), QStringList {"big.bin"});
    // After the cancel, the old target file is unchanged and no partial copy is left beside it.
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/big.bin")), "old");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(FL()->hasFocus()) << "the keyboard goes back to the list";
}

TEST_F(FileClipboardKeys, AFolderCannotGoIntoItself)
{
    Select({"img"});
    ListKey(Qt::Key_C, Qt::ControlModifier);
    // Pasting img into img itself is refused, and nothing is created inside it.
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
    // Once Shift is released, a plain Ctrl+C in the list collects the selected file, and CtrlHeld
    // is clear afterwards.
    ListKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(panel().CollectedFiles, QStringList {Site("index.html")});
    EXPECT_FALSE(form->CtrlHeld);
}

TEST_F(FileClipboardKeys, CtrlASelectsTheFoldersContents)
{
    FL()->SelectRow(0);
    ListKey(Qt::Key_A, Qt::ControlModifier);
    // The selection holds row 0 plus the site's three entries. UpdateFFiles then turns them into
    // the collected paths.
    EXPECT_EQ(FL()->SelectedRows().size(), 1 + 3) << "row 0 and everything after the folder";
    panel().UpdateFFiles();
    EXPECT_EQ(
        panel().CollectedFiles, (QStringList {Site("img"), Site("index.html"), Site("style.css")}));
}

TEST_F(FileClipboardKeys, ALeftReleaseClosesTheCompletionList)
{
    bool showing = true;
    int hidden = 0;
    // The completion hooks are replaced with a flag and a counter, so the test can see whether a
    // click hid the list.
    form->hook().CompletionShowing = [&] { return showing; };
    form->hook().CompletionHide = [&] {
        ++hidden;
        showing = false;
    };
    QTest::mouseClick(memo()->viewport(), Qt::RightButton);
    EXPECT_EQ(hidden, 0);
    // Only a left-button click hides the list. A right click does not, and a left click once the
    // list is gone calls no hide.
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    EXPECT_EQ(hidden, 1);
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    EXPECT_EQ(hidden, 1) << "only while it shows";
}
