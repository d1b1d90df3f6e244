#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Lists the regular files under a folder for the folder search, in name
// order, folder by folder. Folders whose name starts with "." are left out,
// as the Files panel leaves them out (hidden files are listed, as there).
// Symbolic links are followed, but a folder is entered only once, so a link
// back to an ancestor (a loop) or to a folder already walked is passed
// over. Named pipes, devices and sockets are never listed: reading them
// could block or yield bytes that are no file's.
struct FolderWalkResult
{
    QStringList files;
    // "path: reason" for each link or folder that could not be followed or
    // opened (a dangling link, a folder without read permission).
    QStringList unreadable;
    int linkLoops = 0; // folders reached a second time and passed over
};

// `root` may be a folder or a single file. Each path in the result starts
// with `root`. `onFile` (optional) is called for each file as it is found;
// the walk stops early when `cancel` is set.
FolderWalkResult WalkFolder(const QString& root, const std::atomic<bool>& cancel,
    const std::function<void(const QString&)>& onFile = {});
