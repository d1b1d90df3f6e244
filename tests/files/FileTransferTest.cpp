// Copying, moving and trashing real files in temporary folders.
#include "files/FileTransfer.h"
#include "FileTestHelpers.h"
#include "documents/PathNames.h"
#include "files/FileRemoval.h"
#include "files/FreedesktopTrash.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary directory holding empty "from" and "to" folders. The directory
// and everything in it are removed when the fixture is destroyed.
class Transfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        from = dir.filePath(QStringLiteral("from"));
        to = dir.filePath(QStringLiteral("to"));
        MakeFolder(from);
        MakeFolder(to);
    }

    // Paths are built by plain joining, so a name may contain slashes such as "site/img/a.png".
    QString From(const char* name) const { return from + QLatin1Char('/') + QLatin1String(name); }
    QString To(const char* name) const { return to + QLatin1Char('/') + QLatin1String(name); }

    // Hooks answering replace questions from a script, recording them.
    TransferHooks Scripted()
    {
        // Each replace question takes the next scripted answer and records only the target's file
        // name in asked. If the script runs out, the test is marked failed and Cancel is returned,
        // so an unexpected question also stops the transfer.
        TransferHooks hooks;
        // The lambda captures this, so the hooks must not outlive the fixture.
        hooks.askReplace = [this](const QString& target) {
            asked << QFileInfo(target).fileName();
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question about " << target.toStdString();
                return ReplaceAnswer::Cancel;
            }
            const ReplaceAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        return hooks;
    }

    // dir is declared first so that it exists before SetUp derives from and to from it.
    QTemporaryDir dir;
    QString from;
    QString to;
    QStringList asked;
    // Answers are consumed front first, in the order the questions are asked.
    std::deque<ReplaceAnswer> answers;
};

} // namespace

// A copy takes folders recursively, hidden files included, and keeps the source in place. With an
// empty target, no replace question is expected.
TEST_F(Transfer, CopyTakesFoldersWholeAndKeepsTheSources)
{
    MakeFolder(From("site/img"));
    WriteFileBytes(From("site/index.html"), "<html>");
    WriteFileBytes(From("site/img/a.png"), QByteArray(3000, 'p'));
    WriteFileBytes(From("site/.hidden"), "h");
    WriteFileBytes(From("top.txt"), "top");
    const QByteArray top = QFile::encodeName(From("top.txt"));
    // 0604 differs from the 0644 a new file gets under the common 022 umask, so a copy that
    // ignored the mode would show.
    ASSERT_EQ(::chmod(top.constData(), 0604), 0);
    // The first entry is the access time and the second the modification time. Their nanoseconds
    // differ, so the test can tell which one the copy carried over.
    const timespec times[2] = {{1577934245, 123456789}, {1577934245, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, top.constData(), times, 0), 0);
    const TransferOutcome out
        = TransferItems({From("site"), From("top.txt")}, to, false, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    // handled counts top-level items: 2 here, for the folder and top.txt, not the files inside the
    // folder.
    EXPECT_EQ(out.handled, 2);
    EXPECT_EQ(ReadFileBytes(To("site/index.html")), "<html>");
    EXPECT_EQ(ReadFileBytes(To("site/img/a.png")), QByteArray(3000, 'p'));
    EXPECT_EQ(ReadFileBytes(To("site/.hidden")), "h");
    EXPECT_EQ(ReadFileBytes(To("top.txt")), "top");
    struct stat copy;
    ASSERT_EQ(::stat(QFile::encodeName(To("top.txt")).constData(), &copy), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(copy.st_mode & 07777, 0604u) << "the mode bits are kept";
    EXPECT_EQ(copy.st_mtim.tv_sec, times[1].tv_sec) << "and the time of the last change";
    EXPECT_EQ(copy.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(ReadFileBytes(From("site/index.html")), "<html>");
    EXPECT_TRUE(asked.isEmpty());
}

// One question is expected, about a.txt. Yes replaces it and goes on to b.txt. No keeps the old
// a.txt and still copies b.txt. Cancel stops before b.txt and reports Cancelled.
TEST_F(Transfer, AnExistingNameIsReplacedOnlyOnYes)
{
    struct Case
    {
        ReplaceAnswer answer;
        TransferOutcome::Kind kind;
        QByteArray a; // what the target's a.txt holds afterwards
        bool bCopied;
    };
    const Case cases[] = {
        {ReplaceAnswer::Yes, TransferOutcome::Done, "new", true},
        {ReplaceAnswer::No, TransferOutcome::Done, "old", true},
        {ReplaceAnswer::Cancel, TransferOutcome::Cancelled, "old", false},
    };
    // Each round rewrites the sources and target and removes the target's b.txt, so every case
    // starts from the same state and bCopied reflects only that round.
    for (const Case& c : cases) {
        WriteFileBytes(From("a.txt"), "new");
        WriteFileBytes(From("b.txt"), "b");
        WriteFileBytes(To("a.txt"), "old");
        QFile::remove(To("b.txt"));
        answers = {c.answer};
        asked.clear();
        const TransferOutcome out
            = TransferItems({From("a.txt"), From("b.txt")}, to, false, Scripted());
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(asked, QStringList {"a.txt"});
        EXPECT_EQ(ReadFileBytes(To("a.txt")), c.a);
        EXPECT_EQ(QFileInfo::exists(To("b.txt")), c.bCopied);
        // filter keeps entries whose names contain "a.txt", so a leftover temporary named after
        // a.txt would appear beside it.
        EXPECT_EQ(Entries(to).filter(QStringLiteral("a.txt")), QStringList {"a.txt"})
            << "no temporary file is left behind";
    }
}

// Each request must fail with its reason before any item is handled. first.txt comes first in
// every case, so a transfer that worked item by item before checking would already have moved or
// copied it.
TEST_F(Transfer, RefusalsComeBeforeAnythingIsTouched)
{
    MakeFolder(From("site/sub"));
    WriteFileBytes(From("first.txt"), "1");
    // The target already holds a folder named clash.txt, while the source of that name is a file.
    MakeFolder(To("clash.txt"));
    WriteFileBytes(From("clash.txt"), "file");
    struct Case
    {
        QStringList sources;
        QString target;
        bool move;
        const char* reason;
    };
    // In order: copying site into its own subfolder, moving site into itself, moving a file onto a
    // same-named folder, and copying into the folder the file already lives in.
    const Case cases[] = {
        {{From("first.txt"), From("site")}, From("site/sub"), false,
            "a folder cannot go into itself"},
        {{From("first.txt"), From("site")}, From("site"), true, "a folder cannot go into itself"},
        {{From("first.txt"), From("clash.txt")}, to, true, "'clash.txt' is a folder there"},
        {{From("first.txt")}, from, false, "'first.txt' is already in this folder"},
    };
    for (const Case& c : cases) {
        const TransferOutcome out = TransferItems(c.sources, c.target, c.move, Scripted());
        EXPECT_EQ(out.kind, TransferOutcome::Failed) << c.reason;
        EXPECT_EQ(out.reason, QLatin1String(c.reason));
        EXPECT_TRUE(QFileInfo::exists(From("first.txt")));
        EXPECT_FALSE(QFileInfo::exists(To("first.txt")));
        // site must still hold only sub, so nothing was put into it or its subfolder.
        EXPECT_EQ(Entries(From("site")), QStringList {"sub"});
    }
}

namespace {

// A socket bound at `path`; the descriptor stays open while the test runs.
int BindSocket(const QString& path)
{
    // sun_path is a fixed-size array. A name that fills it completely would leave no room for the
    // terminating NUL that the zeroed address supplies, so such names are rejected.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, name.constData(), name.size());
    // Binding creates a socket entry in the filesystem at path. Any failure gives -1.
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ? fd : -1;
}

// Runs a transfer on a thread with a deadline. Should it wait on a pipe,
// the pipe gets a writer so that the thread ends, and the test fails
// instead of hanging.
TransferOutcome TransferWithDeadline(const QStringList& sources, const QString& target, bool move,
    const QString& pipe, bool* blocked)
{
    // The worker stores outcome before setting done. The caller polls every 10 ms for up to 10
    // seconds, and blocked records whether the deadline passed first.
    TransferOutcome outcome;
    std::atomic<bool> done {false};
    // Captures are by reference; the join before returning keeps outcome and done alive for the
    // worker.
    std::thread worker([&] {
        // No hooks are passed, so the transfer runs with the default TransferHooks.
        outcome = TransferItems(sources, target, move);
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    *blocked = !done;
    // A non-blocking write-only open of a FIFO fails while no reader is waiting. Once the worker
    // is blocked opening it for reading, the open succeeds and releases it, and the close then
    // gives end of file. The loop retries because the worker may not have reached its open yet.
    while (!done) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The join also makes the worker's write to outcome visible to this thread.
    worker.join();
    return outcome;
}

} // namespace

// FIFOs, sockets and devices must be refused without being opened, as a FIFO opened for reading
// with no writer would hang. The reason names the offending entry, and the check comes before
// anything is copied, so the target stays empty and later.txt is never handled.
TEST_F(Transfer, PipesSocketsAndDevicesAreNeverOpened)
{
    // The 8 MB tmpfs is only mounted as root. Without it, only the cross-volume case is left out.
    TmpfsMount other(dir.filePath(QStringLiteral("other")), "8m");
    struct Case
    {
        const char* what;
        QStringList sources;
        bool move;
        bool otherVolume; // into the tmpfs, so that a move copies
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", {From("fifo"), From("later.txt")}, false, false, "not a regular file (fifo)"},
        {"a pipe in a folder", {From("site"), From("later.txt")}, false, false,
            "not a regular file (fifo)"},
        {"a socket in a folder", {From("sockets"), From("later.txt")}, false, false,
            "not a regular file (z.sock)"},
        {"a device", {QStringLiteral("/dev/null")}, false, false, "not a regular file (null)"},
        {"a pipe moved to another file system", {From("site"), From("later.txt")}, true, true,
            "not a regular file (fifo)"},
    };
    // None of these FIFOs ever gets a writer from the test itself, so opening one for reading
    // would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(From("fifo")).constData(), 0644), 0);
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(From("site/fifo")).constData(), 0644), 0);
    MakeFolder(From("sockets"));
    // The socket descriptor stays open for the whole loop and is closed after it.
    const int socket = BindSocket(From("sockets/z.sock"));
    ASSERT_GE(socket, 0);
    WriteFileBytes(From("later.txt"), "later");

    for (const Case& c : cases) {
        // A printed note is used instead of GTEST_SKIP so the remaining cases still run.
        if (c.otherVolume && !other.mounted()) {
            std::cout << "[   NOTE   ] not tried, " << c.what << ": " << other.reason()
                      << std::endl;
            continue;
        }
        const QString target = c.otherVolume ? dir.filePath(QStringLiteral("other")) : to;
        // The FIFO to unblock is the top-level one when it is the first source, and otherwise
        // site/fifo. For the socket and device cases, it is only touched if the transfer blocks.
        const QString pipe = c.sources.first().endsWith(QLatin1String("fifo")) ? c.sources.first()
                                                                               : From("site/fifo");
        bool blocked = false;
        const TransferOutcome out = TransferWithDeadline(c.sources, target, c.move, pipe, &blocked);
        EXPECT_FALSE(blocked) << c.what << ": the copy waited for a writer";
        EXPECT_EQ(out.kind, TransferOutcome::Failed) << c.what;
        EXPECT_TRUE(out.notRegularFile) << c.what;
        EXPECT_EQ(out.reason, QLatin1String(c.reason)) << c.what;
        // An empty target shows that no partial copy was left and that later.txt, after the bad
        // item, was never started.
        EXPECT_TRUE(Entries(target).isEmpty())
            << c.what << ": nothing half-made, the rest not begun";
        EXPECT_EQ(Entries(From("site")), (QStringList {"a.txt", "fifo"})) << c.what;
        EXPECT_EQ(ReadFileBytes(From("later.txt")), "later") << c.what;
    }
    ::close(socket);

    // Within one file system a move only renames: nothing is opened.
    const TransferOutcome out = TransferItems({From("site")}, to, true);
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(Entries(To("site")), (QStringList {"a.txt", "fifo"}));
}

// A move on one volume renames, and a second move with the same, now missing, sources reports Done
// with nothing handled instead of failing.
TEST_F(Transfer, MoveRenamesAndSkipsWhatIsGone)
{
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "a");
    WriteFileBytes(From("b.txt"), "b");
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(From("b.txt")).constData(), &before), 0);
    const QStringList sources = {From("site"), From("b.txt")};
    TransferOutcome out = TransferItems(sources, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(out.handled, 2);
    EXPECT_TRUE(Entries(from).isEmpty());
    EXPECT_EQ(ReadFileBytes(To("site/a.txt")), "a");
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(To("b.txt")).constData(), &after), 0);
    // A rename keeps the inode number, while a copy followed by deletion would give a new one.
    EXPECT_EQ(before.st_ino, after.st_ino) << "a move within one volume is a rename";

    out = TransferItems(sources, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(out.handled, 0) << "the second paste finds no sources";
}

TEST_F(Transfer, MovingAFolderOntoOneOfTheSameNameMerges)
{
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "new a");
    WriteFileBytes(From("site/b.txt"), "b");
    MakeFolder(To("site"));
    WriteFileBytes(To("site/a.txt"), "old a");
    WriteFileBytes(To("site/keep.txt"), "keep");
    // The answers are consumed in the order the questions come: the folder first, then a.txt.
    answers = {ReplaceAnswer::Yes, ReplaceAnswer::No};
    const TransferOutcome out = TransferItems({From("site")}, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(asked, (QStringList {"site", "a.txt"}));
    EXPECT_EQ(ReadFileBytes(To("site/a.txt")), "old a") << "No keeps the target's file";
    EXPECT_EQ(ReadFileBytes(To("site/b.txt")), "b");
    EXPECT_EQ(ReadFileBytes(To("site/keep.txt")), "keep");
    EXPECT_EQ(ReadFileBytes(From("site/a.txt")), "new a") << "what was not moved stays";
}

// With XDG_DATA_HOME pointed at a temporary folder, a file and a non-empty folder land whole under
// data/Trash/files. The callback counts its calls and must not be called at all.
TEST(Trash, ItemsGoToTheTrashOfTheDataHome)
{
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    const QString file = dir.filePath(QStringLiteral("gone.txt"));
    const QString folder = dir.filePath(QStringLiteral("old"));
    WriteFileBytes(file, "bye");
    MakeFolder(folder + QStringLiteral("/inner"));
    int asked = 0;
    const RemovalOutcome out = SendToTrash({file, folder}, [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ReadFileBytes(home.trashFiles() + QStringLiteral("/gone.txt")), "bye");
    EXPECT_TRUE(QFileInfo(home.trashFiles() + QStringLiteral("/old/inner")).isDir());
}

namespace {

// Runs a program, feeding it `input`; its exit code, or -1 when it did not
// run or end.
int RunTool(const QString& program, const QStringList& arguments, const QString& folder,
    const QByteArray& input = {}, QByteArray* output = nullptr)
{
    // Merged channels put stderr into output as well. The result is -1 if the tool does not start
    // within 10 seconds, does not finish within 30 seconds, or crashes.
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return -1;
    p.write(input);
    // Closing the write channel gives a tool that reads stdin end of file after input.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        // After kill, waiting again reaps the process before the QProcess is destroyed.
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAll();
    // exitCode is meaningful only after a normal exit, so a crash also gives -1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The trash's information file for an entry.
QByteArray TrashInfo(const QString& trash, const QString& entry)
{
    // The information file for entry X is <trash>/info/X.trashinfo.
    return ReadFileBytes(trash + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo"));
}

// Names the trash must keep so that they come back as they were.
const char* const kAwkwardNames[] = {
    "50% off.html",
    "report%20final.txt",
    "report final.txt",
    "日本語のページ.html",
    "line\nbreak.txt",
};

} // namespace

// Path= must percent-encode the name: '%' becomes %25, a space %20, a newline %0A, and non-ASCII
// characters the percent-encoded bytes of their UTF-8 form, while slashes stay literal. For
// example, "report%20final.txt" is recorded as "report%2520final.txt", so it cannot come back as
// "report final.txt". DeletionDate must be a local time with seconds and no zone.
TEST(Trash, TheInformationFileRecordsThePathEncodedAndTheLocalTime)
{
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    // canonicalFilePath resolves symlinks in the temporary path, so the expected Path= matches the
    // real absolute path. The space in "my site" makes the folder part need encoding too.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/my site");
    MakeFolder(folder);
    struct Case
    {
        const char* name;
        const char* path; // as Path= holds it, after the folder
    };
    const Case cases[] = {
        {"50% off.html", "50%25%20off.html"},
        {"report%20final.txt", "report%2520final.txt"},
        {"report final.txt", "report%20final.txt"},
        {"日本語.html", "%E6%97%A5%E6%9C%AC%E8%AA%9E.html"},
        {"line\nbreak.txt", "line%0Abreak.txt"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        WriteFileBytes(folder + QLatin1Char('/') + name, "x");
        // One second is subtracted because DeletionDate keeps only whole seconds and can fall just
        // before the current time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const RemovalOutcome out
            = SendToTrash({folder + QLatin1Char('/') + name}, [] { return false; });
        ASSERT_TRUE(out.ok) << c.name;
        const QByteArray info = TrashInfo(dir.filePath(QStringLiteral("data/Trash")), name);
        const QList<QByteArray> lines = info.split('\n');
        // Three lines, each ending in a newline, split into four parts, the last one empty. A raw
        // newline from the name would add a line and fail this check.
        ASSERT_EQ(lines.size(), 4) << info.toStdString();
        EXPECT_EQ(lines[0], "[Trash Info]");
        // Excluding "/" keeps the separators literal while every other character outside the
        // unreserved set is encoded.
        EXPECT_EQ(lines[1], "Path=" + QUrl::toPercentEncoding(folder, "/") + "/" + c.path);
        ASSERT_TRUE(lines[2].startsWith("DeletionDate=")) << info.toStdString();
        // mid(13) skips the 13 characters of "DeletionDate=". A format without a zone is read as
        // local time, which is what the comparison with currentDateTime needs.
        const QDateTime when = QDateTime::fromString(
            QString::fromLatin1(lines[2].mid(13)), QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        EXPECT_TRUE(when >= before && when <= QDateTime::currentDateTime())
            << "local time: " << lines[2].toStdString();
    }
    // This confirms that the space in the folder name itself was encoded, not only the file name.
    EXPECT_TRUE(QUrl::toPercentEncoding(folder, "/").endsWith("/my%20site"));
}

namespace {

// Trashes each awkward name from a folder and has `restore` bring it back.
void TrashAndRestore(const std::function<int(const QString& folder, const QString& path)>& restore)
{
    // Each awkward name is written, trashed and restored by the given tool, then compared and
    // deleted, so every round starts with an empty folder.
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/w");
    MakeFolder(folder);
    for (const char* raw : kAwkwardNames) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(raw);
        // The content includes the name, so a restore that brought back the wrong entry is caught.
        WriteFileBytes(path, QByteArray("text of ") + raw);
        ASSERT_TRUE(SendToTrash({path}, [] { return false; }).ok) << raw;
        ASSERT_FALSE(QFileInfo::exists(path)) << raw;
        // The restorer gets the folder, which RunTool uses as the working directory, and the
        // original path.
        EXPECT_EQ(restore(folder, path), 0) << raw;
        EXPECT_EQ(ReadFileBytes(path), QByteArray("text of ") + raw)
            << "brings back " << raw << "; the folder holds "
            << Entries(folder).join(QLatin1Char('|')).toStdString();
        QFile::remove(path);
    }
}

} // namespace

TEST(Trash, TrashCliRestoresWhatWasTrashed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("trash-restore")).isEmpty())
        GTEST_SKIP() << "trash-cli is not installed (Debian package trash-cli)";
    // trash-restore lists the trashed items matching the path and reads the choice from stdin.
    TrashAndRestore([](const QString& folder, const QString& path) {
        // The only item trashed from the folder is entry 0.
        return RunTool(QStringLiteral("trash-restore"), {path}, folder, "0\n");
    });
}

TEST(Trash, GioRestoresWhatWasTrashed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gio is not installed (Debian package libglib2.0-bin)";
    {
        // gio reaches the trash through the desktop's virtual file system.
        QTemporaryDir dir;
        // A throwaway data home is used for the probe. A non-zero exit from "gio trash --list"
        // skips the test and shows gio's output. The braces end the probe's guard before
        // TrashAndRestore sets up its own.
        TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
        QByteArray said;
        if (RunTool(QStringLiteral("gio"), {"trash", "--list"}, dir.path(), {}, &said) != 0)
            GTEST_SKIP() << "gio cannot read the trash (Debian package gvfs): "
                         << said.trimmed().toStdString();
    }
    TrashAndRestore([](const QString& folder, const QString& path) {
        // The trash URI names the entry by its file name, percent-encoded so that spaces, '%' and
        // newlines survive inside the URI.
        const QString uri = QStringLiteral("trash:///")
            + QString::fromLatin1(QUrl::toPercentEncoding(ExtractName(path)));
        return RunTool(QStringLiteral("gio"), {"trash", "--restore", uri}, folder);
    });
}

// With XDG_DATA_HOME unset and HOME pointed at a temporary home, the trash must be made under
// HOME/.local/share/Trash, and each folder made must have mode 0700. The working directory is the
// file's own folder, so a relative data path would put the trash beside the file and leave an
// entry in work.
TEST(Trash, AMissingDataFolderIsMadeInTheHomeNotBesideTheFile)
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/home");
    const QString work = home + QStringLiteral("/work");
    MakeFolder(work);
    // Saved by hand because TemporaryDataHome always sets XDG_DATA_HOME, while this test needs it
    // unset.
    const QByteArray savedHome = qgetenv("HOME");
    const bool dataSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QString savedFolder = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_DATA_HOME");
    QDir::setCurrent(work);
    WriteFileBytes(work + QStringLiteral("/a.txt"), "a");

    const RemovalOutcome out = SendToTrash({work + QStringLiteral("/a.txt")}, [] { return false; });

    // Restored right after the call, before any assertion can return early and leave the process
    // with changed settings.
    QDir::setCurrent(savedFolder);
    qputenv("HOME", savedHome);
    // If XDG_DATA_HOME was unset before, it simply stays unset.
    if (dataSet)
        qputenv("XDG_DATA_HOME", savedData);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(Entries(work).isEmpty()) << Entries(work).join(QLatin1Char(' ')).toStdString();
    const QString trash = home + QStringLiteral("/.local/share/Trash");
    EXPECT_EQ(ReadFileBytes(trash + QStringLiteral("/files/a.txt")), "a");
    EXPECT_TRUE(TrashInfo(trash, QStringLiteral("a.txt"))
                    .contains("Path=" + QFile::encodeName(work) + "/a.txt"));
    for (const QString& made :
        {home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"), trash}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0) << made.toStdString();
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made.toStdString();
    }
}

// Another program already owns a.txt in the trash. Two later trashings of a.txt must take the free
// names a.txt.2 and a.txt.3, leaving the existing file and its information untouched.
TEST(Trash, ANameTakenInTheTrashGetsANewOneAndNothingIsOverwritten)
{
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    const QString trash = dir.filePath(QStringLiteral("data/Trash"));
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    // Another program's entry under the name, with its information.
    MakeFolder(trash + QStringLiteral("/info"));
    MakeFolder(trash + QStringLiteral("/files"));
    WriteFileBytes(trash + QStringLiteral("/info/a.txt.trashinfo"), "theirs");
    WriteFileBytes(trash + QStringLiteral("/files/a.txt"), "their a");
    // The same path is rewritten each round with different text, so the two trashed copies can be
    // told apart.
    for (const char* text : {"first", "second"}) {
        WriteFileBytes(folder + QStringLiteral("/a.txt"), text);
        ASSERT_TRUE(MoveToTrash(folder + QStringLiteral("/a.txt")).ok);
    }
    EXPECT_EQ(TrashInfo(trash, QStringLiteral("a.txt")), "theirs");
    EXPECT_EQ(ReadFileBytes(trash + QStringLiteral("/files/a.txt")), "their a");
    EXPECT_EQ(ReadFileBytes(trash + QStringLiteral("/files/a.txt.2")), "first");
    EXPECT_EQ(ReadFileBytes(trash + QStringLiteral("/files/a.txt.3")), "second");
    // The trailing newline anchors the match at the end of the Path= line, so the original name
    // recorded is a.txt, not the suffixed one.
    EXPECT_TRUE(TrashInfo(trash, QStringLiteral("a.txt.3")).contains("/a.txt\n"));
}

// On another mount, the item goes to a trash at the mount's top. With no shared .Trash, or with
// one lacking the sticky bit, it goes to .Trash-<uid>. With a sticky .Trash, it goes to
// .Trash/<uid>. With a symlink as .Trash, even to a sticky folder, it goes to .Trash-<uid>. Path=
// is relative to the top.
TEST(Trash, FilesOnAnotherMountGoToTheTrashAtItsTop)
{
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    const QString top = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/mnt");
    // 4 MB is enough for these small files. The test is skipped unless the mount succeeded.
    TmpfsMount mount(top, "4m");
    SKIP_WITHOUT_MOUNT(mount);
    // The effective uid, in decimal, is part of the per-user trash names.
    const QString uid = QString::number(::geteuid());
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        QString trash; // where the item must land
    };
    // The cases run in order and build on each other: the second creates .Trash, the third makes
    // it sticky, and the fourth replaces it with a symlink.
    const QString shared = top + QStringLiteral("/.Trash");
    const Case cases[] = {
        {"no shared trash", [] {}, top + QStringLiteral("/.Trash-") + uid},
        {"a shared trash without the sticky bit",
            [&] { ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0777), 0); },
            top + QStringLiteral("/.Trash-") + uid},
        {"a sticky shared trash",
            [&] { ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0); },
            shared + QLatin1Char('/') + uid},
        {"a link as shared trash",
            [&] {
                // This removes the shared folder along with the <uid> subfolder the previous case
                // created inside it.
                QDir(shared).removeRecursively();
                MakeFolder(top + QStringLiteral("/elsewhere"));
                ASSERT_EQ(::chmod(QFile::encodeName(top + QStringLiteral("/elsewhere")).constData(),
                              01777),
                    0);
                // .Trash now becomes a symlink to a sticky folder, which must still not be used as
                // the shared trash.
                ASSERT_TRUE(QFile::link(top + QStringLiteral("/elsewhere"), shared));
            },
            top + QStringLiteral("/.Trash-") + uid},
    };
    MakeFolder(top + QStringLiteral("/sub"));
    for (const Case& c : cases) {
        // A failed ASSERT inside prepare returns only from the lambda, so the case still runs.
        c.prepare();
        const QString file = top + QStringLiteral("/sub/page.html");
        WriteFileBytes(file, c.what);
        const TrashOutcome out = MoveToTrash(file);
        ASSERT_TRUE(out.ok) << c.what << ": " << out.error.toStdString();
        EXPECT_EQ(out.trashedAs, c.trash + QStringLiteral("/files/page.html")) << c.what;
        EXPECT_EQ(ReadFileBytes(out.trashedAs), c.what);
        // The leading newline anchors the match at the start of the line, so the recorded path is
        // relative to the mount's top.
        EXPECT_TRUE(
            TrashInfo(c.trash, QStringLiteral("page.html")).contains("\nPath=sub/page.html\n"))
            << c.what << ": recorded relative to the top";
        // The home trash under data/Trash must not receive items from another mount.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Trash/files/page.html"))));
        // Removing the entry and its information lets the next case trash page.html under the same
        // name, with no suffix.
        QFile::remove(out.trashedAs);
        QFile::remove(c.trash + QStringLiteral("/info/page.html.trashinfo"));
    }
}
