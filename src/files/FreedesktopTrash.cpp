#include "files/FreedesktopTrash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

TrashOutcome Failure(int error)
{
    TrashOutcome outcome;
    outcome.error = Reason(error);
    return outcome;
}

QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
QByteArray DataHome()
{
    const QByteArray set = qgetenv("XDG_DATA_HOME");
    if (set.startsWith('/'))
        return set;
    return QFile::encodeName(QDir::homePath()) + "/.local/share";
}

// A real folder (not a link to one) owned by this user.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes every missing folder of `path` with mode 0700; false with errno set
// when one cannot be made or something else stands in the way.
bool MakeFolders(const QByteArray& path)
{
    qsizetype at = 1;
    while (true) {
        const qsizetype slash = path.indexOf('/', at);
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0) {
            const int error = errno;
            struct stat st;
            if (error != EEXIST || ::stat(part.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                errno = error == EEXIST ? ENOTDIR : error;
                return false;
            }
        }
        if (slash < 0)
            return true;
        at = slash + 1;
    }
}

// The device of `path`, or of its nearest existing folder above.
dev_t DeviceOfNearest(QByteArray path)
{
    struct stat st;
    while (::stat(path.constData(), &st) != 0) {
        if (path == "/")
            return dev_t(-1);
        path = ParentOf(path);
    }
    return st.st_dev;
}

// The top of the mount that holds the folder `folder` (a resolved path).
QByteArray TopOfMount(QByteArray folder)
{
    struct stat here;
    if (::stat(folder.constData(), &here) != 0)
        return folder;
    while (folder != "/") {
        const QByteArray up = ParentOf(folder);
        struct stat st;
        if (::stat(up.constData(), &st) != 0 || st.st_dev != here.st_dev)
            break;
        folder = up;
    }
    return folder;
}

// The trash of the mount whose top is `topdir`, made when missing; empty
// when neither kind can be used.
QByteArray MountTrash(const QByteArray& topdir)
{
    const QByteArray base = topdir == "/" ? QByteArray() : topdir;
    const QByteArray uid = QByteArray::number(::geteuid());
    // A shared .Trash counts only when the administrator made it a real,
    // sticky folder; a link there could send files anywhere.
    const QByteArray shared = base + "/.Trash";
    struct stat st;
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = shared + '/' + uid;
        ::mkdir(mine.constData(), 0700);
        if (IsPrivateFolder(mine))
            return mine;
    }
    const QByteArray own = base + "/.Trash-" + uid;
    const int made = ::mkdir(own.constData(), 0700) == 0 ? 0 : errno;
    if (IsPrivateFolder(own))
        return own;
    errno = made != 0 && made != EEXIST ? made : EACCES;
    return QByteArray();
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A path as a .trashinfo file keeps it: its bytes with everything but
// letters, digits, "-", "_", ".", "~" and "/" written as %XX.
QByteArray EncodeTrashPath(const QByteArray& path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
            || (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.' || u == '~' || u == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// Moves `item` into `trash` with an information file whose Path= is
// `recorded`. Returns 0 or the errno that stopped it.
int PutInTrash(const QByteArray& item, const QByteArray& trash, const QByteArray& recorded,
    QByteArray* trashedAs)
{
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (!MakeFolders(files) || !MakeFolders(info))
        return errno;

    // Room for ".trashinfo" and a number within one file name.
    QByteArray name = NameOf(item);
    constexpr qsizetype kRoom = NAME_MAX - 10 - 12;
    if (name.size() > kRoom)
        name.truncate(kRoom);

    const QByteArray text = "[Trash Info]\nPath=" + EncodeTrashPath(recorded) + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + "\n";
    for (int n = 1; n < 10000; ++n) {
        const QByteArray entry = n == 1 ? name : name + '.' + QByteArray::number(n);
        const QByteArray infoPath = info + '/' + entry + ".trashinfo";
        const QByteArray filePath = files + '/' + entry;
        // Taking the information file's name exclusively reserves the entry.
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        struct stat st;
        if (::lstat(filePath.constData(), &st) == 0) {
            // A leftover without its information: leave it, take another name.
            ::close(fd);
            ::unlink(infoPath.constData());
            continue;
        }
        bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        int error = written ? 0 : errno;
        if (::close(fd) != 0 && written) {
            error = errno;
            written = false;
        }
        if (!written || ::rename(item.constData(), filePath.constData()) != 0) {
            if (written)
                error = errno;
            ::unlink(infoPath.constData());
            return error;
        }
        *trashedAs = filePath;
        return 0;
    }
    return EEXIST;
}

} // namespace

TrashOutcome MoveToTrash(const QString& path)
{
    const QByteArray given = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat st;
    if (::lstat(given.constData(), &st) != 0)
        return Failure(errno);
    // The folder resolved, the item itself not: a link goes, not its target.
    char resolved[PATH_MAX];
    if (!::realpath(ParentOf(given).constData(), resolved))
        return Failure(errno);
    const QByteArray folder(resolved);
    const QByteArray item = (folder == "/" ? QByteArray() : folder) + '/' + NameOf(given);

    TrashOutcome outcome;
    QByteArray trashedAs;
    int error = EXDEV;
    const QByteArray home = DataHome() + "/Trash";
    if (DeviceOfNearest(home) == st.st_dev) {
        error = PutInTrash(item, home, item, &trashedAs);
        if (error != EXDEV) { // another mount of the same file system goes on below
            if (error != 0)
                return Failure(error);
            outcome.ok = true;
            outcome.trashedAs = QFile::decodeName(trashedAs);
            return outcome;
        }
    }
    const QByteArray topdir = TopOfMount(folder);
    const QByteArray trash = MountTrash(topdir);
    if (trash.isEmpty())
        return Failure(errno);
    // Recorded relative to the top, so the mount may move.
    const QByteArray relative = topdir == "/" ? item.mid(1) : item.mid(topdir.size() + 1);
    error = PutInTrash(item, trash, relative, &trashedAs);
    if (error != 0)
        return Failure(error);
    outcome.ok = true;
    outcome.trashedAs = QFile::decodeName(trashedAs);
    return outcome;
}
