// The folder list on its own: rows of real folders, moving through them
// with real clicks and keys.
#include "FileTestHelpers.h"
#include "files/TKivoFileListBox.h"
#include "files/TKivoFilterComboBox.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FileList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = QFileInfo(dir.path()).canonicalFilePath();
        MakeFolder(root + QStringLiteral("/web/site/img"));
        MakeFolder(root + QStringLiteral("/web/site/.cache"));
        MakeFolder(root + QStringLiteral("/web/site/css"));
        WriteFileBytes(root + QStringLiteral("/web/site/index.html"), "<html>");
        WriteFileBytes(root + QStringLiteral("/web/site/.htaccess"), "deny");
        WriteFileBytes(root + QStringLiteral("/web/site/About.txt"), "a");
        list.resize(300, 400);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QString site() const { return root + QStringLiteral("/web/site"); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < list.RowCount(); ++i)
            rows << list.RowText(i);
        return rows;
    }
    QPoint Centre(int row) const { return list.RowRect(row).center(); }
    void Click(int row) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Centre(row)); }
    // A press, release, double click and release in that order, the sequence a real double click
    // delivers.
    void DoubleClick(int row)
    {
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, Centre(row));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, Centre(row));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, Centre(row));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, Centre(row));
    }

    QTemporaryDir dir;
    QString root;
    TKivoFileListBox list;
};

} // namespace

TEST_F(FileList, RowsOfANestedFolder)
{
    QSignalSpy changed(&list, &TKivoFileListBox::changed);
    list.SetFolder(site());
    EXPECT_EQ(list.Folder(), site());
    // Setting the folder also changes the process's current directory.
    EXPECT_EQ(QDir::currentPath(), site()) << "the process follows the list";
    EXPECT_EQ(changed.count(), 1);
    const int c = list.CurrentFolderRow();
    // There is one row per path component from "/" down to the current folder, so the current
    // folder's row index equals the number of slashes in its path. "/a/web/site" has 3 slashes and
    // shows "/", "a", "web", "site".
    ASSERT_EQ(c, site().count(QLatin1Char('/')));
    const QStringList rows = Rows();
    EXPECT_EQ(rows.first(), "/");
    // Subfolders come first, then files. The hidden folder .cache is omitted, but the hidden file
    // .htaccess is shown.
    EXPECT_EQ(rows.mid(c - 1),
        (QStringList {"web", "site", "css", "img", ".htaccess", "About.txt", "index.html"}))
        << "a hidden file is listed, a hidden folder is not";
    EXPECT_EQ(list.SelectedRow(), c);
    EXPECT_TRUE(list.IsCurrentRow());

    using Kind = TKivoFileListBox::RowKind;
    EXPECT_EQ(list.KindOf(0), Kind::Path);
    EXPECT_EQ(list.KindOf(c), Kind::Current);
    EXPECT_EQ(list.KindOf(c + 1), Kind::Subfolder);
    EXPECT_EQ(list.KindOf(c + 3), Kind::File);
    // A row index past the last row gives Kind::None.
    EXPECT_EQ(list.KindOf(list.RowCount()), Kind::None);
    EXPECT_EQ(list.RowPath(0), "/");
    EXPECT_EQ(list.RowPath(c - 1), root + QStringLiteral("/web"));
    EXPECT_EQ(list.RowPath(c), site());
    EXPECT_EQ(list.RowPath(c + 1), site() + QStringLiteral("/css"));
    // A file row reports its folder's path; SelectedFilePath gives the file itself.
    EXPECT_EQ(list.RowPath(c + 3), site());
    list.SelectRow(c + 4);
    EXPECT_EQ(list.SelectedFilePath(), site() + QStringLiteral("/About.txt"));

    list.SetMask(QStringLiteral("*.html;*.HTML"));
    // The mask filters files only: both subfolders stay, and only index.html is left of the files.
    EXPECT_EQ(Rows().mid(c + 1), (QStringList {"css", "img", "index.html"}));
}

TEST_F(FileList, PathFileOrWildcardLeadsToItsFolder)
{
    struct Case
    {
        QString given;
        QString folder;
    };
    const Case cases[] = {
        {site() + QStringLiteral("/index.html"), site()},
        {site() + QStringLiteral("/img/"), site() + QStringLiteral("/img")},
        {root + QStringLiteral("/web/*.html"), root + QStringLiteral("/web")},
        {QStringLiteral("site"), site()}, // relative to the list's folder
        {root + QStringLiteral("/missing"), site()}, // cannot be entered: stays
    };
    for (const Case& c : cases) {
        list.SetFolder(c.given);
        EXPECT_EQ(list.Folder(), c.folder) << c.given.toStdString();
    }
}

TEST_F(FileList, GoingUpEndsAtTheVolumes)
{
    list.SetFolder(site());
    list.GoUp();
    EXPECT_EQ(list.Folder(), root + QStringLiteral("/web"));
    list.SetFolder(QStringLiteral("/"));
    ASSERT_EQ(list.CurrentFolderRow(), 0);
    EXPECT_EQ(list.RowText(0), "/");
    QSignalSpy changed(&list, &TKivoFileListBox::changed);
    // Going up from "/" switches to the volume list and emits changed once. No row is selected,
    // and every row is a Drive whose text ends with its mount point in parentheses.
    list.GoUp();
    EXPECT_TRUE(list.ShowingDrives());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list.SelectedRow(), -1);
    ASSERT_GT(list.RowCount(), 0);
    bool rootVolume = false;
    for (int i = 0; i < list.RowCount(); ++i) {
        EXPECT_EQ(list.KindOf(i), TKivoFileListBox::RowKind::Drive);
        EXPECT_TRUE(list.RowText(i).endsWith(QLatin1Char(')'))) << list.RowText(i).toStdString();
        rootVolume = rootVolume || list.RowText(i).endsWith(QStringLiteral(" (/)"));
    }
    EXPECT_TRUE(rootVolume);
    list.GoUp();
    EXPECT_TRUE(list.ShowingDrives()) << "nothing above the volumes";

    // Opening the root volume's row goes back to the root.
    for (int i = 0; i < list.RowCount(); ++i) {
        // Clicking the row whose text ends in " (/)" leaves the volume list and shows "/".
        if (list.RowText(i).endsWith(QStringLiteral(" (/)")))
            Click(i);
    }
    EXPECT_FALSE(list.ShowingDrives());
    EXPECT_EQ(list.Folder(), "/");
}

TEST_F(FileList, ClicksAndEnterInEachSelectMode)
{
    list.SetFolder(site());
    const int c = list.CurrentFolderRow();
    const int css = c + 1;

    // Select mode: one click on a subfolder only selects it...
    list.SelectMode = true;
    Click(css);
    EXPECT_EQ(list.Folder(), site());
    EXPECT_EQ(list.SelectedRow(), css);
    // ... a double click enters it.
    DoubleClick(css);
    EXPECT_EQ(list.Folder(), site() + QStringLiteral("/css"));
    // One click on a path row always goes there.
    Click(list.CurrentFolderRow() - 1);
    EXPECT_EQ(list.Folder(), site());
    // A click on the current-folder row goes one level up.
    Click(list.CurrentFolderRow());
    EXPECT_EQ(list.Folder(), root + QStringLiteral("/web"));

    // Without select mode one click enters a subfolder; Enter opens the
    // selected folder row; a file row is left to the owner.
    list.SelectMode = false;
    Click(list.FindRow(QStringLiteral("site")));
    EXPECT_EQ(list.Folder(), site());
    list.setFocus();
    list.SelectRow(list.FindRow(QStringLiteral("img")));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Folder(), site() + QStringLiteral("/img"));
    list.SetFolder(site());
    Click(list.FindRow(QStringLiteral("index.html")));
    EXPECT_EQ(list.Folder(), site());
    EXPECT_TRUE(list.IsFileRow());
}

TEST_F(FileList, SelectContentsTakesEverythingBelowTheFolder)
{
    list.SetFolder(site());
    const int c = list.CurrentFolderRow();
    list.SelectContents();
    const QList<int> selected = list.SelectedRows();
    ASSERT_FALSE(selected.isEmpty());
    // Everything from the current-folder row down to the last row is selected, the current-folder
    // row included.
    EXPECT_EQ(selected.first(), c) << "the current-folder row keeps its selection";
    EXPECT_EQ(selected.size(), list.RowCount() - c);
}

TEST_F(FileList, ColumnsShareTheWidth)
{
    list.SetFolder(site());
    list.SetColumns(3);
    const QRect first = list.RowRect(0);
    // Rows are 18 pixels high, and SetColumns(3) splits the viewport width into thirds. With 0
    // columns a row takes the full width.
    EXPECT_EQ(first.height(), 18);
    EXPECT_EQ(first.width(), list.viewport()->width() / 3);
    list.SetColumns(0);
    EXPECT_EQ(list.RowRect(0).width(), list.viewport()->width());
}

TEST(FilterComboBox, MasksReachTheLinkedList)
{
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("a.htm")), "x");
    WriteFileBytes(dir.filePath(QStringLiteral("b.txt")), "x");
    TKivoFileListBox list;
    list.SetFolder(dir.path());
    TKivoFilterComboBox box;
    // With no filter set, the box holds the single mask "*.*".
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.Mask(), "*.*");
    box.SetFileList(&list);
    // The filter alternates captions and masks. The trailing "Dangling" has no mask and adds no
    // entry, so two remain. The first mask reaches the linked list at once.
    box.SetFilter(QStringLiteral("Web|*.htm;*.html|Text|*.txt|Dangling"));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(list.Mask(), "*.htm;*.html");
    EXPECT_EQ(list.RowText(list.RowCount() - 1), "a.htm");
    box.show();
    box.setFocus();
    // Down selects the next entry, and its mask "*.txt" is passed to the list, which shows b.txt.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(list.Mask(), "*.txt");
    EXPECT_EQ(list.RowText(list.RowCount() - 1), "b.txt");
}
