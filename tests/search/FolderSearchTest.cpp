// The folder search over real trees in temporary folders.
#include "search/FolderSearch.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "search/FolderWalk.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every other encoding in these tests is derived from these Windows-31J bytes, so all cases share
// one encoder.
QByteArray Sjis(const QString& text)
{
    return EncodeWindows31J(text);
}

QByteArray Euc(const QString& text)
{
    // Converts the Shift_JIS bytes rather than the text, so an EUC-JP case holds the same
    // characters as its Shift_JIS twin.
    const QByteArray s = Sjis(text);
    return QByteArray::fromStdString(SjisToEuc(std::string_view(s.constData(), size_t(s.size()))));
}

QByteArray Jis(const QString& text)
{
    const QByteArray s = Sjis(text);
    return QByteArray::fromStdString(SjisToJis(std::string_view(s.constData(), size_t(s.size()))));
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

// One reported hit. The defaulted == compares all four fields, so a vector of these also checks
// the order in which hits arrive.
struct Found
{
    QString file; // the name below the root
    int line;
    int column;
    QString text;
    bool operator==(const Found&) const = default;
};

// googletest picks this overload up to print a hit readably in a failure message.
void PrintTo(const Found& f, std::ostream* os)
{
    *os << f.file.toStdString() << ":" << f.line << ":" << f.column << ": " << f.text.toStdString();
}

struct SearchRun
{
    std::vector<Found> found;
    FolderSearchTally tally;
};

// Runs one search over a single root and flattens every file's hits into Found records. It first
// expects Problem() to be empty, so a pattern the search rejects fails the calling test here
// rather than silently finding nothing.
SearchRun Search(
    const QString& root, const QString& pattern, SearchOptions options = {}, bool wholeWord = false)
{
    FolderSearch search({{root}, pattern, options, wholeWord, 2});
    EXPECT_EQ(search.Problem(), QString());
    // Never set, so the run goes through the whole tree.
    std::atomic<bool> cancel {false};
    SearchRun run;
    run.tally = search.Run(
        [&](FileHits&& file) {
            // file.path is built from the root as given, so relativeFilePath turns it into the
            // name below the root used in expectations.
            for (const FolderHit& h : file.hits)
                run.found.push_back(
                    {QDir(root).relativeFilePath(file.path), h.line, h.column, h.text});
        },
        cancel);
    return run;
}

void Write(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so cases can name nested files such as "a/b/c.txt".
    QDir().mkpath(QFileInfo(path).path());
    WriteBytes(path, bytes);
}

const QString kWord = QStringLiteral("検索語");

struct EncodingCase
{
    const char* name;
    QByteArray bytes;
    QString pattern;
    std::vector<Found> expected; // file name "f"
};

} // namespace

// One file per case, each encoding as opening decides it; hits only where
// the decoded text holds the pattern.
TEST(FolderSearch, FindsTheWordInEveryEncoding)
{
    const QString body = QStringLiteral("一行目\r\n二行目の") + kWord + QStringLiteral("です\r\n")
        + kWord + QStringLiteral("と") + kWord + QStringLiteral("\r\n");
    const std::vector<Found> hits = {{"f", 2, 5, QStringLiteral("二行目の") + kWord + "です"},
        {"f", 3, 1, kWord + "と" + kWord}, {"f", 3, 5, kWord + "と" + kWord}};
    // "ｃA" is 82 83 41 in Shift_JIS: "ア" (83 41) across a character boundary.
    const QString sjisTrap = QStringLiteral("ｃA\nア\n");
    ASSERT_TRUE(Sjis(sjisTrap).contains(Sjis(QStringLiteral("ア"))));
    // "ぅ◆" is A4 A5 A2 A2 in EUC-JP: "ア" (A5 A2) across a boundary.
    const QString eucTrap = QStringLiteral("ぅ◆\nア\n");
    // The EUC-JP bytes of ア sit at byte offset 1, straddling the first two characters.
    ASSERT_TRUE(Euc(eucTrap).startsWith(QByteArray("\xA4") + Euc(QStringLiteral("ア"))));
    const QString kana = QStringLiteral("<meta charset=\"Shift_JIS\">\nｶﾀｶﾅのﾃｽﾄ\n");

    // The "LF CR" case expects the same line numbers as CR LF, so "\n\r" must count as one break
    // and not two. "binary" starts with a NUL byte and "after a 0x1A byte" puts the word after
    // that byte; both expect no hits.
    const EncodingCase cases[] = {
        {"Shift_JIS", Sjis(body), kWord, hits},
        {"EUC-JP", Euc(body), kWord, hits},
        {"7-bit JIS", Jis(body), kWord, hits},
        {"UTF-8", Utf8(body), kWord, hits},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + Utf8(body), kWord, hits},
        {"UTF-8, LF only", Utf8(QString(body).remove('\r')), kWord, hits},
        {"lone CR breaks", Sjis(QString(body).remove('\n')), kWord, hits},
        {"LF CR breaks", Sjis(QString(body).replace("\r\n", "\n\r")), kWord, hits},
        {"no hit", Sjis(QStringLiteral("何もない\n")), kWord, {}},
        {"Shift_JIS trail byte", Sjis(sjisTrap), QStringLiteral("ア"),
            {{"f", 2, 1, QStringLiteral("ア")}}},
        {"EUC-JP trail byte", Euc(eucTrap), QStringLiteral("ア"),
            {{"f", 2, 1, QStringLiteral("ア")}}},
        {"half-width kana declared", Sjis(kana), QStringLiteral("ﾃｽﾄ"),
            {{"f", 2, 6, QStringLiteral("ｶﾀｶﾅのﾃｽﾄ")}}},
        {"beyond the BMP counts one column", Utf8(QStringLiteral("𠮷野家の") + kWord), kWord,
            {{"f", 1, 5, QStringLiteral("𠮷野家の") + kWord}}},
        {"binary", QByteArray("\x00\x01", 2) + Utf8(kWord), kWord, {}},
        {"after a 0x1A byte", Sjis(QStringLiteral("前\n")) + "\x1A" + Sjis(kWord), kWord, {}},
        {"at the very end, no break", Euc(QStringLiteral("終わり") + kWord), kWord,
            {{"f", 1, 4, QStringLiteral("終わり") + kWord}}},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so each run sees only the one file "f".
        QTemporaryDir dir;
        Write(dir.filePath("f"), c.bytes);
        const SearchRun run = Search(dir.path(), c.pattern);
        EXPECT_EQ(run.found, c.expected);
        // Only the "binary" case starts with NUL, and such a file must not count as searched.
        EXPECT_EQ(run.tally.filesSearched, c.bytes.startsWith('\0') ? 0 : 1);
        EXPECT_EQ(run.tally.hits, qint64(c.expected.size()));
    }
}

// The SearchOptions braces read as {case sensitive, wildcard, regex}, the order RunReplace is
// given them in ReplacePlanTest.
struct OptionCase
{
    const char* name;
    QString pattern;
    SearchOptions options;
    bool wholeWord;
    std::vector<int> columns; // hits on the one line
};

// The panel's matching rules on a file whose encoding hides its ASCII
// letters among trail bytes.
TEST(FolderSearch, MatchesAsThePanelDoes)
{
    // Words start at columns 1 (Abc), 5 (abc), 9 (ＡＢＣ), 13 (abcd), 18 (アイ) and 21 (a-c).
    // Full-width ＡＢＣ is never expected, even with case ignored, so only ASCII letters fold.
    const QString line = QStringLiteral("Abc abc ＡＢＣ abcd アイ a-c");
    // Traced examples: the wildcard "a*c" with case kept takes abc at 5, the abc inside abcd at 13
    // and a-c at 21. The regex a.c\b with case ignored drops 13, because abcd has no word boundary
    // after its c.
    const OptionCase cases[] = {
        {"case sensitive", "abc", {true, false, false}, false, {5, 13}},
        {"ASCII folding only", "ABC", {false, false, false}, false, {1, 5, 13}},
        {"whole word", "abc", {false, false, false}, true, {1, 5}},
        {"wildcard", "a*c", {true, false, false}, false, {}},
        {"wildcard on", "a*c", {true, true, false}, false, {5, 13, 21}},
        {"regex", "a.c\\b", {false, false, true}, false, {1, 5, 21}},
        {"regex anchored", "^abc", {false, false, true}, false, {1}},
        {"kana", "アイ", {true, false, false}, false, {18}},
    };
    // The same expected columns must hold for both files, so columns count characters, not bytes.
    for (const char* encoding : {"sjis", "utf8"}) {
        QTemporaryDir dir;
        Write(dir.filePath("f.txt"),
            QByteArray(encoding) == "sjis" ? Sjis(line + "\n") : Utf8(line + "\n"));
        // All option cases reuse the one file written for this encoding.
        for (const OptionCase& c : cases) {
            SCOPED_TRACE(std::string(encoding) + ": " + c.name);
            const SearchRun run = Search(dir.path(), c.pattern, c.options, c.wholeWord);
            std::vector<int> columns;
            for (const Found& f : run.found)
                columns.push_back(f.column);
            EXPECT_EQ(columns, c.columns);
        }
    }
}

TEST(FolderSearch, RegexSpansLinesOnlyWhenAsked)
{
    QTemporaryDir dir;
    // The file uses CR LF breaks, yet the pattern's "\n" is expected to bridge them.
    Write(dir.filePath("a.html"), Euc(QStringLiteral("前の行\r\n次の行\r\n")));
    const SearchRun run = Search(dir.path(), QStringLiteral("行\\n次"), {true, false, true});
    ASSERT_EQ(run.found.size(), 1u);
    // A hit spanning two lines is reported at its first line, column 3, with only that line's
    // text.
    EXPECT_EQ(run.found[0], (Found {"a.html", 1, 3, QStringLiteral("前の行")}));
    // A dot does not take the line break, so the same pattern without "\n" finds nothing.
    EXPECT_TRUE(Search(dir.path(), QStringLiteral("行.次"), {true, false, true}).found.empty());
}

TEST(FolderSearch, BadPatternSaysWhereAndSearchesNothing)
{
    // "(abc" is four characters long; the problem text ends with the offset " at 4".
    FolderSearch search({{QDir::tempPath()}, QStringLiteral("(abc"), {true, false, true}, false});
    EXPECT_TRUE(search.Problem().startsWith(QStringLiteral("! bad pattern: ")));
    EXPECT_TRUE(search.Problem().endsWith(QStringLiteral(" at 4")))
        << search.Problem().toStdString();
    std::atomic<bool> cancel {false};
    int files = 0;
    // With a rejected pattern, Run never calls the callback.
    const FolderSearchTally tally = search.Run([&](FileHits&&) { ++files; }, cancel);
    EXPECT_EQ(files, 0);
    EXPECT_EQ(tally.filesSearched, 0);
}

// Files come in name order, folder by folder; hidden folders are left out
// and hidden files kept, as in the Files panel.
TEST(FolderSearch, WalksInNameOrderSkippingHiddenFolders)
{
    QTemporaryDir dir;
    // Expected order places ".htaccess" before folder "a", and "a/b/c.txt" before "a/z.txt". Files
    // and folders are therefore sorted together by name, each folder walked where its name falls.
    // Nothing under ".git" appears.
    for (const char* name : {"b.txt", "a/z.txt", "a/b/c.txt", ".git/x.txt", ".htaccess", "c.txt"})
        Write(dir.filePath(name), Utf8(kWord));
    std::vector<QString> order;
    for (const Found& f : Search(dir.path(), kWord).found)
        order.push_back(f.file);
    EXPECT_EQ(
        order, (std::vector<QString> {".htaccess", "a/b/c.txt", "a/z.txt", "b.txt", "c.txt"}));
}

TEST(FolderSearch, FollowsLinksOnceAndEndsOnLoops)
{
    QTemporaryDir dir;
    Write(dir.filePath("site/page.txt"), Sjis(kWord));
    // A link from a folder inside back up to the site, and one to itself.
    QDir().mkpath(dir.filePath("site/inner"));
    // "up" points at site itself, so following it would revisit the whole tree.
    ASSERT_EQ(symlink("..", QFile::encodeName(dir.filePath("site/inner/up")).constData()), 0);
    // "self" points at its own folder; together with "up" this makes the two loops linkLoops must
    // count.
    ASSERT_EQ(symlink(".", QFile::encodeName(dir.filePath("site/self")).constData()), 0);
    Write(dir.filePath("other/note.txt"), Euc(kWord));
    // The search root is site, so other/note.txt can only be reached through this link. It is
    // found as "linked/note.txt", and page.txt is found just once despite both loops.
    ASSERT_EQ(symlink(QFile::encodeName(dir.filePath("other")).constData(),
                  QFile::encodeName(dir.filePath("site/linked")).constData()),
        0);
    const SearchRun run = Search(dir.filePath("site"), kWord);
    std::vector<QString> files;
    for (const Found& f : run.found)
        files.push_back(f.file);
    EXPECT_EQ(files, (std::vector<QString> {"linked/note.txt", "page.txt"}));
    EXPECT_EQ(run.tally.linkLoops, 2);
}

// A pipe in the tree must neither be opened nor block the search; sockets
// and devices are passed over the same way.
TEST(FolderSearch, PassesOverAPipeWithoutWaiting)
{
    QTemporaryDir dir;
    Write(dir.filePath("a.txt"), Utf8(kWord));
    // Opening a FIFO for reading blocks until a writer appears, so any attempt to read it would
    // hang the search.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    // A link to the pipe, so the check must look at the link's target and not only at the
    // directory entry.
    ASSERT_EQ(symlink(QFile::encodeName(dir.filePath("pipe")).constData(),
                  QFile::encodeName(dir.filePath("z-link-to-pipe")).constData()),
        0);
    // Runs the search on another thread so a hang fails the test after 30 seconds instead of
    // stalling the suite.
    auto running = std::async(std::launch::async, [&] { return Search(dir.path(), kWord); });
    ASSERT_EQ(running.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the search blocked on the pipe";
    const SearchRun run = running.get();
    EXPECT_EQ(run.found.size(), 1u);
    // Only a.txt counts; the pipe and the link to it are neither searched nor listed as
    // unreadable.
    EXPECT_EQ(run.tally.filesSearched, 1);
    EXPECT_TRUE(run.tally.unreadable.isEmpty());
}

TEST(FolderSearch, NamesWhatItCouldNotRead)
{
    QTemporaryDir dir;
    Write(dir.filePath("ok.txt"), Utf8(kWord));
    ASSERT_EQ(symlink("gone.txt", QFile::encodeName(dir.filePath("dangling")).constData()), 0);
    // Each unreadable entry is the full path, ": " and the system's error text. Entries come in
    // name order, "dangling" before "locked.txt".
    QStringList expected {dir.filePath("dangling") + ": No such file or directory"};
    // Root ignores read permission bits, so the locked file is only expected when not running as
    // root.
    if (geteuid() != 0) {
        Write(dir.filePath("locked.txt"), Utf8(kWord));
        ASSERT_EQ(chmod(QFile::encodeName(dir.filePath("locked.txt")).constData(), 0), 0);
        expected << dir.filePath("locked.txt") + ": Permission denied";
    } else {
        std::printf("running as root: a file without read permission is readable, not tried\n");
    }
    const SearchRun run = Search(dir.path(), kWord);
    EXPECT_EQ(run.tally.unreadable, expected);
    EXPECT_EQ(run.found.size(), 1u);
}

TEST(FolderSearch, StopsSoonAfterCancel)
{
    QTemporaryDir dir;
    for (int i = 0; i < 400; ++i)
        Write(dir.filePath(QStringLiteral("d%1/f%2.txt").arg(i / 50).arg(i, 3, 10, QChar('0'))),
            Sjis(QStringLiteral("あ\n").repeated(200) + kWord));
    FolderSearch search({{dir.path()}, kWord, {}, false, 2});
    std::atomic<bool> cancel {false};
    int files = 0;
    const FolderSearchTally tally = search.Run(
        [&](FileHits&&) {
            // Cancels from inside the callback for the third file.
            if (++files == 3)
                cancel = true;
        },
        cancel);
    EXPECT_TRUE(tally.cancelled);
    // Exactly three callbacks means no file is reported after cancel is set. filesSearched only
    // has to stay below 400, since a few more files may have been read before the flag was seen.
    EXPECT_EQ(files, 3);
    EXPECT_LT(tally.filesSearched, 400);
}

TEST(FolderSearch, SearchesEveryRootGiven)
{
    QTemporaryDir dir;
    Write(dir.filePath("one/a.txt"), Sjis(kWord));
    Write(dir.filePath("b.txt"), Euc(kWord));
    // One root is a folder and one a single file; the fields left out take their defaults.
    FolderSearch search({{dir.filePath("one"), dir.filePath("b.txt")}, kWord, {}});
    std::atomic<bool> cancel {false};
    QStringList paths;
    // Each reported path keeps the root as given, and carries the encoding name the search chose
    // for that file.
    search.Run([&](FileHits&& f) { paths << f.path + " " + f.encoding; }, cancel);
    EXPECT_EQ(
        paths, (QStringList {dir.filePath("one/a.txt") + " SJIS", dir.filePath("b.txt") + " EUC"}));
}
