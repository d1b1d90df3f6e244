/*
 * Copies or moves a list of files, folders and links into one folder, and measures how many bytes
 * such a run will write. TransferItems makes a Transfer, whose Run checks every source before it
 * touches anything. Run then handles each item in turn: it asks before replacing, and either moves
 * the item or copies it. Copies recurse through CopyItem, which sends links, folders and files
 * each to their own routine. Moves rename; they merge a folder into an existing folder, and across
 * file systems they copy, check the copy and then remove the original. A failure deep in the
 * recursion leaves its text in m_reason, and its kind in m_notRegular, for Run to report.
 */
#include "files/FileTransfer.h"

#include "documents/SafeFileCopy.h"
#include "files/FolderRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the last path component is shown, in single quotes: "/a/b.txt" gives "'b.txt'".
QString Quoted(const QString& path)
{
    return QLatin1Char('\'') + QFileInfo(path).fileName() + QLatin1Char('\'');
}

// Reads errno, so it must be called right after the failing system call, before another call can
// change it.
QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A failure as the status line tells it: the reason, then the name.
QString Named(const QString& reason, const QString& path)
{
    return reason + QStringLiteral(" (") + QFileInfo(path).fileName() + QLatin1Char(')');
}

// A folder that is really a folder (not a link to one).
bool IsRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

// exists() follows links and is false for a link whose target is gone, so the link itself is
// checked as well.
bool Exists(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// Holds the state of one run. m_hooks is a reference, so the hooks must outlive the Transfer;
// TransferItems only makes a temporary one.
class Transfer
{
public:
    Transfer(bool move, const TransferHooks& hooks)
        : m_move(move)
        , m_hooks(hooks)
    { }

    TransferOutcome Run(const QStringList& sources, const QString& targetFolder);

private:
    enum class Result { Ok, Skipped, Cancelled, Failed };

    QString Refusal(const QString& source, const QString& targetFolder) const;
    Result Ask(const QString& target);
    Result CopyItem(const QString& source, const QString& target);
    Result CopyFolder(const QString& source, const QString& target);
    Result CopyFile(const QString& source, const QString& target);
    Result CopyLink(const QString& source, const QString& target);
    Result MoveItem(const QString& source, const QString& target);
    Result MoveAcrossVolumes(const QString& source, const QString& target);
    bool SameContents(const QString& source, const QString& copy) const;
    Result Fail(const QString& reason)
    {
        m_reason = reason;
        return Result::Failed;
    }
    Result Moved(const QString& source, const QString& target)
    {
        if (m_hooks.moved)
            m_hooks.moved(source, target);
        return Result::Ok;
    }

    bool m_move;
    const TransferHooks& m_hooks;
    // Set by Fail and read by Run once the item fails.
    QString m_reason;
    // Set only when CopyFileSafely reports a source that is not a regular file.
    bool m_notRegular = false;
};

// Returns an empty text when the item may go, otherwise why it may not.
QString Transfer::Refusal(const QString& source, const QString& targetFolder) const
{
    const QFileInfo from(source);
    const QString target = JoinPath(targetFolder, from.fileName());
    const QFileInfo to(target);
    // Refuses, for example, copying /a into /a/b or into /a itself.
    if (IsRealFolder(from) && IsSameOrInside(targetFolder, source))
        return QStringLiteral("a folder cannot go into itself");
    if (Exists(to)) {
        // Copying an item onto itself is refused. A move onto itself is allowed here, and Run
        // skips it.
        if (from.canonicalFilePath() == to.canonicalFilePath() && !m_move)
            return Quoted(source) + QStringLiteral(" is already in this folder");
        // A folder never replaces a file, and a file never replaces a folder.
        if (IsRealFolder(from) != IsRealFolder(to))
            return Quoted(target) + QStringLiteral(" is a ")
                + (IsRealFolder(to) ? QStringLiteral("folder") : QStringLiteral("file"))
                + QStringLiteral(" there");
    }
    return QString();
}

TransferOutcome Transfer::Run(const QStringList& sources, const QString& targetFolder)
{
    TransferOutcome outcome;
    if (!QFileInfo(targetFolder).isDir()) {
        outcome.kind = TransferOutcome::Failed;
        outcome.reason = Quoted(targetFolder) + QStringLiteral(" is not a folder");
        return outcome;
    }
    // First pass: missing sources are only listed, and the first refusal ends the run before any
    // item is touched.
    for (const QString& source : sources) {
        if (!Exists(QFileInfo(source))) {
            outcome.missing << source;
            continue;
        }
        if (const QString refusal = Refusal(source, targetFolder); !refusal.isEmpty()) {
            outcome.kind = TransferOutcome::Failed;
            outcome.reason = refusal;
            return outcome;
        }
    }
    // Second pass: Exists is checked again, so a source that went away after the first pass is
    // skipped silently.
    for (const QString& source : sources) {
        const QFileInfo from(source);
        if (!Exists(from))
            continue;
        const QString target = JoinPath(targetFolder, from.fileName());
        // Skipped items count neither as handled nor as failed.
        if (m_move && from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            continue; // already where it should go
        if (m_hooks.step && !m_hooks.step(source)) {
            outcome.kind = TransferOutcome::Cancelled;
            return outcome;
        }
        Result r = Result::Ok;
        // Skipped leaves the item untouched and uncounted; Cancelled and Failed end the run below.
        if (Exists(QFileInfo(target)))
            r = Ask(target);
        if (r == Result::Ok)
            r = m_move ? MoveItem(source, target) : CopyItem(source, target);
        if (r == Result::Cancelled) {
            outcome.kind = TransferOutcome::Cancelled;
            return outcome;
        }
        if (r == Result::Failed) {
            outcome.kind = TransferOutcome::Failed;
            outcome.reason = m_reason;
            outcome.notRegularFile = m_notRegular;
            return outcome;
        }
        if (r == Result::Ok)
            ++outcome.handled;
    }
    return outcome;
}

Transfer::Result Transfer::Ask(const QString& target)
{
    // Cancel, and any answer not listed, stop the run.
    if (!m_hooks.askReplace)
        return Result::Skipped; // without anyone to ask, nothing is replaced
    switch (m_hooks.askReplace(target)) {
    case ReplaceAnswer::Yes:
        return Result::Ok;
    case ReplaceAnswer::No:
        return Result::Skipped;
    case ReplaceAnswer::Cancel:
        break;
    }
    return Result::Cancelled;
}

// The link test comes first because isDir follows links: a link to a folder is copied as a link,
// not as the folder's contents.
Transfer::Result Transfer::CopyItem(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (from.isSymLink())
        return CopyLink(source, target);
    if (from.isDir())
        return CopyFolder(source, target);
    return CopyFile(source, target);
}

Transfer::Result Transfer::CopyFolder(const QString& source, const QString& target)
{
    // created records whether this call made the folder. A folder that was already there is merged
    // into, and it is never removed on failure.
    const bool created = !Exists(QFileInfo(target));
    if (created && !QDir().mkdir(target))
        return Fail(Named(SystemError(), target));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    Result result = Result::Ok;
    for (const QString& name : QDir(source).entryList(all, QDir::Name)) {
        const QString from = JoinPath(source, name);
        const QString to = JoinPath(target, name);
        if (m_hooks.step && !m_hooks.step(from)) {
            result = Result::Cancelled;
            break;
        }
        Result r = Result::Ok;
        if (Exists(QFileInfo(to))) {
            // Different kinds under one name fail instead of asking.
            if (IsRealFolder(QFileInfo(from)) != IsRealFolder(QFileInfo(to))) {
                r = Fail(Quoted(to) + QStringLiteral(" is in the way"));
            } else {
                r = Ask(to);
            }
        }
        if (r == Result::Ok)
            r = CopyItem(from, to);
        // Skipped entries do not end the loop, so a copied folder may lack the entries the user
        // chose to keep.
        if (r == Result::Cancelled || r == Result::Failed) {
            result = r;
            break;
        }
    }
    // The permissions are set only after the entries are written, so a source folder without write
    // permission does not block filling the copy.
    if (result != Result::Ok && created)
        QDir(target).removeRecursively(); // a half-made copy is no use
    else if (created)
        QFile::setPermissions(target, QFileInfo(source).permissions());
    return result;
}

Transfer::Result Transfer::CopyFile(const QString& source, const QString& target)
{
    // The copied hook reaches every block written, so progress and cancelling work inside a single
    // large file.
    const SafeCopyResult copy = CopyFileSafely(source, target, m_hooks.copied);
    switch (copy.kind) {
    case SafeCopyResult::Copied:
        return Result::Ok;
    case SafeCopyResult::NotRegular:
        m_notRegular = true;
        return Fail(Named(QStringLiteral("not a regular file"), source));
    case SafeCopyResult::Cancelled:
        return Result::Cancelled;
    case SafeCopyResult::Failed:
        break;
    }
    return Fail(Named(copy.error, source));
}

// Copies the link's own text, not what it points to. readlink writes no terminating zero, and
// truncating to n leaves exactly that text.
Transfer::Result Transfer::CopyLink(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(source);
    QByteArray points(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(from.constData(), points.data(), points.size());
    if (n < 0)
        return Fail(Named(SystemError(), source));
    points.truncate(n);
    const QByteArray to = QFile::encodeName(target);
    // symlink fails on a name that is taken, so an existing entry, already agreed to be replaced,
    // is removed first.
    if (Exists(QFileInfo(target)) && ::unlink(to.constData()) != 0)
        return Fail(Named(SystemError(), target));
    if (::symlink(points.constData(), to.constData()) != 0)
        return Fail(Named(SystemError(), target));
    return Result::Ok;
}

// Merges a folder into an existing folder, renames everything else, and falls back to copying
// across file systems.
Transfer::Result Transfer::MoveItem(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (IsRealFolder(from) && IsRealFolder(to)) {
        // Merge into the folder that is there, one entry at a time.
        const QDir::Filters all
            = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& name : QDir(source).entryList(all, QDir::Name)) {
            const QString childFrom = JoinPath(source, name);
            const QString childTo = JoinPath(target, name);
            if (m_hooks.step && !m_hooks.step(childFrom))
                return Result::Cancelled;
            Result r = Result::Ok;
            if (Exists(QFileInfo(childTo))) {
                if (IsRealFolder(QFileInfo(childFrom)) != IsRealFolder(QFileInfo(childTo)))
                    return Fail(Quoted(childTo) + QStringLiteral(" is in the way"));
                // Subfolders that exist on both sides are merged without a question; only other
                // existing entries are asked about.
                if (!IsRealFolder(QFileInfo(childTo)))
                    r = Ask(childTo);
            }
            if (r == Result::Ok)
                r = MoveItem(childFrom, childTo);
            if (r == Result::Cancelled || r == Result::Failed)
                return r;
        }
        ::rmdir(QFile::encodeName(source).constData()); // stays when something was kept
        return Result::Ok;
    }
    // rename swaps an existing file at the target for the source in one step.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return Moved(source, target);
    // EXDEV: the target is on another file system, where rename cannot work.
    if (errno == EXDEV)
        return MoveAcrossVolumes(source, target);
    return Fail(Named(SystemError(), source));
}

Transfer::Result Transfer::MoveAcrossVolumes(const QString& source, const QString& target)
{
    // Anything but Ok, including a cancelled copy, is passed back, and the original stays.
    const Result copied = CopyItem(source, target);
    if (copied != Result::Ok)
        return copied;
    if (!SameContents(source, target))
        return Fail(QStringLiteral("the copy of ") + Quoted(source)
            + QStringLiteral(" differs from it; the original was kept"));
    const QFileInfo from(source);
    const bool removed
        = IsRealFolder(from) ? QDir(source).removeRecursively() : QFile::remove(source);
    if (!removed)
        return Fail(QStringLiteral("copied, but cannot remove ") + Quoted(source));
    return Moved(source, target);
}

// The check after a copy across volumes: the same entries, every file of
// the same size.
bool Transfer::SameContents(const QString& source, const QString& copy) const
{
    // Compares only the kinds of the entries, their names and the sizes of the files, not their
    // bytes. For example, a 10-byte file and its 10-byte copy pass.
    const QFileInfo a(source);
    const QFileInfo b(copy);
    if (a.isSymLink())
        return b.isSymLink();
    if (!IsRealFolder(a))
        return !IsRealFolder(b) && a.size() == b.size();
    if (!IsRealFolder(b))
        return false;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList names = QDir(source).entryList(all, QDir::Name);
    if (names != QDir(copy).entryList(all, QDir::Name))
        return false;
    for (const QString& name : names) {
        if (!SameContents(JoinPath(source, name), JoinPath(copy, name)))
            return false;
    }
    return true;
}

} // namespace

// Each call gets a fresh Transfer, so no failure text or flag carries over from an earlier run.
TransferOutcome TransferItems(
    const QStringList& sources, const QString& targetFolder, bool move, const TransferHooks& hooks)
{
    return Transfer(move, hooks).Run(sources, targetFolder);
}

namespace {

// The bytes of the regular files at and under `path`, links not followed.
qint64 BytesUnder(const QString& path)
{
    // lstat does not follow links, and a path that cannot be read counts as 0 bytes.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0;
    qint64 total = 0;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : QDir(path).entryList(all))
        total += BytesUnder(JoinPath(path, name));
    return total;
}

dev_t DeviceOf(const QString& path)
{
    struct stat st;
    // dev_t(-1) stands for a path that cannot be read.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

} // namespace

qint64 TransferSize(const QStringList& sources, const QString& targetFolder, bool move)
{
    const dev_t target = DeviceOf(targetFolder);
    qint64 total = 0;
    for (const QString& source : sources) {
        // A move on the same device only renames the item, so it adds nothing to the total.
        if (move && DeviceOf(source) == target)
            continue; // renamed, nothing written
        total += BytesUnder(source);
    }
    return total;
}

bool IsSameOrInside(const QString& path, const QString& folder)
{
    // The canonical path is empty for a path that does not exist, so such paths are never inside
    // anything.
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    if (p.isEmpty() || f.isEmpty())
        return false;
    // The slash keeps "/a/bc" from counting as inside "/a/b". A folder that already ends in a
    // slash, such as "/", is used as it is.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}
