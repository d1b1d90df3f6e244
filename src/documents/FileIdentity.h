#pragma once

#include <QString>
#include <cstdint>

// Which file a path names and the state it was in: enough to tell that two
// paths name one file (device and inode) and that a file was changed by
// another program since it was read or written (size and modification time).
struct FileIdentity
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // modification time in nanoseconds

    // Follows symbolic links, as opening the path does.
    static FileIdentity Of(const QString& path);

    bool SameFileAs(const FileIdentity& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    bool operator==(const FileIdentity&) const = default;
};

// The kind of thing a path names, for refusing what cannot be opened as a
// document: a named pipe, a device or a socket would block or mislead.
enum class PathKind { Missing, RegularFile, Folder, Other };
PathKind KindOfPath(const QString& path);
