// Saving over files that a careless rename would change in more than their
// bytes: hard links on a nearly full disk, ACLs and extended attributes,
// another owner's file in a shared group folder, a file in a folder the
// saver may not write; and the modes of what the program makes for itself.
#include "documents/SafeFileWriter.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct stat StatOf(const QString& path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray Text(qsizetype size, char fill)
{
    QByteArray text(size, fill);
    for (qsizetype i = 99; i < size; i += 100)
        text[i] = '\n';
    return text;
}

// Names in `folder` the writer may have left (its temporary files).
QStringList Leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.kivo-*")}, QDir::Files | QDir::Hidden);
}

QByteArray Attribute(const QString& path, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray() : QByteArray(value, n);
}

QString Acl(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), path});
    getfacl.waitForFinished();
    return QString::fromLocal8Bit(getfacl.readAllStandardOutput());
}

bool SetAcl(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("setfacl"), arguments) == 0;
}

// Runs `work` in a child process as the user `uid` with the group `gid`
// and the supplementary groups `groups` (the test runs as root); returns
// what the child's WriteFileSafely said, or the reason the child failed.
QString AsUser(
    uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<SafeWriteResult()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray answer = "ok";
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0) {
            answer = "cannot become the user";
        } else {
            const SafeWriteResult result = work();
            if (!result.ok)
                answer = result.error.toLocal8Bit();
        }
        (void)!::write(channel[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromLocal8Bit(answer);
}

// A folder under a temporary one that other users may enter.
class OpenTemporaryDir : public QTemporaryDir
{
public:
    OpenTemporaryDir() { ::chmod(QFile::encodeName(path()).constData(), 0755); }
};

} // namespace

// ---------------------------------------------------------------- hard links

// A hard-linked file is rewritten in place. Its new length is reserved
// before a byte of it changes: what does not fit leaves both names whole.
TEST(SafeFileWriter, AHardLinkedFileOnANearlyFullDiskIsWrittenWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        qint64 free; // bytes left on the disk before the save
        qint64 oldSize;
        qint64 newSize;
        bool saved;
    };
    // The second: the copy kept beside the file while it is rewritten fits,
    // and used to leave too little for the rewrite itself.
    const Case cases[] = {
        {"plenty of room", 4 << 20, 4096, 600 * 1024, true},
        {"room for the text once, not twice", 900 * 1024, 4096, 600 * 1024, true},
        {"not even room for the text", 300 * 1024, 4096, 600 * 1024, false},
        {"a shorter text on a full disk", 0, 200 * 1024, 100 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk(8 << 20);
        if (!disk.IsMounted())
            GTEST_SKIP() << disk.WhyNot().toStdString();
        const QString a = disk.FilePath(QStringLiteral("a.txt"));
        const QString b = disk.FilePath(QStringLiteral("b.txt"));
        const QByteArray old = Text(c.oldSize, 'o');
        const QByteArray text = Text(c.newSize, 'n');
        WriteBytes(a, old);
        ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        ASSERT_TRUE(disk.FillLeaving(c.free));

        const SafeWriteResult result = WriteFileSafely(a, text);
        EXPECT_EQ(result.ok, c.saved) << result.error.toStdString();
        const QByteArray expected = c.saved ? text : old;
        EXPECT_EQ(ReadBytes(a).size(), expected.size());
        EXPECT_TRUE(ReadBytes(a) == expected) << "a.txt is one text whole";
        EXPECT_TRUE(ReadBytes(b) == expected) << "b.txt is the same file";
        EXPECT_EQ(StatOf(a).st_ino, StatOf(b).st_ino);
        if (!c.saved) {
            EXPECT_EQ(result.error, QStringLiteral("No space left on device"));
        }
        EXPECT_TRUE(result.keptCopy.isEmpty());
        EXPECT_TRUE(Leftovers(disk.Path()).isEmpty())
            << Leftovers(disk.Path()).join(' ').toStdString();
    }
}

TEST(SafeFileWriter, AHardLinkedFileBeyondTheSizeLimitIsLeftWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    WriteBytes(a, "old text\n");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    const ScopedFileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.IsSet());
    const SafeWriteResult result = WriteFileSafely(a, Text(100 * 1024, 'n'));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("File too large"));
    EXPECT_EQ(ReadBytes(a), QByteArray("old text\n"));
    EXPECT_EQ(ReadBytes(b), QByteArray("old text\n"));
    EXPECT_TRUE(Leftovers(dir.path()).isEmpty());
}

// ---------------------------------------------------------------- access rights

TEST(SafeFileWriter, AclsAndExtendedAttributesAreKept)
{
    if (QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty())
        GTEST_SKIP() << "setfacl and getfacl (Debian package acl) are not installed";
    QTemporaryDir dir;
    // Another user may write the file, the group may only read it.
    const QString shared = dir.filePath(QStringLiteral("shared.txt"));
    WriteBytes(shared, "old\n");
    ::chmod(QFile::encodeName(shared).constData(), 0640);
    ASSERT_TRUE(SetAcl({QStringLiteral("-m"), QStringLiteral("u:4321:rw-"), shared}));
    ASSERT_EQ(::setxattr(QFile::encodeName(shared).constData(), "user.origin", "web", 3, 0), 0);
    const QString aclBefore = Acl(shared);
    ASSERT_TRUE(aclBefore.contains(QLatin1String("user:4321:rw-"))) << aclBefore.toStdString();

    // A folder whose default ACL a file made there would take on; the file
    // saved there never had it.
    const QString plainFolder = dir.filePath(QStringLiteral("inherits"));
    ASSERT_TRUE(QDir().mkdir(plainFolder));
    const QString plain = plainFolder + QStringLiteral("/plain.txt");
    WriteBytes(plain, "old\n");
    ::chmod(QFile::encodeName(plain).constData(), 0644);
    ASSERT_TRUE(SetAcl(
        {QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:4322:rwx"), plainFolder}));
    const QString plainAclBefore = Acl(plain);

    for (const QString& path : {shared, plain}) {
        SCOPED_TRACE(path.toStdString());
        const ino_t inode = StatOf(path).st_ino;
        const mode_t mode = StatOf(path).st_mode;
        const SafeWriteResult result = WriteFileSafely(path, "new\n");
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(ReadBytes(path), QByteArray("new\n"));
        EXPECT_EQ(StatOf(path).st_mode, mode);
        // Replaced by a new file, not rewritten in place: the attributes
        // could be given to it.
        EXPECT_NE(StatOf(path).st_ino, inode);
    }
    EXPECT_EQ(Acl(shared), aclBefore);
    EXPECT_EQ(Attribute(shared, "user.origin"), QByteArray("web"));
    EXPECT_EQ(Acl(plain), plainAclBefore) << "no ACL taken on from the folder";
    EXPECT_TRUE(Leftovers(dir.path()).isEmpty());
}

// A 0664 file of oth:webgrp in a set-group-id folder of webgrp, saved by
// another member of webgrp: the saver cannot give a new file to oth, so the
// file is rewritten in place and stays oth's.
TEST(SafeFileWriter, AnotherMembersFileInAGroupFolderKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of two other users";
    constexpr uid_t kOwner = 4321, kSaver = 4325;
    constexpr gid_t kWebGroup = 4322, kSaverGroup = 4325;
    OpenTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    ASSERT_EQ(::chown(folderName.constData(), 0, kWebGroup), 0);
    ASSERT_EQ(::chmod(folderName.constData(), 02775), 0);
    const QString page = folder + QStringLiteral("/index.html");
    WriteBytes(page, "<p>old</p>\n");
    ASSERT_EQ(::chown(QFile::encodeName(page).constData(), kOwner, kWebGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0664), 0);

    const QString said = AsUser(kSaver, kSaverGroup, {kSaverGroup, kWebGroup},
        [&] { return WriteFileSafely(page, "<p>new</p>\n"); });
    EXPECT_EQ(said, QStringLiteral("ok"));
    EXPECT_EQ(ReadBytes(page), QByteArray("<p>new</p>\n"));
    EXPECT_EQ(StatOf(page).st_uid, kOwner);
    EXPECT_EQ(StatOf(page).st_gid, kWebGroup);
    EXPECT_EQ(StatOf(page).st_mode & 07777, 0664u);
    EXPECT_TRUE(Leftovers(folder).isEmpty());
}

// A file the user may write in a folder they may not: no temporary file can
// go beside it, so it is rewritten in place.
TEST(SafeFileWriter, AWritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    constexpr uid_t kUser = 4326;
    OpenTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/notes.txt");
    WriteBytes(file, "old text that is longer\n");
    const QByteArray fileName = QFile::encodeName(file);
    const ino_t inode = StatOf(file).st_ino;

    SafeWriteResult result;
    if (::geteuid() == 0) {
        // Root writes any folder: the saver is an ordinary user.
        ASSERT_EQ(::chown(fileName.constData(), kUser, kUser), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const QString said
            = AsUser(kUser, kUser, {kUser}, [&] { return WriteFileSafely(file, "new\n"); });
        result.ok = said == QLatin1String("ok");
        result.error = said;
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        result = WriteFileSafely(file, "new\n");
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(ReadBytes(file), QByteArray("new\n"));
    EXPECT_EQ(StatOf(file).st_ino, inode);
}

// ---------------------------------------------------------------- the program's own files

TEST(SafeFileWriter, PrivateFoldersAndFilesAreTheUsersAlone)
{
    QTemporaryDir dir;
    const mode_t mask = ::umask(022);
    const QString deep = dir.filePath(QStringLiteral("config/KivoEdit/recovery"));
    QString error;
    EXPECT_TRUE(MakePrivateFolder(deep, &error)) << error.toStdString();
    for (const char* made : {"config", "config/KivoEdit", "config/KivoEdit/recovery"})
        EXPECT_EQ(StatOf(dir.filePath(QLatin1String(made))).st_mode & 07777, 0700u) << made;
    // A folder that is there keeps its mode.
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("config"))).constData(), 0755);
    EXPECT_TRUE(MakePrivateFolder(deep + QStringLiteral("/more"), &error));
    EXPECT_EQ(StatOf(dir.filePath(QStringLiteral("config"))).st_mode & 07777, 0755u);
    // A file in the way is a failure with a reason.
    WriteBytes(dir.filePath(QStringLiteral("file")), "x");
    EXPECT_FALSE(MakePrivateFolder(dir.filePath(QStringLiteral("file/sub")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("Not a directory"))) << error.toStdString();

    SafeWriteOptions options;
    options.newFileMode = 0600;
    const QString secret = dir.filePath(QStringLiteral("secret"));
    ASSERT_TRUE(WriteFileSafely(secret, "a\n", options).ok);
    EXPECT_EQ(StatOf(secret).st_mode & 07777, 0600u);
    // An existing file keeps the mode it has.
    ::chmod(QFile::encodeName(secret).constData(), 0640);
    ASSERT_TRUE(WriteFileSafely(secret, "b\n", options).ok);
    EXPECT_EQ(StatOf(secret).st_mode & 07777, 0640u);
    ::umask(mask);
}
