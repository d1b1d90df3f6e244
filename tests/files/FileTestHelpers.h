/*
 * Filesystem fixtures for tests that work on real folders: whole-file writes and reads, folder
 * creation, sorted folder listings and two guard classes. TemporaryDataHome points XDG_DATA_HOME
 * at a chosen folder and, on destruction, restores the old value or unsets the variable if it was
 * unset before. TmpfsMount mounts a tmpfs of a given size on a folder when running as root;
 * otherwise, or if mounting fails, it stores a reason string. SKIP_WITHOUT_MOUNT passes that
 * reason to GTEST_SKIP. Neither guard can be copied, so each restore or unmount runs once.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// Small helpers for tests that build real folders in a temporary place.

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal assertion inside a void helper returns only from the helper, so the calling test
    // keeps running after a failed open. Truncate makes shorter new content fully replace longer
    // old content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    // Comparisons against non-empty bytes still fail in that case.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void MakeFolder(const QString& path)
{
    // mkpath creates every missing parent and also succeeds when the folder already exists.
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// The names in a folder, hidden ones included, sorted.
inline QStringList Entries(const QString& folder)
{
    // System includes FIFOs, sockets and device files, so special files show up in the listing.
    // NoDotAndDotDot drops "." and "..", and sorting by name lets tests compare against literal
    // lists.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Points XDG_DATA_HOME (where the trash lives) at a folder while it lives.
class TemporaryDataHome
{
public:
    // Whether the variable is set is stored separately from its value, because an unset variable
    // and an empty one are different states to restore.
    explicit TemporaryDataHome(const QString& folder)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_saved(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(folder);
        qputenv("XDG_DATA_HOME", folder.toUtf8());
        // Trashed entries are expected under <folder>/Trash/files.
        m_trash = folder + QStringLiteral("/Trash/files");
    }
    ~TemporaryDataHome()
    {
        // Puts back exactly the earlier state: the saved value, or no variable at all.
        if (m_wasSet)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    // Copying is forbidden so the environment cannot be restored twice by two destructors.
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    QString trashFiles() const { return m_trash; }

private:
    bool m_wasSet;
    QByteArray m_saved;
    QString m_trash;
};

// A small tmpfs mounted on a folder while it lives, for full disks and other
// file systems. Only root may mount: `reason()` says why there is none.
class TmpfsMount
{
public:
    // The folder is kept as encoded bytes because that is the form mount and umount2 take.
    TmpfsMount(const QString& folder, const QByteArray& size)
        : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        // Checking the effective uid first gives a readable reason instead of a raw EPERM from
        // mount.
        if (::geteuid() != 0) {
            m_reason = "tmpfs mounts need root";
            return;
        }
        // The size becomes the tmpfs mount option, e.g. "8m" gives "size=8m".
        const QByteArray options = "size=" + size;
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) != 0) {
            // errno is read straight after the failed call, before anything else can overwrite it.
            m_reason = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        // Set only on success, so the destructor unmounts only what this object mounted.
        m_mounted = true;
    }
    ~TmpfsMount()
    {
        // MNT_DETACH detaches the mount even while files on it are still open.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Empty when the mount succeeded.
    const std::string& reason() const { return m_reason; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    std::string m_reason;
};

// The do/while(false) wrapper makes the macro a single statement. GTEST_SKIP returns from the
// enclosing function, so this must be used in the test body itself, not in a helper.
#define SKIP_WITHOUT_MOUNT(mount)                                                                  \
    do {                                                                                           \
        if (!(mount).mounted())                                                                    \
            GTEST_SKIP() << (mount).reason();                                                      \
    } while (false)
