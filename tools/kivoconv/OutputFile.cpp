#include "OutputFile.h"

#include "documents/SafeFileWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets error to "what: the system's reason" for the current errno.
bool Fail(std::string& error, const std::string& what)
{
    const int code = errno;
    error = what.empty() ? std::strerror(code) : what + ": " + std::strerror(code);
    return false;
}

// write() until every byte is out. A write that takes nothing counts as an
// I/O error, so that errno always says something on failure.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(put));
    }
    return true;
}

// A named pipe or a device is opened and written as it is: replacing it by
// a regular file would take its place in the file system.
bool WriteInto(const std::string& target, std::string_view bytes, std::string& error)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Fail(error, "");
    if (!WriteAll(fd, bytes)) {
        Fail(error, "");
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0 || Fail(error, "");
}

} // namespace

bool WriteOutput(const std::string& name, std::string_view bytes, std::string& error)
{
    if (name.empty() || name == "-")
        return WriteAll(STDOUT_FILENO, bytes) || Fail(error, "");

    // Through a symbolic link, to the file it points to.
    struct stat st
    {
    };
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return Fail(error, "");
        }
        if (!S_ISREG(st.st_mode))
            return WriteInto(name, bytes, error);
        // The rename needs only the folder's permission; a file we may not
        // write to is not ours to replace either.
        if (::access(name.c_str(), W_OK) != 0)
            return Fail(error, "");
    } else if (errno != ENOENT) {
        return Fail(error, "");
    }
    // The editor's own writer: a temporary file renamed over the old one,
    // or for a hard-linked file a rewrite in place with its space reserved
    // first; a dangling symbolic link gets the file it names created.
    SafeWriteOptions options;
    options.replaceReadOnly = true; // asked for on the command line
    const SafeWriteResult written = WriteFileSafely(QFile::decodeName(name.c_str()),
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), options);
    if (written.ok)
        return true;
    error = written.error.toStdString();
    if (!written.keptCopy.isEmpty())
        error += "; the new text is in " + QFile::encodeName(written.keptCopy).toStdString();
    return false;
}
