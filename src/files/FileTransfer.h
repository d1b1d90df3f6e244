#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Copying and moving files and folders into a folder, as the Files panel's
// paste does it. Folders copy recursively. A name that already exists in
// the target is replaced only when the user agrees, and a replaced file is
// only swapped for the new one once that is completely written. A move
// within one file system is a rename; across file systems the item is
// copied, the copy is checked and only then the original removed.

enum class ReplaceAnswer { Yes, No, Cancel };

struct TransferHooks
{
    // `target` already exists: replace it (a folder: merge into it)?
    std::function<ReplaceAnswer(const QString& target)> askReplace;
    // Called before each file or folder is handled; false cancels the run.
    std::function<bool(const QString& source)> step;
    // Called after every block a copy writes, with its size; false cancels
    // the run (the file being copied is not left half-made).
    std::function<bool(qint64 bytes)> copied;
    // Called after a file or folder was moved from `from` to `to`.
    std::function<void(const QString& from, const QString& to)> moved;
};

struct TransferOutcome
{
    enum Kind { Done, Cancelled, Failed };
    Kind kind = Done;
    QString reason; // why it failed, for the status line
    // The failure was a source that is not a regular file (a pipe, socket
    // or device), which is never opened.
    bool notRegularFile = false;
    int handled = 0; // items of the list copied or moved
    QStringList missing; // sources that were gone when the run began
};

// Checks the whole run first (every refusal happens before anything is
// touched), then copies or moves the items of `sources` into
// `targetFolder`. Sources that no longer exist are skipped and listed in
// `missing`. The run stops at the first failure; the item that failed keeps
// its source. A failure of the system is told as "<reason> (name)".
TransferOutcome TransferItems(const QStringList& sources, const QString& targetFolder, bool move,
    const TransferHooks& hooks = {});

// The bytes a run will write: the sizes of the regular files among and
// inside `sources`, except those a move only renames (same file system).
qint64 TransferSize(const QStringList& sources, const QString& targetFolder, bool move);

// Whether `path` is `folder` itself or lies inside it (links resolved).
bool IsSameOrInside(const QString& path, const QString& folder);
