/*
 * Resolves the freedesktop base folders from the environment: each single-folder variable goes
 * through AbsoluteOr, and the folder list is checked entry by entry, with fixed defaults when
 * nothing usable is set.
 */
#include "app/options/XdgFolders.h"

#include <QDir>

QString AbsoluteOr(const QString& value, const QString& fallback)
{
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(fallback);
}

QString XdgDataHome()
{
    return AbsoluteOr(
        qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath() + QStringLiteral("/.local/share"));
}

QString XdgConfigHome()
{
    return AbsoluteOr(
        qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath() + QStringLiteral("/.config"));
}

QStringList XdgDataDirs()
{
    QStringList dirs;
    const QStringList entries
        = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (QDir::isAbsolutePath(entry))
            dirs << QDir::cleanPath(entry);
    }
    // When the variable is unset, or every entry in it is relative, the two standard system
    // folders are used, in this order.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}
