// The Files panel in the real window: showing it, opening files, naming
// and renaming in place, deleting, the strip and the status texts.
#include "FilesPanelFixture.h"

#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "documents/PathNames.h"
#include "files/FileTexts.h"
#include "files/TKivoFilterComboBox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FilesPanelTest = FilesPanelFixture;

} // namespace

TEST_F(FilesPanelTest, CtrlOShowsTheListFocusedAndTheStrip)
{
    // Ctrl+O must leave the keyboard on the list, and the status must tell which key shows the
    // panel.
    EXPECT_TRUE(FL()->hasFocus());
    EXPECT_EQ(Status(), "Ctrl + O = OPEN");
    struct Case
    {
        TKivoMenuButton* button;
        const char* caption;
        const char* hint;
        int x;
        int width;
        bool down;
    };
    // Each button starts one pixel past the end of the one before it. The select button covers
    // 0..58, so the home button starts at 60; 60+69 puts the new-folder button at 130, and 130+99
    // puts the next at 230. Only select mode starts down.
    const Case cases[] = {
        {panel().BtnFLSelect, "選択", "Select Mode", 0, 59, true},
        {panel().BtnHome, "ホーム", "Jump to location of currently open file", 60, 69, false},
        {panel().BtnMkDir, "新規フォルダ", "Create New Folder", 130, 99, false},
        {panel().BtnMkFile, "新規ファイル", "Create New File", 230, 99, false},
        {panel().BtnRename, "名前変更", "Rename File/Folder", 330, 79, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.button->hint(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.button->geometry(), QRect(c.x, 0, c.width, 20)) << c.hint;
        EXPECT_EQ(c.button->isDown(), c.down) << c.hint;
    }
    // The list sits just below the 20-pixel-high strip.
    EXPECT_EQ(FL()->geometry().topLeft(), QPoint(1, 24));
    EXPECT_FALSE(panel().FilterBox->isVisible());
    Press(Qt::CTRL | Qt::Key_O);
    EXPECT_FALSE(form->ui().pnlFL->isVisible()) << "a second Ctrl+O hides the panel";
}

TEST_F(FilesPanelTest, FilesOpenAsEachSelectModeSays)
{
    const QString index = Site("index.html");
    struct Case
    {
        bool selectMode;
        const char* action;
        bool opens;
    };
    const Case cases[] = {
        {true, "click", false},
        {true, "enter", false},
        {true, "double click", true},
        {false, "click", true},
        {false, "enter", true},
        {false, "space", true},
    };
    for (const Case& c : cases) {
        // Closing everything resets the current file to untitled, so a file opened by an earlier
        // case cannot make a later case look as if it opened.
        form->commands().MCloseAllClick();
        ASSERT_EQ(docs().curFile(), kUntitledFile);
        SetSelectMode(c.selectMode);
        FL()->setFocus();
        const std::string what = std::string(c.action) + (c.selectMode ? " in select mode" : "");
        const int row = Row("index.html");
        if (QLatin1String(c.action) == QLatin1String("click")) {
            ClickRow(row);
        } else if (QLatin1String(c.action) == QLatin1String("double click")) {
            DoubleClickRow(row);
        } else {
            // The key cases select the row without a click, because outside select mode a click
            // alone would already open the file.
            FL()->SelectRow(row);
            ListKey(
                QLatin1String(c.action) == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        EXPECT_EQ(docs().curFile() == index, c.opens) << what;
        // Opening a file must never move the list to another folder.
        EXPECT_EQ(FL()->Folder(), site) << what;
    }
}

TEST_F(FilesPanelTest, NamingANewFolder)
{
    Click(panel().BtnMkDir);
    // Clicking the new-folder button creates an entry named "   _" in the folder at once, selects
    // it and opens an empty, focused name box.
    ASSERT_TRUE(NameBox()->isVisible());
    EXPECT_TRUE(NameBox()->hasFocus());
    EXPECT_TRUE(NameBox()->text().isEmpty());
    EXPECT_TRUE(QFileInfo(Site("   _")).isDir()) << "the stand-in shows while naming";
    EXPECT_EQ(FL()->RowText(FL()->SelectedRow()), "   _");
    TypeName(QStringLiteral("img2"));
    NameKey(Qt::Key_Return);
    // Enter renames that entry to the typed name. The status says "made file" for folders as well.
    EXPECT_TRUE(QFileInfo(Site("img2")).isDir());
    EXPECT_EQ(Entries(site), (QStringList {"img", "img2", "index.html", "style.css"}));
    EXPECT_EQ(FL()->RowText(FL()->SelectedRow()), "img2");
    EXPECT_TRUE(FL()->IsRowSelected(FL()->SelectedRow()));
    EXPECT_EQ(Status(), "made file");
    EXPECT_FALSE(NameBox()->isVisible());
    // The button springs back up once the naming ends.
    EXPECT_FALSE(panel().BtnMkDir->isDown());
}

TEST_F(FilesPanelTest, NamingANewFileOpensIt)
{
    Click(panel().BtnMkFile);
    // For a new file the temporary entry is a file. Enter renames it to the typed name, leaves it
    // empty and opens it as the current document.
    EXPECT_TRUE(QFileInfo(Site("   _")).isFile());
    TypeName(QStringLiteral("a.html"));
    NameKey(Qt::Key_Return);
    EXPECT_EQ(ReadFileBytes(Site("a.html")), QByteArray());
    EXPECT_TRUE(QFileInfo(Site("a.html")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Site("   _")));
    EXPECT_EQ(docs().curFile(), Site("a.html"));
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), "a.html");
    EXPECT_EQ(Status(), "made file");
}

TEST_F(FilesPanelTest, NamesThatCannotBeMadeChangeNothing)
{
    struct Case
    {
        TKivoMenuButton* button;
        const char* name;
        const char* status;
    };
    // "IMG" and "INDEX.HTML" clash with "img" and "index.html" even though the letters differ in
    // case. Names that are empty, or that reach outside the folder, are refused as not a name.
    const Case cases[] = {
        {panel().BtnMkDir, "IMG", "! exists"}, // letter case ignored
        {panel().BtnMkFile, "INDEX.HTML", "! exists"},
        {panel().BtnMkDir, "../outside", "! failed: not a name"},
        {panel().BtnMkFile, "", "! failed: not a name"},
    };
    const QStringList before = Entries(site);
    for (const Case& c : cases) {
        Click(c.button);
        TypeName(QString::fromUtf8(c.name));
        NameKey(Qt::Key_Return);
        EXPECT_EQ(Status(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(Entries(site), before) << c.name << ": nothing made, the stand-in gone";
        // The root check catches "../outside" if it were made beside site instead of inside it.
        EXPECT_EQ(Entries(root), QStringList {"site"}) << c.name;
    }
}

TEST_F(FilesPanelTest, WhatANamingSaysStaysWhenEnterIsReleased)
{
    struct Case
    {
        TKivoMenuButton* button;
        const char* name;
        const char* status;
    };
    // The failing cases and the successful one all keep their message after the key is released.
    const Case cases[] = {
        {panel().BtnMkDir, "IMG", "! exists"},
        {panel().BtnMkFile, "", "! failed: not a name"},
        {panel().BtnMkDir, "new", "made file"},
    };
    for (const Case& c : cases) {
        Click(c.button);
        TypeName(QString::fromUtf8(c.name));
        // The release reaches whatever has the keyboard once the box is gone.
        QTest::keyPress(NameBox(), Qt::Key_Return);
        // The press ends the naming and hides the box, so the release goes to whichever widget
        // took the focus. The release must not overwrite the naming's result.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Status(), QString::fromUtf8(c.status)) << c.name;
    }
    // The next key tells the row again.
    ListKey(Qt::Key_Up);
    // A later key on the list reports the selected row again.
    EXPECT_TRUE(Status().startsWith(QStringLiteral(" FILE: "))) << Status().toStdString();
}

TEST_F(FilesPanelTest, OnlyTheFoldersOwnEntriesAreInTheWay)
{
    // The rows leading to the folder are not its entries.
    for (const QString& name : {ExtractName(site), ExtractName(root)}) {
        Click(panel().BtnMkDir);
        TypeName(name);
        NameKey(Qt::Key_Return);
        EXPECT_EQ(Status(), "made file") << name.toStdString();
        EXPECT_TRUE(QFileInfo(site + QLatin1Char('/') + name).isDir()) << name.toStdString();
    }
}

TEST_F(FilesPanelTest, ANameThatIsNotUtf8IsToldNotMissing)
{
    // "日本" in Shift_JIS, as a Windows archive leaves it.
    const QByteArray raw = QFile::encodeName(site) + "/\x93\xfa\x96\x7b.txt";
    // The raw byte path goes straight to the system call, because a QString built from it could
    // not name the file. O_EXCL makes the call fail rather than reuse an existing file.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    FL()->Reload();
    int row = -1;
    // Rows up to and including the current-folder row are path rows, so the search starts below
    // them.
    for (int i = FL()->CurrentFolderRow() + 1; i < FL()->RowCount(); ++i) {
        if (FL()->RowText(i).endsWith(QLatin1String(".txt")))
            row = i;
    }
    ASSERT_GE(row, 0) << "the file is listed";
    SetSelectMode(false);
    FL()->setFocus();
    FL()->SelectRow(row);
    // Only the press is sent, so no release on the list can replace the status checked below.
    QTest::keyPress(FL(), Qt::Key_Return);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("! name is not valid UTF-8")))
        << Status().toStdString();
    // The name cannot be turned into a path, so the file is not opened and the document stays
    // untitled.
    EXPECT_EQ(docs().curFile(), kUntitledFile);
    ::unlink(raw.constData()); // the temporary folder cannot remove it by a QString name
}

TEST_F(FilesPanelTest, CreatingNeverTruncatesAFileTheListDoesNotShowYet)
{
    Click(panel().BtnMkFile);
    // The file appears on disk after the naming began, so the list read earlier does not show it.
    WriteFileBytes(Site("late.txt"), "made by someone else"); // after the list was read
    TypeName(QStringLiteral("late.txt"));
    NameKey(Qt::Key_Return);
    // The list is read again when the naming ends, so the clash is found and the other program's
    // file keeps its bytes.
    EXPECT_EQ(Status(), "! exists") << "the list is read again when the naming ends";
    EXPECT_EQ(ReadFileBytes(Site("late.txt")), "made by someone else");

    // Made while the list is out of date: the file is still not touched.
    WriteFileBytes(Site("later.txt"), "also theirs");
    // Setting the mode and calling MkLocal directly skips the end-of-naming path. The creation
    // step itself must still refuse a path that exists: it reports "! failed", keeps the contents
    // and opens nothing.
    panel().NameEditMode = FilesPanel::MakeFileMode;
    EXPECT_FALSE(panel().MkLocal(QStringLiteral("later.txt")));
    EXPECT_EQ(Status(), "! failed");
    EXPECT_EQ(ReadFileBytes(Site("later.txt")), "also theirs");
    EXPECT_EQ(docs().curFile(), kUntitledFile);
}

TEST_F(FilesPanelTest, EndingANamingWithoutAName)
{
    const int c = FL()->CurrentFolderRow();
    struct Case
    {
        const char* how;
        TKivoMenuButton* start;
        std::function<void()> end;
        // With c as the current-folder row, a folder naming leaves the selection on c and a file
        // naming leaves it on c + 1.
        int rowAfter; // the row selected afterwards, from the current-folder row
    };
    const Case cases[] = {
        {"Esc on a folder", panel().BtnMkDir, [this] { NameKey(Qt::Key_Escape); }, 0},
        {"Esc on a file", panel().BtnMkFile, [this] { NameKey(Qt::Key_Escape); }, 1},
        {"F2", panel().BtnMkDir, [this] { NameKey(Qt::Key_F2); }, 0},
        {"a second click", panel().BtnMkDir, [this] { Click(panel().BtnMkDir); }, 0},
        {"the other button", panel().BtnMkDir, [this] { Click(panel().BtnMkFile); }, 0},
        {"the right button", panel().BtnMkDir,
            [this] { QTest::mouseClick(NameBox(), Qt::RightButton); }, 0},
        {"a click on the list", panel().BtnMkFile, [this] { ClickRow(0, Qt::RightButton); }, 1},
        {"typing into the document", panel().BtnMkDir, [this] { Type(QStringLiteral("x")); }, 0},
    };
    const QStringList before = Entries(site);
    for (const Case& k : cases) {
        Click(k.start);
        ASSERT_TRUE(NameBox()->isVisible()) << k.how;
        k.end();
        EXPECT_FALSE(NameBox()->isVisible()) << k.how;
        EXPECT_EQ(Entries(site), before) << k.how;
        EXPECT_FALSE(panel().BtnMkDir->isDown()) << k.how;
        EXPECT_FALSE(panel().BtnMkFile->isDown()) << k.how;
        // Every way of ending must remove the temporary entry, release both buttons and restore
        // the selection.
        EXPECT_EQ(FL()->SelectedRow(), c + k.rowAfter) << k.how;
    }
}

TEST_F(FilesPanelTest, TheStandInNeverCostsAUsersEntry)
{
    struct Case
    {
        const char* what;
        TKivoMenuButton* button;
        std::function<void()> own; // the user's entry called "   _"
        std::function<void()> check;
    };
    const QString name = Site("   _");
    // An empty file or an empty folder of that name looks exactly like a freshly made temporary
    // entry. Cancelling must still leave the user's entry where it is.
    const Case cases[] = {
        {"a file of that name", panel().BtnMkDir, [&] { WriteFileBytes(name, "mine"); },
            [&] { EXPECT_EQ(ReadFileBytes(name), "mine"); }},
        {"an empty file of that name", panel().BtnMkFile, [&] { WriteFileBytes(name, ""); },
            [&] { EXPECT_TRUE(QFileInfo(name).isFile()); }},
        {"an empty folder of that name", panel().BtnMkDir, [&] { MakeFolder(name); },
            [&] { EXPECT_TRUE(QFileInfo(name).isDir()); }},
        // The stand-in was made, then the user put something into it.
        {"something put into the stand-in", panel().BtnMkDir, [] {},
            [&] { EXPECT_EQ(ReadFileBytes(name + QStringLiteral("/kept.txt")), "kept"); }},
    };
    for (const Case& c : cases) {
        c.own();
        FL()->Reload();
        Click(c.button);
        ASSERT_TRUE(NameBox()->isVisible()) << c.what;
        // Only the fourth case writes into the freshly made empty folder, and it does so while the
        // naming is still open. Escape must then keep the folder because it is no longer empty.
        if (QFileInfo(name).isDir() && Entries(name).isEmpty()
            && QLatin1String(c.what).startsWith(QLatin1String("something")))
            WriteFileBytes(name + QStringLiteral("/kept.txt"), "kept");
        NameKey(Qt::Key_Escape);
        c.check();
        // Whatever is left is removed, so the next case starts without an entry of that name.
        QFileInfo(name).isDir() ? (void)QDir(name).removeRecursively() : (void)QFile::remove(name);
    }
}

TEST_F(FilesPanelTest, RenamingAnOpenFileTakesItsDocumentAlong)
{
    form->commands().AddFile(Site("index.html"));
    Type(QStringLiteral("x"));
    // Typing marks the document as changed, which the caption shows with the "! " prefix.
    ASSERT_EQ(docs().Caption(docs().CurrentIndex()), "! index.html");
    FL()->setFocus();
    FL()->SelectRow(Row("index.html"));
    Click(panel().BtnRename);
    ASSERT_TRUE(NameBox()->isVisible());
    EXPECT_EQ(NameBox()->text(), "index.html");
    // Only the base name is preselected, so typing "top" replaces "index" and keeps ".html".
    EXPECT_EQ(NameBox()->selectedText(), "index");
    TypeName(QStringLiteral("top"));
    EXPECT_EQ(NameBox()->text(), "top.html");
    NameKey(Qt::Key_Return);
    EXPECT_FALSE(QFileInfo::exists(Site("index.html")));
    EXPECT_EQ(ReadFileBytes(Site("top.html")), "<html>");
    EXPECT_EQ(docs().curFile(), Site("top.html"));
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), "! top.html");
    // The document follows the file to its new name and keeps its unsaved text and its changed
    // mark.
    EXPECT_EQ(memo()->Text(), "x<html>");
    EXPECT_EQ(FL()->RowText(FL()->SelectedRow()), "top.html");
    EXPECT_EQ(Status(), "made file");

    // F2 in the list starts a rename too; a folder keeps its whole name
    // selected, and a rename onto an existing name is refused.
    FL()->setFocus();
    FL()->SelectRow(Row("img"));
    ListKey(Qt::Key_F2);
    ASSERT_TRUE(NameBox()->isVisible());
    EXPECT_EQ(NameBox()->selectedText(), "img");
    // "STYLE.CSS" clashes with "style.css" regardless of case, so the folder keeps its name.
    TypeName(QStringLiteral("STYLE.CSS"));
    NameKey(Qt::Key_Return);
    EXPECT_EQ(Status(), "! exists");
    EXPECT_TRUE(QFileInfo(Site("img")).isDir());
}

TEST_F(FilesPanelTest, DeletingAnOpenFileAsksOnce)
{
    // TemporaryDataHome puts the data home, and with it the trash read back below, under the
    // temporary folder.
    TemporaryDataHome home(root + QStringLiteral("/data"));
    form->commands().AddFile(Site("index.html"));
    form->commands().AddFile(Site("style.css"));
    Type(QStringLiteral("changed"));
    FL()->setFocus();
    FL()->SelectRow(Row("index.html"));
    // SelectRow makes one row the selection and SetRowSelected adds the second row to it.
    FL()->SetRowSelected(Row("style.css"), true);
    const QString before = form->windowTitle();

    answers = {QMessageBox::No};
    ListKey(Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(
        "You are about to delete one or more open files. Delete anyway?"));
    // style.css is the document opened last and the one that was typed into, so only its name is
    // listed as unsaved.
    EXPECT_TRUE(questions.first().contains("style.css")) << "it names the unsaved one";
    EXPECT_FALSE(questions.first().contains("index.html"));
    EXPECT_TRUE(QFileInfo::exists(Site("index.html")));
    EXPECT_EQ(docs().Count(), 2);
    // After a No, no file is deleted and neither document is closed.
    EXPECT_NE(Status(), "! deleted");

    FL()->SelectRow(Row("index.html"));
    FL()->SetRowSelected(Row("style.css"), true);
    answers = {QMessageBox::Yes};
    ListKey(Qt::Key_Delete);
    // Each delete attempt asks exactly one question, so two attempts give two.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(Entries(site), QStringList {"img"});
    EXPECT_EQ(ReadFileBytes(home.trashFiles() + QStringLiteral("/index.html")), "<html>");
    // The trashed copy holds the bytes on disk, which shows the document was closed without
    // writing its edits first.
    EXPECT_EQ(ReadFileBytes(home.trashFiles() + QStringLiteral("/style.css")), "body {}")
        << "closed without saving";
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().curFile(), kUntitledFile);
    EXPECT_EQ(Status(), "! deleted");
}

TEST_F(FilesPanelTest, ANoToDeletingPermanentlyKeepsTheOpenDocument)
{
    TemporaryDataHome home(root + QStringLiteral("/data"));
    // Something that is not a folder where the trash should be: it refuses.
    WriteFileBytes(root + QStringLiteral("/data/Trash"), "in the way");
    form->commands().AddFile(Site("index.html"));
    Type(QStringLiteral("edit "));
    ASSERT_EQ(docs().Caption(docs().CurrentIndex()), "! index.html");
    FL()->setFocus();
    FL()->SelectRow(Row("index.html"));

    // The first Yes accepts losing the unsaved changes. The No then refuses a permanent delete, so
    // the file and the edited document must both survive.
    answers = {QMessageBox::Yes, QMessageBox::No};
    ListKey(Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains("Unsaved changes will be lost in: index.html"));
    EXPECT_EQ(questions[1], "The trash cannot take these files. Delete them permanently?");
    EXPECT_EQ(ReadFileBytes(Site("index.html")), "<html>");
    EXPECT_EQ(docs().curFile(), Site("index.html")) << "the document stays open";
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), "! index.html");
    EXPECT_EQ(memo()->Text(), "edit <html>");
    EXPECT_NE(Status(), "! deleted");

    // With Yes to both questions the file is deleted for good, and its document is closed.
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    FL()->setFocus();
    FL()->SelectRow(Row("index.html"));
    ListKey(Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(Site("index.html")));
    EXPECT_EQ(docs().curFile(), kUntitledFile) << "closed once its file is gone";
    EXPECT_EQ(Status(), "! deleted");
}

TEST_F(FilesPanelTest, TheRowsAboveTheFolderAreNeverItems)
{
    TemporaryDataHome home(root + QStringLiteral("/data"));
    FL()->setFocus();
    // From the root row down to a file: a selection through the path rows.
    FL()->SelectRow(0);
    // A shift-click from the root row selects the whole run of rows, path rows and the
    // current-folder row included.
    ClickRow(Row("index.html"), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(FL()->IsRowSelected(FL()->CurrentFolderRow()));
    panel().UpdateFFiles();
    // Only the folder's own entries are collected, the folder first and then the file, as the list
    // sorts them.
    EXPECT_EQ(panel().CollectedFiles, (QStringList {Site("img"), Site("index.html")}));
    ListKey(Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo(site).isDir());
    // The delete removes "img" and "index.html" but never "site" itself or the folders above it.
    EXPECT_EQ(Entries(site), QStringList {"style.css"});
}

TEST_F(FilesPanelTest, StatusTextsOfTheRowUnderThePointer)
{
    // 1500 bytes are shown as 1KB, because the size in KB is truncated: 1500 / 1024 = 1.
    WriteFileBytes(Site("a.txt"), QByteArray(1500, 'a'));
    const QDateTime when(QDate(2024, 1, 2), QTime(9, 5), Qt::UTC);
    {
        QFile f(Site("a.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    FL()->Reload();
    const int c = FL()->CurrentFolderRow();
    struct Case
    {
        int row;
        QString status;
    };
    const Case cases[] = {
        {Row("a.txt"), QStringLiteral(" FILE: 24/01/02 09:05   1KB   a.txt")},
        {Row("img"),
            QStringLiteral(" FILE: ") + FormatFileTime(QFileInfo(Site("img")).lastModified())
                + QStringLiteral("   0KB   img")},
        {c, QStringLiteral(" current directory: left click to move up one directory")},
        {c - 1, QStringLiteral(" move up to \"") + ExtractName(root) + QLatin1Char('"')},
    };
    for (const Case& k : cases) {
        FL()->SelectRow(k.row);
        HoverRow(k.row);
        EXPECT_EQ(Status(), k.status);
    }
    // Keys tell it too, when they are released.
    FL()->SelectRow(Row("a.txt"));
    // Folders are listed before files, so Up from "a.txt" lands on "img". The status is updated
    // when the key is released.
    ListKey(Qt::Key_Up);
    EXPECT_EQ(FL()->RowText(FL()->SelectedRow()), "img");
    EXPECT_TRUE(Status().endsWith("0KB   img"));

    FL()->SetFolder(QStringLiteral("/"));
    // Going up from "/" reaches the level where rows name drives, and those rows report " open "
    // followed by their text.
    FL()->GoUp();
    FL()->SelectRow(0);
    HoverRow(0);
    EXPECT_EQ(Status(), QStringLiteral(" open ") + FL()->RowText(0));
}

TEST_F(FilesPanelTest, ColumnWidthChecks)
{
    struct Case
    {
        const char* typed;
        const char* status;
        const char* box;
    };
    const Case cases[] = {
        {"50", "! min is 90", "90"},
        {"400", "! max is 300", "300"},
        {"150", "! width set", "150"},
        {"abc", "! not a number", "abc"},
    };
    for (const Case& c : cases) {
        panel().EdtColwidth->setText(QLatin1String(c.typed));
        panel().EdtColwidthExit();
        EXPECT_EQ(Status(), QLatin1String(c.status)) << c.typed;
        EXPECT_EQ(panel().EdtColwidth->text(), QLatin1String(c.box)) << c.typed;
    }
    // The last valid width, 150, decides how many columns fit: the editor width divided by 150,
    // rounded down.
    EXPECT_EQ(FL()->Columns(), memo()->width() / 150);
}

TEST_F(FilesPanelTest, HomeGoesToTheCurrentDocumentsFolder)
{
    MakeFolder(Site("img/sub"));
    WriteFileBytes(Site("img/sub/Page.html"), "p");
    form->commands().AddFile(Site("img/sub/Page.html"));
    FL()->SetFolder(root);
    // Home goes to the folder of the current document and selects its file there.
    Click(panel().BtnHome);
    EXPECT_EQ(FL()->Folder(), Site("img/sub"));
    EXPECT_EQ(FL()->RowText(FL()->SelectedRow()), "Page.html");
    EXPECT_TRUE(FL()->IsRowSelected(FL()->SelectedRow()));

    form->commands().MNewClick();
    FL()->SetFolder(root);
    Click(panel().BtnHome);
    // With an untitled document Home has no folder to go to, so the list stays where it is.
    EXPECT_EQ(FL()->Folder(), root) << "an untitled document leaves the folder";
}

TEST_F(FilesPanelTest, BackspaceGoesUpAndTheFolderIsKeptForTheNextRun)
{
    FL()->SetFolder(Site("img"));
    FL()->setFocus();
    ListKey(Qt::Key_Backspace);
    EXPECT_EQ(FL()->Folder(), site);
    form->close();
    const QStringList lines
        = QString::fromUtf8(ReadFileBytes(configDir.settingsFile())).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("CurDir=") + site));
    auto next = std::make_unique<TForm1>();
    // A newly built window reads CurDir back and starts in the same folder.
    EXPECT_EQ(next->files().FL->Folder(), site);
}

TEST_F(FilesPanelTest, ClosingTheWindowEndsANaming)
{
    Click(panel().BtnMkDir);
    ASSERT_TRUE(QFileInfo::exists(Site("   _")));
    form->close();
    // Closing the window ends the naming and removes its temporary entry.
    EXPECT_FALSE(QFileInfo::exists(Site("   _")));
}

TEST_F(FilesPanelTest, ADoubleClickHandsProgramsToTheDesktop)
{
    WriteFileBytes(Site("setup.EXE"), "MZ");
    FL()->Reload();
    QStringList handed;
    // Execute is replaced so the test records the path instead of starting a program.
    panel().Execute = [&](const QString& path) { handed << path; };
    DoubleClickRow(Row("setup.EXE"));
    EXPECT_EQ(handed, QStringList {Site("setup.EXE")});
    EXPECT_EQ(docs().curFile(), kUntitledFile) << "a program never opens as a document";
}
