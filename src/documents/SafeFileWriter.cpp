#include "documents/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a path finally names, through any chain of symbolic links.
QString ResolveLinks(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Writes every byte, retrying short writes; false with errno set otherwise.
// A long block goes in slices: a kernel that does not preempt its own code
// would otherwise keep this core from every other thread for the whole copy.
bool WriteAll(int fd, const char* p, qsizetype left)
{
    constexpr qsizetype kSlice = 1 << 20;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(std::min(left, kSlice)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool WriteAll(int fd, const ByteSource& bytes)
{
    qint64 written = 0;
    const bool ok = bytes.Pieces([&](const char* data, qsizetype size) {
        written += size;
        return WriteAll(fd, data, size);
    });
    if (ok && written != bytes.Size()) {
        errno = EIO; // a source that gave fewer or more bytes than it promised
        return false;
    }
    return ok;
}

// A block already in memory, as a source.
class BytesInMemory : public ByteSource
{
public:
    explicit BytesInMemory(const QByteArray& bytes)
        : m_bytes(bytes)
    { }
    qint64 Size() const override { return m_bytes.size(); }
    bool Pieces(const Sink& sink) const override
    {
        return sink(m_bytes.constData(), m_bytes.size());
    }

private:
    const QByteArray& m_bytes;
};

// Writes, syncs and closes; the descriptor is closed whatever happens.
bool FinishWriting(int fd, const ByteSource& bytes, int* error)
{
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok)
        *error = errno;
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    return ok;
}

// A new file in `folder`, named after `name`, created exclusively.
int CreateTemporary(const QString& folder, const QString& name, QByteArray* tempPath)
{
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + name) + ".kivo-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        *tempPath = pattern;
    return fd;
}

void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The mode a new file gets: everything the umask allows, without execution.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// ---------------------------------------------------------------- attributes

// The names of a file's extended attributes; empty where the file system
// has none. False when they cannot be listed.
bool AttributeNames(const QByteArray& path, int fd, std::vector<QByteArray>* names)
{
    names->clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size
            = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        if (size == 0)
            return true;
        buffer.resize(static_cast<size_t>(size));
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, buffer.data(), buffer.size())
                                    : ::llistxattr(path.constData(), buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) // the list grew meanwhile: ask again
            return false;
    }
    for (size_t start = 0; start < buffer.size();) {
        const size_t length = ::strnlen(buffer.data() + start, buffer.size() - start);
        if (length > 0)
            names->emplace_back(buffer.data() + start, static_cast<qsizetype>(length));
        start += length + 1;
    }
    return true;
}

bool AttributeValue(const QByteArray& path, int fd, const QByteArray& name, QByteArray* value)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.constData(), nullptr, 0)
                                     : ::lgetxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value->resize(size);
        const ssize_t got = fd >= 0
            ? ::fgetxattr(fd, name.constData(), value->data(), static_cast<size_t>(size))
            : ::lgetxattr(
                path.constData(), name.constData(), value->data(), static_cast<size_t>(size));
        if (got >= 0) {
            value->resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// Gives the file open as `fd` exactly the extended attributes of `from`:
// POSIX ACLs (system.posix_acl_access) and user attributes alike, and none
// it inherited from its folder that the old file did not have.
bool CopyAttributes(const QByteArray& from, int fd)
{
    std::vector<QByteArray> wanted, present;
    if (!AttributeNames(from, -1, &wanted) || !AttributeNames(QByteArray(), fd, &present))
        return false;
    for (const QByteArray& name : wanted) {
        QByteArray value, current;
        if (!AttributeValue(from, -1, name, &value))
            return false;
        if (AttributeValue(QByteArray(), fd, name, &current) && current == value)
            continue; // given by the folder already (a default ACL, a label)
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    for (const QByteArray& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()
            && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    return true;
}

// Gives the new file open as `fd` the owner, group, attributes and mode of
// the old file `from`. False when any of them cannot be given, so that the
// old file is better rewritten in place.
bool CarryOver(int fd, const QByteArray& from, const struct stat& old)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // Setting an ACL sets the group bits too; the mode comes last so that
    // they end as the old file had them, and so does a set-id bit a change
    // of owner clears.
    if (!CopyAttributes(from, fd) || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // A set-group-id bit the process may not give is dropped without error.
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid
        && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// ---------------------------------------------------------------- in place

// Makes sure `length` bytes fit into the file open as `fd` before any of its
// bytes change: the disk blocks are reserved (beyond the end without
// changing the file's size), the file-size limit is checked, and where the
// file system cannot reserve, the free space is counted.
bool ReserveSpace(int fd, const struct stat& old, qint64 length, int* error)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(length) > limit.rlim_cur) {
        *error = EFBIG;
        return false;
    }
    if (length == 0)
        return true;
    int result;
    do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    struct statvfs disk
    {
    };
    if (::fstatvfs(fd, &disk) != 0)
        return true; // nothing to count with: the writes are still checked
    const auto available = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    const auto held = static_cast<unsigned long long>(old.st_blocks) * 512u;
    if (static_cast<unsigned long long>(length) > held + available) {
        *error = ENOSPC;
        return false;
    }
    return true;
}

// A copy of the new bytes beside the file, synced, for as long as the file
// itself is being rewritten; empty when the folder does not allow one or
// the disk has no room for it (the space for the file itself is reserved).
QByteArray SpareCopy(const QString& folder, const QString& name, const ByteSource& bytes)
{
    QByteArray spare;
    const int fd = CreateTemporary(folder, name, &spare);
    if (fd < 0)
        return QByteArray();
    int ignored = 0;
    if (!FinishWriting(fd, bytes, &ignored)) {
        ::unlink(spare.constData());
        return QByteArray();
    }
    return spare;
}

// Rewrites the file in place: the space is reserved first, then the bytes
// are written over the old ones, the file cut to their length and synced.
SafeWriteResult RewriteInPlace(
    const QByteArray& target, const QString& folder, const QString& name, const ByteSource& bytes)
{
    SafeWriteResult result;
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    struct stat old
    {
    };
    int error = 0;
    if (fd < 0 || ::fstat(fd, &old) != 0 || !ReserveSpace(fd, old, bytes.Size(), &error)) {
        // Nothing of the file was touched.
        result.error = SystemReason(error ? error : errno);
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    const QByteArray spare = SpareCopy(folder, name, bytes);
    bool ok = WriteAll(fd, bytes) && ::ftruncate(fd, bytes.Size()) == 0 && ::fsync(fd) == 0;
    if (!ok)
        error = errno;
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        result.error = SystemReason(error);
        result.keptCopy = QFile::decodeName(spare);
        return result;
    }
    if (!spare.isEmpty())
        ::unlink(spare.constData());
    result.ok = true;
    return result;
}

} // namespace

bool IsReadOnlyForEveryone(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_mode & 0222) == 0;
}

SafeWriteResult WriteFileSafely(
    const QString& path, const QByteArray& bytes, const SafeWriteOptions& options)
{
    return WriteFileSafely(path, BytesInMemory(bytes), options);
}

SafeWriteResult WriteFileSafely(
    const QString& path, const ByteSource& bytes, const SafeWriteOptions& options)
{
    SafeWriteResult result;
    const auto fail = [&](int error) {
        result.error = SystemReason(error);
        return result;
    };

    const QString target = ResolveLinks(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();

    struct stat old
    {
    };
    const bool existed = ::stat(targetName.constData(), &old) == 0;
    if (!existed && errno != ENOENT)
        return fail(errno);
    if (existed && !S_ISREG(old.st_mode)) {
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    if (existed && (old.st_mode & 0222) == 0 && !options.replaceReadOnly) {
        result.error = QStringLiteral("the file is read-only");
        return result;
    }
    // Another user's file this process may not write stays theirs.
    if (existed && (old.st_mode & 0222) != 0 && ::access(targetName.constData(), W_OK) != 0)
        return fail(errno);

    // Renaming would leave the other names of a hard-linked file on the old
    // text.
    if (existed && old.st_nlink > 1)
        return RewriteInPlace(targetName, folder, info.fileName(), bytes);

    QByteArray temp;
    const int fd = CreateTemporary(folder, info.fileName(), &temp);
    if (fd < 0) {
        // A folder this process may not write still lets it write the file.
        if (existed && (errno == EACCES || errno == EPERM))
            return RewriteInPlace(targetName, folder, info.fileName(), bytes);
        return fail(errno);
    }
    int error = 0;
    if (existed && !CarryOver(fd, targetName, old)) {
        ::close(fd);
        ::unlink(temp.constData());
        return RewriteInPlace(targetName, folder, info.fileName(), bytes);
    }
    const mode_t fresh = options.newFileMode >= 0 ? mode_t(options.newFileMode) : NewFileMode();
    if (!existed && ::fchmod(fd, fresh) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error);
    }
    if (!FinishWriting(fd, bytes, &error)) {
        ::unlink(temp.constData());
        return fail(error);
    }
    if (::rename(temp.constData(), targetName.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        return fail(error);
    }
    SyncFolder(QFile::encodeName(folder));
    result.ok = true;
    return result;
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error)
{
    const SafeWriteResult result = WriteFileSafely(path, bytes, SafeWriteOptions {});
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

// The pieces of the checked write that the streaming copy shares.
int CreateTemporaryBeside(const QString& target, QByteArray* tempPath)
{
    const QFileInfo info(target);
    return CreateTemporary(info.absolutePath(), info.fileName(), tempPath);
}

bool WriteAllBytes(int fd, const QByteArray& bytes)
{
    return WriteAll(fd, bytes.constData(), bytes.size());
}

void SyncFolderOf(const QString& path)
{
    SyncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
}

bool MakePrivateFolder(const QString& folder, QString* error)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // The missing folders, from the deepest up to the first that exists.
    QStringList missing;
    for (QString at = clean; !QFileInfo(at).isDir();) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString& path : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot create \"%1\": %2").arg(path, SystemReason(errno));
            return false;
        }
    }
    if (!QFileInfo(clean).isDir()) {
        if (error)
            *error = QStringLiteral("cannot create \"%1\": %2").arg(clean, SystemReason(ENOTDIR));
        return false;
    }
    return true;
}
