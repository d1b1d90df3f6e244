#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// How WriteFileSafely may treat the file it replaces.
struct SafeWriteOptions
{
    // A file without a write bit for anyone is replaced only when the user
    // has agreed to it.
    bool replaceReadOnly = false;
    // The mode of a file that did not exist yet; -1: what the umask allows.
    int newFileMode = -1;
};

struct SafeWriteResult
{
    bool ok = false;
    QString error; // the system's reason when not ok
    // A file rewritten in place whose rewriting failed part-way: the new
    // bytes were stored safely beside it first, and this copy is kept.
    QString keptCopy;
};

// Replaces the file at `path` with `bytes` without ever leaving a truncated
// or empty file behind. The bytes go to a temporary file in the same folder;
// every write, the flush to disk and the close are checked before it is
// renamed over the old file, so a full disk or a size limit leaves the old
// file as it was. The new file gets everything the old one had besides its
// bytes: owner, group, mode bits and extended attributes (POSIX ACLs among
// them). A symbolic link is followed so that the file it points to is
// replaced, not the link.
//
// A file that a rename would change in more than its bytes is rewritten in
// place instead: one with several hard links (the other names would keep
// the old text), one whose owner, group or attributes this process cannot
// give a new file, and one in a folder this process may not write. Its new
// length is reserved on the disk first, so that a full disk or a size limit
// is found before a byte of it changes; where the folder allows, a copy of
// the new bytes is kept beside it until the rewrite is synced.
SafeWriteResult WriteFileSafely(
    const QString& path, const QByteArray& bytes, const SafeWriteOptions& options = {});

// Bytes handed over in pieces, so that a big text need not be joined into
// one block before it is written. Pieces() may be called more than once and
// gives the same Size() bytes each time.
class ByteSource
{
public:
    using Sink = std::function<bool(const char* data, qsizetype size)>;
    virtual ~ByteSource() = default;
    virtual qint64 Size() const = 0;
    // Hands the bytes to `sink` in order; stops and returns false as soon as
    // the sink returns false.
    virtual bool Pieces(const Sink& sink) const = 0;
};

// The same, with the bytes taken from a source.
SafeWriteResult WriteFileSafely(
    const QString& path, const ByteSource& bytes, const SafeWriteOptions& options = {});

// The same, for callers that only need the reason of a failure.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error);

// True when the file exists and has no write bit for anyone.
bool IsReadOnlyForEveryone(const QString& path);

// Shared with the streaming copy (SafeFileCopy): a new file beside `target`
// named after it and created exclusively (its path in `tempPath`); writing
// every byte (false with errno set); flushing the folder that holds `path`.
int CreateTemporaryBeside(const QString& target, QByteArray* tempPath);
bool WriteAllBytes(int fd, const QByteArray& bytes);
void SyncFolderOf(const QString& path);

// Makes `folder` and every missing folder above it, each new one readable
// only by its owner (mode 0700); folders that exist keep their modes.
bool MakePrivateFolder(const QString& folder, QString* error = nullptr);
