#pragma once

#include <QByteArray>
#include <QString>

// How WriteFileSafely may treat the file it replaces.
struct SafeWriteOptions
{
    // A file without a write bit for anyone is replaced only when the user
    // has agreed to it.
    bool replaceReadOnly = false;
};

struct SafeWriteResult
{
    bool ok = false;
    QString error; // the system's reason when not ok
    // A file with several hard links is written in place; when that fails
    // after the new bytes were safely stored beside it, this copy is kept.
    QString keptCopy;
};

// Replaces the file at `path` with `bytes` without ever leaving a truncated
// or empty file behind. The bytes go to a temporary file in the same folder;
// every write, the flush to disk and the close are checked before it is
// renamed over the old file, so a full disk or a size limit leaves the old
// file as it was. The old file's mode bits, and where the process may its
// owner and group, are kept. A symbolic link is followed so that the file
// it points to is replaced, not the link; a file with several hard links is
// rewritten in place so that every name sees the new text.
SafeWriteResult WriteFileSafely(
    const QString& path, const QByteArray& bytes, const SafeWriteOptions& options = {});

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
