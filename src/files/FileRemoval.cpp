/*
 * Removes paths by trashing them, and falls back to permanent deletion only after a single yes
 * from askPermanent. The outcome lists what is gone, and the loop stops at the first refusal or
 * failed deletion.
 */
#include "files/FileRemoval.h"

#include "files/FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool RemovePermanently(const QString& path)
{
    const QFileInfo info(path);
    // A symbolic link to a folder is removed as a link, so its target's contents stay.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

RemovalOutcome SendToTrash(const QStringList& paths, const std::function<bool()>& askPermanent)
{
    RemovalOutcome outcome;
    enum { NotAsked, Permanent, Keep } choice = NotAsked;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // A dangling link does not exist, but it is still removed.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (MoveToTrash(path).ok) {
            outcome.removed << path;
            continue;
        }
        if (choice == NotAsked)
            choice = askPermanent && askPermanent() ? Permanent : Keep;
        if (choice == Keep) {
            outcome.ok = false;
            return outcome;
        }
        if (!RemovePermanently(path)) {
            outcome.ok = false;
            outcome.reason
                = QStringLiteral("cannot delete '") + info.fileName() + QLatin1Char('\'');
            return outcome;
        }
        outcome.removed << path;
    }
    return outcome;
}
