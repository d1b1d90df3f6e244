/*
 * Lists files by walking folders depth first with opendir, readdir and stat, so any link is
 * resolved to whatever it points at. Each folder's names are read whole, sorted, and visited in
 * order. Folders are identified by device and inode in one set for the whole walk. Each regular
 * file is added to out.files and handed to onFile at once. A failed stat or opendir records "path:
 * reason" and goes on. The cancel flag is checked before each folder and each entry.
 */
#include "search/FolderWalk.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using FolderId = std::pair<dev_t, ino_t>;

QString Reason(int error)
{
    // strerror gives text in the local encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

class Walker
{
public:
    Walker(const std::atomic<bool>& cancel, const std::function<void(const QString&)>& onFile,
        FolderWalkResult& out)
        : cancel(cancel)
        , onFile(onFile)
        , out(out)
    { }

    void Folder(const std::string& path, const struct stat& st)
    {
        if (cancel.load(std::memory_order_relaxed))
            return;
        // Every folder once: a link back up the tree, or a second way into
        // a folder already searched, would only repeat it (or never end).
        if (!entered.insert({st.st_dev, st.st_ino}).second) {
            ++out.linkLoops;
            return;
        }
        std::vector<std::string> names;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                names.emplace_back(name);
            }
            closedir(dir);
        } else {
            // errno is read right after opendir fails, before any other call can change it.
            Unreadable(path, errno);
            return;
        }
        // The sort compares bytes, so "B" comes before "a".
        std::sort(names.begin(), names.end());
        // A root such as "/" already ends in a slash, which avoids paths like "//etc".
        const std::string prefix = path.ends_with('/') ? path : path + '/';
        for (const std::string& name : names)
            Entry(prefix + name, name[0] == '.');
    }

    void Entry(const std::string& path, bool hidden)
    {
        if (cancel.load(std::memory_order_relaxed))
            return;
        struct stat st;
        // stat follows links, so a link to a folder is walked as that folder.
        if (stat(path.c_str(), &st) != 0) {
            Unreadable(path, errno); // a dangling link, or a name gone since
            return;
        }
        // Pipes, devices and sockets match neither test and are left out without a note.
        if (S_ISDIR(st.st_mode)) {
            if (!hidden)
                Folder(path, st);
        } else if (S_ISREG(st.st_mode)) {
            const QString name = QFile::decodeName(QByteArray::fromStdString(path));
            out.files << name;
            if (onFile)
                onFile(name);
        }
    }

    void Unreadable(const std::string& path, int error)
    {
        out.unreadable << QStringLiteral("%1: %2").arg(
            QFile::decodeName(QByteArray::fromStdString(path)), Reason(error));
    }

private:
    const std::atomic<bool>& cancel;
    const std::function<void(const QString&)>& onFile;
    FolderWalkResult& out;
    std::set<FolderId> entered;
};

} // namespace

FolderWalkResult WalkFolder(const QString& root, const std::atomic<bool>& cancel,
    const std::function<void(const QString&)>& onFile)
{
    FolderWalkResult out;
    Walker walker(cancel, onFile, out);
    const std::string path = QFile::encodeName(root).toStdString();
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        walker.Unreadable(path, errno);
    else if (S_ISDIR(st.st_mode))
        walker.Folder(path, st); // the folder asked for is searched even when hidden
    else
        walker.Entry(path, false);
    return out;
}
