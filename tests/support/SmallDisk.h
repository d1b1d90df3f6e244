/*
 * Mounts a tmpfs of a set size on a temporary folder so that tests can run out of disk on purpose.
 * The constructor either mounts it or records in m_whyNot why it could not, so callers check
 * IsMounted() before any other use. FreeBytes() reads the free space from statvfs. FillLeaving()
 * takes space with a hidden filler file until about `left` bytes are free, and FreeFiller() gives
 * that space back.
 */
#pragma once

// A small tmpfs mounted on a temporary folder, for disks that fill up.
// Mounting needs root: elsewhere IsMounted() is false and WhyNot() says why,
// for the test to skip with.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        // The tmpfs is sized in bytes; mode=0755 sets the permissions of the mount's root folder.
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        const QByteArray at = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_whyNot = QStringLiteral("cannot mount a tmpfs: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        // This runs before m_dir is destroyed, so the detached unmount comes before the temporary
        // folder itself is removed.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    QString WhyNot() const { return m_whyNot; }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    qint64 FreeBytes() const
    {
        struct statvfs disk
        {
        };
        ::statvfs(QFile::encodeName(m_dir.path()).constData(), &disk);
        // Blocks free to an unprivileged user times the fragment size, e.g. 100 blocks of 4096
        // give 409600; the struct starts at zero, so an unread result gives 0.
        return qint64(disk.f_bavail) * qint64(disk.f_frsize);
    }

    // Takes space with a file of its own until about `left` bytes are free.
    bool FillLeaving(qint64 left)
    {
        // If no more than `left` is free already, nothing is written and the call succeeds.
        const qint64 take = FreeBytes() - left;
        if (take <= 0)
            return true;
        const QByteArray name = QFile::encodeName(FillerPath());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // Allocation starts at the filler's current end, so a second call adds to the same file
        // instead of writing over it.
        const off_t end = ::lseek(fd, 0, SEEK_END);
        const bool ok = ::posix_fallocate(fd, end, take) == 0;
        ::close(fd);
        return ok;
    }
    void FreeFiller() { QFile::remove(FillerPath()); }

private:
    QString FillerPath() const { return m_dir.filePath(QStringLiteral(".filler")); }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};
