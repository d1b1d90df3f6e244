/*
 * Reads a whole file or standard input into an InputBytes buffer with plain POSIX calls, and names
 * "-" and an empty name in messages. The first buffer is sized from fstat, so a regular file fills
 * it in one pass without a copy.
 */
#include "FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// read() until the end, growing the buffer as needed.
bool ReadFd(int fd, std::unique_ptr<char[]>& data, std::size_t& size, std::size_t capacity)
{
    // capacity must be at least 1: doubling zero stays zero, and a zero-length read would look
    // like the end.
    data.reset(new char[capacity]);
    size = 0;
    for (;;) {
        if (size == capacity) {
            capacity = 2 * capacity;
            std::unique_ptr<char[]> bigger(new char[capacity]);
            std::memcpy(bigger.get(), data.get(), size);
            data = std::move(bigger);
        }
        const ssize_t got = ::read(fd, data.get() + size, capacity - size);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size += std::size_t(got);
    }
}

} // namespace

bool InputBytes::read(const std::string& name, std::string& error)
{
    const bool standard = name == "-";
    const int fd = standard ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    // One byte more than a regular file's size, so that its end is seen
    // without growing the buffer.
    const std::size_t capacity
        = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : 1 << 16;
    const bool ok = ReadFd(fd, m_data, m_size, capacity);
    if (!ok)
        error = std::strerror(errno);
    // Standard input is not closed here.
    if (!standard)
        ::close(fd);
    return ok;
}

std::string DisplayName(const std::string& name, bool input)
{
    if (name.empty() || name == "-")
        return input ? "standard input" : "standard output";
    return name;
}
