#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

// The folder part of a path, for the temporary file beside it.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name stands for: a symbolic link's target when it has one,
// so that the link stays a link; the name itself otherwise.
std::string ResolvedTarget(const std::string& name)
{
    struct stat st
    {
    };
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return name;
    char resolved[PATH_MAX];
    return ::realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary file that is removed again unless it was renamed into place.
class TemporaryFile
{
public:
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }

    bool create(const std::string& folder, std::string& error)
    {
        std::string pattern = folder + "/.kivoconv-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0)
            return Fail(error, "cannot create a temporary file in " + folder);
        m_path = pattern;
        return true;
    }

    int fd() const { return m_fd; }

    // Closes the file, reporting what the close finds (a delayed write error).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    bool renameTo(const std::string& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        m_path.clear();
        return true;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

// Gives the new file the old one's owner (where allowed) and mode, or the
// mode a newly created file gets.
bool TakeOverAttributes(int fd, const struct stat* old)
{
    if (!old)
        return ::fchmod(fd, NewFileMode()) == 0;
    // Only root may give a file away; anyone else keeps the file as theirs.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM)
        return false;
    return ::fchmod(fd, old->st_mode & 07777) == 0;
}

// Makes the rename itself last over a crash. Nothing is lost if this fails:
// the file is complete either way.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool ReplaceFile(
    const std::string& target, const struct stat* old, std::string_view bytes, std::string& error)
{
    const std::string folder = FolderOf(target);
    TemporaryFile temp;
    if (!temp.create(folder, error))
        return false;
    if (!WriteAll(temp.fd(), bytes))
        return Fail(error, "");
    if (!TakeOverAttributes(temp.fd(), old))
        return Fail(error, "cannot set the file's owner or mode");
    // A write error can show only when the data reach the disk.
    if (::fsync(temp.fd()) != 0 || !temp.close())
        return Fail(error, "");
    if (!temp.renameTo(target))
        return Fail(error, "cannot rename the temporary file over it");
    SyncFolder(folder);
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

    const std::string target = ResolvedTarget(name);
    struct stat st
    {
    };
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return Fail(error, "");
        return ReplaceFile(target, nullptr, bytes, error);
    }
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail(error, "");
    }
    if (!S_ISREG(st.st_mode))
        return WriteInto(target, bytes, error);
    // The rename needs only the folder's permission; a file we may not
    // write to is not ours to replace either.
    if (::access(target.c_str(), W_OK) != 0)
        return Fail(error, "");
    return ReplaceFile(target, &st, bytes, error);
}
