/*
 * Reads a path's status with stat, which follows symbolic links, to fill a FileIdentity or
 * classify the path; when stat fails, Of returns an identity whose exists stays false and
 * KindOfPath returns Missing.
 */
#include "documents/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

FileIdentity FileIdentity::Of(const QString& path)
{
    FileIdentity id;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    // Seconds and nanoseconds are folded into one count.
    id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

PathKind KindOfPath(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}
