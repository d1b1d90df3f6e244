#include "documents/SafeFileCopy.h"

#include "documents/SafeFileWriter.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBlock = 1 << 20;

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and says whether the close worked (errno set otherwise).
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads up to `size` bytes, retrying interrupted reads; -1 with errno set.
ssize_t ReadSome(int fd, char* buffer, size_t size)
{
    while (true) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Asks the file system for the whole length at once, so that a disk too
// small says so before anything is written. File systems without the call
// are written block by block as before.
bool Reserve(int fd, off_t length)
{
    if (length <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
}

} // namespace

SafeCopyResult CopyFileSafely(
    const QString& source, const QString& target, const CopyProgress& progress)
{
    SafeCopyResult result;
    const auto fail = [&](int error) {
        result.kind = SafeCopyResult::Failed;
        result.error = QString::fromLocal8Bit(std::strerror(error));
        return result;
    };
    const QByteArray from = QFile::encodeName(source);

    // Looked at before opening: opening a pipe waits for a writer and
    // opening a device may act on it.
    struct stat st
    {
    };
    if (::stat(from.constData(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode)) {
        result.kind = SafeCopyResult::NotRegular;
        return result;
    }
    // Non-blocking, so that something swapped in meanwhile cannot hang us.
    Descriptor in(::open(from.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(errno);
    if (::fstat(in.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode)) {
        result.kind = SafeCopyResult::NotRegular;
        return result;
    }

    QByteArray temp;
    Descriptor out(CreateTemporaryBeside(target, &temp));
    if (out.get() < 0)
        return fail(errno);
    const auto abandon = [&](int error) {
        ::unlink(temp.constData());
        return fail(error);
    };
    if (::fchmod(out.get(), st.st_mode & 01777) != 0)
        return abandon(errno);
    if (!Reserve(out.get(), st.st_size))
        return abandon(errno);

    QByteArray buffer(kBlock, Qt::Uninitialized);
    while (true) {
        const ssize_t n = ReadSome(in.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return abandon(errno);
        if (n == 0)
            break;
        if (!WriteAllBytes(out.get(), QByteArray::fromRawData(buffer.constData(), n)))
            return abandon(errno);
        if (progress && !progress(n)) {
            ::unlink(temp.constData());
            result.kind = SafeCopyResult::Cancelled;
            return result;
        }
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0 || ::fsync(out.get()) != 0)
        return abandon(errno);
    if (!out.Close())
        return abandon(errno);
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        return abandon(errno);
    SyncFolderOf(target);
    result.kind = SafeCopyResult::Copied;
    return result;
}
