#include "files/FileTransfer.h"

#include "files/FolderRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Quoted(const QString& path)
{
    return QLatin1Char('\'') + QFileInfo(path).fileName() + QLatin1Char('\'');
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A folder that is really a folder (not a link to one).
bool IsRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

bool Exists(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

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

    bool m_move;
    const TransferHooks& m_hooks;
    QString m_reason;
};

QString Transfer::Refusal(const QString& source, const QString& targetFolder) const
{
    const QFileInfo from(source);
    const QString target = JoinPath(targetFolder, from.fileName());
    const QFileInfo to(target);
    if (IsRealFolder(from) && IsSameOrInside(targetFolder, source))
        return QStringLiteral("a folder cannot go into itself");
    if (Exists(to)) {
        if (from.canonicalFilePath() == to.canonicalFilePath() && !m_move)
            return Quoted(source) + QStringLiteral(" is already in this folder");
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
    for (const QString& source : sources) {
        if (!Exists(QFileInfo(source)))
            continue;
        if (const QString refusal = Refusal(source, targetFolder); !refusal.isEmpty()) {
            outcome.kind = TransferOutcome::Failed;
            outcome.reason = refusal;
            return outcome;
        }
    }
    for (const QString& source : sources) {
        const QFileInfo from(source);
        if (!Exists(from))
            continue;
        const QString target = JoinPath(targetFolder, from.fileName());
        if (m_move && from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            continue; // already where it should go
        if (m_hooks.step && !m_hooks.step(source)) {
            outcome.kind = TransferOutcome::Cancelled;
            return outcome;
        }
        Result r = Result::Ok;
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
            return outcome;
        }
        if (r == Result::Ok)
            ++outcome.handled;
    }
    return outcome;
}

Transfer::Result Transfer::Ask(const QString& target)
{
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
    const bool created = !Exists(QFileInfo(target));
    if (created && !QDir().mkdir(target))
        return Fail(
            QStringLiteral("cannot make ") + Quoted(target) + QStringLiteral(": ") + SystemError());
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
            if (IsRealFolder(QFileInfo(from)) != IsRealFolder(QFileInfo(to))) {
                r = Fail(Quoted(to) + QStringLiteral(" is in the way"));
            } else {
                r = Ask(to);
            }
        }
        if (r == Result::Ok)
            r = CopyItem(from, to);
        if (r == Result::Cancelled || r == Result::Failed) {
            result = r;
            break;
        }
    }
    if (result != Result::Ok && created)
        QDir(target).removeRecursively(); // a half-made copy is no use
    else if (created)
        QFile::setPermissions(target, QFileInfo(source).permissions());
    return result;
}

Transfer::Result Transfer::CopyFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read ") + Quoted(source) + QStringLiteral(": ")
            + in.errorString());
    // The new file is written beside the target under a temporary name and
    // takes the target's name only when complete.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write ") + Quoted(target) + QStringLiteral(": ")
            + out.errorString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (true) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            return Fail(QStringLiteral("cannot read ") + Quoted(source) + QStringLiteral(": ")
                + in.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            break; // commit reports the error
    }
    if (!out.commit())
        return Fail(QStringLiteral("cannot write ") + Quoted(target) + QStringLiteral(": ")
            + out.errorString());
    // Keep the permissions and the last-write time, as a file manager does.
    QFile::setPermissions(target, in.permissions());
    struct stat st;
    if (::stat(QFile::encodeName(source).constData(), &st) == 0) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0);
    }
    return Result::Ok;
}

Transfer::Result Transfer::CopyLink(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(source);
    QByteArray points(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(from.constData(), points.data(), points.size());
    if (n < 0)
        return Fail(
            QStringLiteral("cannot read ") + Quoted(source) + QStringLiteral(": ") + SystemError());
    points.truncate(n);
    const QByteArray to = QFile::encodeName(target);
    if (Exists(QFileInfo(target)) && ::unlink(to.constData()) != 0)
        return Fail(QStringLiteral("cannot replace ") + Quoted(target) + QStringLiteral(": ")
            + SystemError());
    if (::symlink(points.constData(), to.constData()) != 0)
        return Fail(QStringLiteral("cannot write ") + Quoted(target) + QStringLiteral(": ")
            + SystemError());
    return Result::Ok;
}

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
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return Result::Ok;
    if (errno == EXDEV)
        return MoveAcrossVolumes(source, target);
    return Fail(
        QStringLiteral("cannot move ") + Quoted(source) + QStringLiteral(": ") + SystemError());
}

Transfer::Result Transfer::MoveAcrossVolumes(const QString& source, const QString& target)
{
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
    return Result::Ok;
}

// The check after a copy across volumes: the same entries, every file of
// the same size.
bool Transfer::SameContents(const QString& source, const QString& copy) const
{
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

TransferOutcome TransferItems(
    const QStringList& sources, const QString& targetFolder, bool move, const TransferHooks& hooks)
{
    return Transfer(move, hooks).Run(sources, targetFolder);
}

bool IsSameOrInside(const QString& path, const QString& folder)
{
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    if (p.isEmpty() || f.isEmpty())
        return false;
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}
