/*
 * Picks the program's own folder by falling through three choices in order, and builds the
 * settings file path from that folder.
 */
#include "app/settings/ConfigFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ConfigFolder()
{
    const QString overridden = qEnvironmentVariable("KIVOEDIT_CONFIG_DIR");
    // The override is only cleaned, with no absolute-path check, so a relative value is taken as
    // it stands.
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);

    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return programFolder;

    // The base directory specification ignores relative paths.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + QStringLiteral("/KivoEdit"));
}

QString SettingsFileName()
{
    return ConfigFolder() + QStringLiteral("/KivoEdit.ini");
}
