/*
 * Keeps this run's recovery copies of unsaved documents on disk and finds those that earlier runs
 * left behind. Each running program owns one folder under the root and holds an flock on its
 * "lock" file, which also stores its pid. A folder whose lock can be taken belongs to no live
 * program. A record is a header of "key value" lines, a blank line, then the UTF-8 text.
 * RecoveryBytes writes it through WriteFileSafely, and ParseRecovery reads it back. ClaimOrphans
 * holds the lock descriptors of foreign folders until Release, or until DiscardClaimed deletes
 * their records first.
 */
#include "documents/RecoveryStore.h"

#include "documents/SafeFileWriter.h"
#include "textengine/TextStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "KivoEdit recovery 1";
constexpr char kLockName[] = "lock";
// A header is a few short lines and one path.
constexpr qint64 kMaxHeader = 64 * 1024;

QString LineEndKey(LineEnd e)
{
    switch (e) {
    case LineEnd::CRLF:
        return QStringLiteral("CRLF");
    case LineEnd::CR:
        return QStringLiteral("CR");
    case LineEnd::LFCR:
        return QStringLiteral("LFCR");
    case LineEnd::LF:
        break;
    }
    return QStringLiteral("LF");
}

bool LineEndFromKey(QByteArrayView key, LineEnd* e)
{
    // Matches against the same keys that LineEndKey writes, so the two stay in step. An unknown
    // key fails the whole parse.
    for (LineEnd candidate : {LineEnd::CRLF, LineEnd::LF, LineEnd::CR, LineEnd::LFCR}) {
        if (key == LineEndKey(candidate).toLatin1()) {
            *e = candidate;
            return true;
        }
    }
    return false;
}

// Locks `fd` without waiting. 1: locked, 0: someone else holds it, -1: locks
// do not work here.
int TryLock(int fd)
{
    // Any error other than EWOULDBLOCK, for example on a file system without flock, gives -1, and
    // callers then fall back to the stored pid.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 1;
    return errno == EWOULDBLOCK ? 0 : -1;
}

bool ProcessRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user, so it counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

qint64 PidIn(const QString& lockFile)
{
    QFile f(lockFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // An empty, unreadable or non-numeric lock file yields 0, which ProcessRuns treats as not
    // running.
    return f.read(32).trimmed().toLongLong();
}

// Everything before the text; `textBytes` is the text's length in UTF-8.
QByteArray RecoveryHeader(const RecoveryRecord& r, qint64 textBytes)
{
    QByteArray out;
    out += kMagic;
    // Percent-encoding keeps "/" but escapes spaces and newlines, so a path cannot break the
    // one-line-per-key layout.
    out += "\npath " + QUrl::toPercentEncoding(r.path, "/");
    out += "\nencoding " + QUrl::toPercentEncoding(r.encoding);
    out += "\nlineEnd " + LineEndKey(r.lineEnd).toLatin1();
    out += "\nbom " + QByteArray(r.bom ? "1" : "0");
    out += "\ntab " + QByteArray::number(r.tab);
    out += "\ntime " + r.time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    out += "\nlength " + QByteArray::number(textBytes);
    out += "\n\n";
    return out;
}

// A record's bytes with its text encoded from a snapshot a piece at a time
// into one small buffer. Joining and encoding a big text whole would fault
// in fresh memory three times its size on every write, and that kernel work
// holds up the typing thread's helpers on the other core.
class RecoveryBytes : public ByteSource
{
public:
    RecoveryBytes(const RecoveryRecord& record, const TextStore& text)
        : m_text(text)
    {
        // The header must state the length before any text is written. This first pass therefore
        // only counts bytes, and Pieces encodes the text a second time.
        qint64 textBytes = 0;
        Encode([&](const char*, qsizetype size) {
            textBytes += size;
            return true;
        });
        m_header = RecoveryHeader(record, textBytes);
        m_size = m_header.size() + textBytes;
    }
    qint64 Size() const override { return m_size; }
    bool Pieces(const Sink& sink) const override
    {
        return sink(m_header.constData(), m_header.size()) && Encode(sink);
    }

private:
    bool Encode(const Sink& sink) const
    {
        constexpr qsizetype kSlice = 64 * 1024; // UTF-16 units
        QStringEncoder encoder(QStringEncoder::Utf8);
        // The buffer holds the worst-case UTF-8 size of one 64K-unit slice and is reused for every
        // slice.
        m_buffer.resize(encoder.requiredSpace(kSlice));
        bool ok = true;
        m_text.ForEachPiece(0, m_text.Length(), [&](QStringView piece) {
            for (qsizetype at = 0; ok && at < piece.size(); at += kSlice) {
                // One encoder for the whole text: it would carry half a
                // surrogate pair over to the next slice.
                const QStringView slice = piece.mid(at, kSlice);
                char* end = encoder.appendToBuffer(m_buffer.data(), slice);
                // Every slice starts at the front of the same buffer, so the sink must consume the
                // bytes before the next slice overwrites them. Once ok is false, the loop
                // condition skips the rest.
                ok = sink(m_buffer.constData(), end - m_buffer.constData());
            }
        });
        return ok;
    }

    const TextStore& m_text;
    QByteArray m_header;
    qint64 m_size = 0;
    mutable QByteArray m_buffer;
};

} // namespace

QByteArray SerializeRecovery(const RecoveryRecord& r)
{
    const QByteArray text = r.text.toUtf8();
    return RecoveryHeader(r, text.size()) + text;
}

bool ParseRecovery(const QByteArray& bytes, RecoveryRecord* record, bool withText)
{
    // The first blank line ends the header; a "\n\n" inside the text comes after it and does not
    // matter.
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0 || !bytes.startsWith(QByteArray(kMagic) + '\n'))
        return false;
    RecoveryRecord r;
    qint64 length = -1;
    bool sawPath = false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        bool ok = true;
        if (key == "path") {
            r.path = QUrl::fromPercentEncoding(value);
            sawPath = true;
        } else if (key == "encoding") {
            r.encoding = QUrl::fromPercentEncoding(value);
        } else if (key == "lineEnd") {
            ok = LineEndFromKey(value, &r.lineEnd);
        } else if (key == "bom") {
            r.bom = value == "1";
        } else if (key == "tab") {
            r.tab = value.toInt(&ok);
        } else if (key == "time") {
            r.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
            ok = r.time.isValid();
        } else if (key == "length") {
            length = value.toLongLong(&ok);
        }
        if (!ok)
            return false;
    }
    // A header-only read has no body to compare, so the length is checked only with withText;
    // ReadFile checks it against the file size instead.
    const qint64 body = bytes.size() - (end + 2);
    if (!sawPath || length < 0 || (withText && body != length))
        return false;
    r.size = length;
    if (withText)
        r.text = QString::fromUtf8(bytes.constData() + end + 2, length);
    *record = r;
    return true;
}

// ---------------------------------------------------------------- store

RecoveryStore::RecoveryStore(QString root)
    : m_root(std::move(root))
{ }

RecoveryStore::~RecoveryStore()
{
    // Only the claims are released here; this run's folder stays on disk. Once its descriptor is
    // closed it is unlocked, so a later start treats it as an orphan unless Close ran first.
    Release();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString RecoveryStore::RootIn(const QString& configFolder)
{
    return configFolder + QStringLiteral("/recovery");
}

bool RecoveryStore::Open(QString* error)
{
    if (IsOpen())
        return true;
    // Copies of private files: nobody but the user may read them.
    if (!MakePrivateFolder(m_root, error))
        return false;
    ::chmod(QFile::encodeName(m_root).constData(), 0700); // made by an older version
    // The folder is made and locked under a name nobody lists, then renamed:
    // another program never sees it without its lock.
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    // The name joins the pid and the current milliseconds, so two runs, or two opens in one run,
    // get different folders.
    const QString building = m_root + QStringLiteral("/.new-") + name;
    if (::mkdir(QFile::encodeName(building).constData(), 0700) != 0) {
        *error = QStringLiteral("cannot write in \"%1\": %2")
                     .arg(m_root, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const QByteArray lockPath = QFile::encodeName(building + QLatin1Char('/') + kLockName);
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // A lock held by someone else aborts. A result of -1 (locks not supported) is accepted, and
    // the written pid is then the only sign of ownership.
    if (fd < 0 || TryLock(fd) == 0 || ::write(fd, pid.constData(), pid.size()) != pid.size()) {
        *error = QString::fromLocal8Bit(strerror(errno));
        if (fd >= 0)
            ::close(fd);
        QDir(building).removeRecursively();
        return false;
    }
    const QString folder = m_root + QLatin1Char('/') + name;
    // The rename keeps the open descriptor and its flock, so the folder appears under its final
    // name already locked.
    if (!QDir().rename(building, folder)) {
        *error = QStringLiteral("cannot write in \"%1\"").arg(m_root);
        ::close(fd);
        QDir(building).removeRecursively();
        return false;
    }
    m_folder = folder;
    m_lockFd = fd;
    return true;
}

QString RecoveryStore::FileFor(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + QLatin1String(kSuffix);
}

bool RecoveryStore::Write(const QString& id, const RecoveryRecord& record, QString* error)
{
    return Write(id, record, TextStore(record.text), error);
}

bool RecoveryStore::Write(
    const QString& id, const RecoveryRecord& record, const TextStore& text, QString* error)
{
    // The folder may not have been made at the start, or have been removed
    // under the running program: it is made afresh.
    if (IsOpen() && !QFileInfo::exists(m_folder)) {
        ::close(m_lockFd);
        m_lockFd = -1;
        m_folder.clear();
    }
    // Open is retried on every write, so a store that could not open at start-up can still keep
    // records later.
    if (!IsOpen() && !Open(error))
        return false;
    SafeWriteOptions options;
    options.newFileMode = 0600;
    const SafeWriteResult written
        = WriteFileSafely(FileFor(id), RecoveryBytes(record, text), options);
    if (!written.ok)
        *error = written.error;
    return written.ok;
}

bool RecoveryStore::Adopt(const QString& file, const QString& id, QString* error)
{
    if (!IsOpen()) {
        *error = QStringLiteral("no recovery folder");
        return false;
    }
    // rename moves the file without copying, and the record keeps its contents under this run's
    // id.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(FileFor(id)).constData())
        != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

void RecoveryStore::Remove(const QString& id)
{
    if (IsOpen())
        QFile::remove(FileFor(id));
}

void RecoveryStore::Close()
{
    if (!IsOpen())
        return;
    // The folder is deleted before its descriptor is closed, so it is never seen unlocked.
    QDir(m_folder).removeRecursively();
    ::close(m_lockFd);
    m_lockFd = -1;
    m_folder.clear();
}

bool RecoveryStore::OwnerAlive(const QString& folder)
{
    const QString lockFile = folder + QLatin1Char('/') + kLockName;
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false; // never locked, or left half made
    const int locked = TryLock(fd);
    ::close(fd); // also drops the lock just taken
    if (locked >= 0)
        return locked == 0;
    return ProcessRuns(PidIn(lockFile));
}

QList<RecoveryRecord> RecoveryStore::ClaimOrphans(QStringList* unreadable)
{
    QList<RecoveryRecord> records;
    const QDir root(m_root);
    for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = entry.absoluteFilePath();
        if (folder == QFileInfo(m_folder).absoluteFilePath())
            continue;
        // Folders claimed by an earlier call are not returned twice.
        if (std::any_of(m_claimed.cbegin(), m_claimed.cend(),
                [&](const Claim& c) { return c.folder == folder; }))
            continue;
        const QByteArray lockPath = QFile::encodeName(folder + QLatin1Char('/') + kLockName);
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            // On success the lock now belongs to this run through fd, which stops another starting
            // program from claiming the same folder.
            const int locked = TryLock(fd);
            if (locked == 0 || (locked < 0 && ProcessRuns(PidIn(folder + "/" + kLockName)))) {
                ::close(fd); // a running program's own folder
                continue;
            }
        }
        QStringList damaged;
        // Only headers are read here; RestoreRecords reads the text later.
        const QList<RecoveryRecord> found = ReadFolder(folder, false, &damaged);
        if (unreadable)
            *unreadable += damaged;
        if (found.isEmpty()) {
            if (fd >= 0)
                ::close(fd);
            // Nothing left to offer: an emptied folder of an old run goes,
            // one holding files that cannot be read stays as it is.
            if (damaged.isEmpty() && !entry.fileName().startsWith(QLatin1Char('.')))
                RemoveFolderOf(folder, {});
            continue;
        }
        QStringList files;
        for (const RecoveryRecord& r : found)
            files << r.file;
        // The claim keeps fd, and with it the lock, together with the exact record files that
        // DiscardClaimed may delete.
        m_claimed.append({folder, fd, files});
        records += found;
    }
    return records;
}

void RecoveryStore::Release()
{
    for (const Claim& c : std::as_const(m_claimed)) {
        if (c.fd >= 0)
            ::close(c.fd);
    }
    m_claimed.clear();
}

void RecoveryStore::DiscardClaimed()
{
    for (const Claim& c : std::as_const(m_claimed))
        RemoveFolderOf(c.folder, c.files);
    Release();
}

void RecoveryStore::RemoveFolderOf(const QString& folder, const QStringList& records)
{
    QDir dir(folder);
    // Only the listed records go. Unreadable files, or records added after the claim, stay and
    // keep the folder.
    for (const QString& file : records)
        QFile::remove(file);
    // What an interrupted write left beside a record, and the lock.
    const QStringList leftovers
        = dir.entryList({QStringLiteral("*") + QLatin1String(kSuffix) + QStringLiteral(".kivo-*")},
            QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        dir.remove(name);
    const QStringList rest = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The folder goes only when the lock file is all that is left, so a folder still holding an
    // unreadable record survives.
    if (rest == QStringList {QLatin1String(kLockName)}) {
        dir.remove(QLatin1String(kLockName));
        dir.rmdir(folder);
    }
}

bool RecoveryStore::ReadFile(const QString& file, RecoveryRecord* record, bool withText)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Without the text, at most kMaxHeader bytes are read, enough for the header.
    const QByteArray bytes = withText ? f.readAll() : f.read(kMaxHeader);
    RecoveryRecord r;
    if (!ParseRecovery(bytes, &r, withText))
        return false;
    // Without the text, the length still has to match the file.
    if (!withText) {
        // For example, a 120-byte header with length 500 needs a 620-byte file; a truncated or
        // longer file is rejected.
        const qsizetype header = bytes.indexOf("\n\n") + 2;
        if (f.size() != header + r.size)
            return false;
    }
    r.file = QFileInfo(file).absoluteFilePath();
    *record = r;
    return true;
}

QList<RecoveryRecord> RecoveryStore::ReadFolder(
    const QString& folder, bool withText, QStringList* unreadable)
{
    QList<RecoveryRecord> records;
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        RecoveryRecord r;
        const QString file = folder + QLatin1Char('/') + name;
        if (ReadFile(file, &r, withText))
            records.append(r);
        else if (unreadable)
            unreadable->append(QFileInfo(file).absoluteFilePath());
    }
    // Files come sorted by name, and stable_sort keeps that name order among records with the same
    // tab.
    std::stable_sort(records.begin(), records.end(),
        [](const RecoveryRecord& a, const RecoveryRecord& b) { return a.tab < b.tab; });
    return records;
}
