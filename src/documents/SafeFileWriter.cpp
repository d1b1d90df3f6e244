#include "documents/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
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

// Writes, syncs and closes; the descriptor is closed whatever happens.
bool FinishWriting(int fd, const QByteArray& bytes, int* error)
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
    const int fd = ::mkstemp(pattern.data());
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

    QByteArray temp;
    const int fd = CreateTemporary(folder, info.fileName(), &temp);
    if (fd < 0)
        return fail(errno);
    const mode_t mode = existed ? (old.st_mode & 07777) : NewFileMode();
    int error = 0;
    if (::fchmod(fd, mode) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error);
    }
    if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Where the process may; a user who cannot give a file away keeps
        // at least its group when it is one of theirs.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (!FinishWriting(fd, bytes, &error)) {
        ::unlink(temp.constData());
        return fail(error);
    }

    if (existed && old.st_nlink > 1) {
        // Renaming would leave the other names on the old text: write in
        // place, with the new bytes already safe in the copy beside it.
        const int out = ::open(targetName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (out < 0 || !FinishWriting(out, bytes, &error)) {
            if (out < 0)
                error = errno;
            result.keptCopy = QFile::decodeName(temp);
            return fail(error);
        }
        ::unlink(temp.constData());
        result.ok = true;
        return result;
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
    return WriteAll(fd, bytes);
}

void SyncFolderOf(const QString& path)
{
    SyncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
}
