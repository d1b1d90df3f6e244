// Row and path logic of the file list, and its listing of real folders.
#include "FileTestHelpers.h"
#include "files/FileTexts.h"
#include "files/FolderListing.h"
#include "files/FolderRows.h"

#include <QTemporaryDir>

TEST(FolderRows, ChainFromTheRootDown)
{
    struct Case
    {
        const char* folder;
        QStringList pathRows;
        const char* current;
        int currentIndex;
    };
    // Each folder above the current one becomes a path row, so the current row's index equals the
    // number of path rows. "/web/site/img" gives "/", "web" and "site", then "img" at index 3; "/"
    // has no path rows and is itself the current row.
    const Case cases[] = {
        {"/", {}, "/", 0},
        {"/web", {"/"}, "web", 1},
        {"/web/site/img", {"/", "web", "site"}, "img", 3},
        {"/サイト/a b", {"/", "サイト"}, "a b", 2},
    };
    for (const Case& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const FolderChain chain = ChainOf(folder);
        EXPECT_EQ(chain.pathRows, c.pathRows) << c.folder;
        EXPECT_EQ(chain.currentRow, QString::fromUtf8(c.current)) << c.folder;
        EXPECT_EQ(CurrentRowIndex(folder), c.currentIndex) << c.folder;
        EXPECT_EQ(chain.pathRows.size(), c.currentIndex) << c.folder;
    }
}

TEST(FolderRows, PathRowsStandForTheFoldersAbove)
{
    const QString folder = QStringLiteral("/web/site/img");
    // PathRowFolder rebuilds the full path of path row i. JoinPath avoids a doubled slash when it
    // joins onto "/".
    EXPECT_EQ(PathRowFolder(folder, 0), "/");
    EXPECT_EQ(PathRowFolder(folder, 1), "/web");
    EXPECT_EQ(PathRowFolder(folder, 2), "/web/site");
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QStringLiteral("etc")), "/etc");
    EXPECT_EQ(JoinPath(folder, QStringLiteral("a.png")), "/web/site/img/a.png");
}

TEST(FolderRows, TypedNamesStayInTheFolder)
{
    // A name is refused when it is empty, is "." or "..", or contains a slash. A leading dot alone
    // is allowed.
    for (const char* bad : {"", ".", "..", "a/b", "../x", "/"})
        EXPECT_FALSE(IsPlainName(QString::fromUtf8(bad))) << bad;
    for (const char* good : {"img", ".hidden", "a b.html", "新規"})
        EXPECT_TRUE(IsPlainName(QString::fromUtf8(good))) << good;
}

TEST(FolderRows, VolumeCaseByFileSystem)
{
    // vfat ignores case but keeps the case it was given, while msdos keeps neither.
    EXPECT_TRUE(VolumeCaseOf(QStringLiteral("ext4")).caseSensitive);
    EXPECT_FALSE(VolumeCaseOf(QStringLiteral("vfat")).caseSensitive);
    EXPECT_TRUE(VolumeCaseOf(QStringLiteral("vfat")).keepsCase);
    EXPECT_FALSE(VolumeCaseOf(QStringLiteral("msdos")).keepsCase);
}

class Listing : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Listing, FoldersAndFilesSortedIgnoringCaseHiddenFoldersLeftOut)
{
    for (const char* f : {"b.txt", "A.html", "c.PNG", ".profile", "a.htm"})
        WriteFileBytes(Path(QLatin1String(f)), "x");
    for (const char* d : {"Zeta", "alpha", ".git", "Beta"})
        MakeFolder(Path(QLatin1String(d)));
    const FolderListing listing = ListFolder(dir.path(), QStringLiteral("*.*"));
    // ".git" is left out because it is a hidden folder, yet the hidden file ".profile" is kept.
    // Sorting ignores case, so "a.htm" sorts before "A.html" as the shorter of two equal prefixes.
    EXPECT_EQ(listing.folders, (QStringList {"alpha", "Beta", "Zeta"}));
    EXPECT_EQ(listing.files, (QStringList {".profile", "a.htm", "A.html", "b.txt", "c.PNG"}));
}

TEST_F(Listing, MasksSelectFilesOnceEach)
{
    for (const char* f : {"a.htm", "b.htm", "a.txt", "c.HTM", "readme"})
        WriteFileBytes(Path(QLatin1String(f)), "x");
    MakeFolder(Path(QStringLiteral("sub.htm")));
    struct Case
    {
        const char* mask;
        QStringList files;
    };
    // Masks are split at ';', blanks are trimmed, empty parts are dropped, and matching ignores
    // case. "a.htm" matches both parts of the first mask yet is listed once. "*.*" also matches
    // "readme", which has no dot.
    const Case cases[] = {
        {"*.htm;a.*", {"a.htm", "a.txt", "b.htm", "c.HTM"}},
        {"*.txt", {"a.txt"}},
        {"*", {"a.htm", "a.txt", "b.htm", "c.HTM", "readme"}},
        {"*.*", {"a.htm", "a.txt", "b.htm", "c.HTM", "readme"}},
        {"?.HTM ; ", {"a.htm", "b.htm", "c.HTM"}},
    };
    for (const Case& c : cases) {
        const FolderListing listing = ListFolder(dir.path(), QLatin1String(c.mask));
        EXPECT_EQ(listing.files, c.files) << c.mask;
        EXPECT_EQ(listing.folders, QStringList {"sub.htm"}) << "folders ignore the mask";
    }
}

TEST_F(Listing, BigFoldersReportBusyOnceAndUnreadableFoldersAreEmpty)
{
    for (int i = 0; i < 150; ++i)
        WriteFileBytes(Path(QStringLiteral("f%1").arg(i)), {});
    int busy = 0;
    const FolderListing listing = ListFolder(dir.path(), QStringLiteral("*.*"), [&] { ++busy; });
    EXPECT_EQ(listing.files.size(), 150);
    // Listing 150 files calls the busy callback once, not once per file.
    EXPECT_EQ(busy, 1);
    // A folder that cannot be read gives two empty lists rather than an error.
    const FolderListing none = ListFolder(Path(QStringLiteral("missing")), QStringLiteral("*.*"));
    EXPECT_TRUE(none.files.isEmpty());
    EXPECT_TRUE(none.folders.isEmpty());
}

TEST(FileTexts, StatusTextsOfRows)
{
    const QDateTime t(QDate(2024, 1, 2), QTime(9, 5, 59), Qt::UTC);
    // The format is yy/mm/dd hh:mm, and the seconds are dropped.
    EXPECT_EQ(FormatFileTime(t), "24/01/02 09:05");
    EXPECT_EQ(FormatFileTime(t.toOffsetFromUtc(9 * 3600)), "24/01/02 09:05")
        << "the time is shown as the file system keeps it, in UTC";
    // Sizes are shown in whole KB, rounded down: 12*1024+5 gives 12KB and 1023 gives 0KB.
    EXPECT_EQ(FileRowStatus(t, 12 * 1024 + 5, QStringLiteral("index.html")),
        " FILE: 24/01/02 09:05   12KB   index.html");
    EXPECT_EQ(FileRowStatus(t, 1500, QStringLiteral("a")), " FILE: 24/01/02 09:05   1KB   a");
    EXPECT_EQ(FileRowStatus(t, 1023, QStringLiteral("a")), " FILE: 24/01/02 09:05   0KB   a");
    EXPECT_EQ(PathRowStatus(QStringLiteral("web")), " move up to \"web\"");
    EXPECT_EQ(DriveRowStatus(QStringLiteral("vda (/)")), " open vda (/)");
}

TEST(FileTexts, FilterPairs)
{
    using Pairs = QList<QPair<QString, QString>>;
    EXPECT_EQ(
        FilterPairs(QStringLiteral("All files (*.*)|*.*")), (Pairs {{"All files (*.*)", "*.*"}}));
    // Text between '|' signs is read as caption and mask pairs. A trailing caption with no mask is
    // dropped, while "Empty|" keeps its empty mask.
    EXPECT_EQ(FilterPairs(QStringLiteral("Web|*.htm;*.html|Text|*.txt|Dangling")),
        (Pairs {{"Web", "*.htm;*.html"}, {"Text", "*.txt"}}));
    EXPECT_TRUE(FilterPairs(QStringLiteral("no bar")).isEmpty());
    EXPECT_EQ(FilterPairs(QStringLiteral("Empty|")), (Pairs {{"Empty", ""}}));
}
