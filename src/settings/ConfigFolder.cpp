/*
 * Picks the folder for the program's own files in two stages. ConfigFolder gathers environment
 * variables and file-system facts into ConfigFolderFacts. ChooseConfigFolder then applies the
 * precedence to those facts alone, so the choice can be tested without touching the system. Every
 * returned path passes through QDir::cleanPath.
 */
#include "settings/ConfigFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ChooseConfigFolder(const ConfigFolderFacts& facts)
{
    if (!facts.overrideFolder.isEmpty())
        return QDir::cleanPath(facts.overrideFolder);
    if (!facts.programFolder.isEmpty() && facts.programFolderHasSettings
        && !facts.programFolderSystem)
        return QDir::cleanPath(facts.programFolder);
    // XDG base directories: a relative XDG_CONFIG_HOME is to be ignored.
    QString configHome = facts.xdgConfigHome;
    // Example: with XDG_CONFIG_HOME set to "cfg" and home "/home/u", the relative value is dropped
    // and the result is "/home/u/.config/KivoEdit".
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = facts.homeFolder + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + QStringLiteral("/KivoEdit"));
}

bool IsSystemFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    for (const char* root : {"/usr", "/bin", "/sbin"}) {
        const QString r = QLatin1String(root);
        // Matching on the root plus '/' keeps "/usrlocal" or "/binaries" from counting. Because of
        // cleanPath, "/usr/" matches as "/usr".
        if (clean == r || clean.startsWith(r + u'/'))
            return true;
    }
    return false;
}

QString ConfigFolder()
{
    ConfigFolderFacts facts;
    facts.overrideFolder = qEnvironmentVariable("KIVOEDIT_CONFIG_DIR");
    facts.programFolder = QCoreApplication::applicationDirPath();
    // An empty application folder would otherwise make this probe "/KivoEdit.ini" at the
    // file-system root.
    facts.programFolderHasSettings = !facts.programFolder.isEmpty()
        && QFileInfo(facts.programFolder + QStringLiteral("/KivoEdit.ini")).isFile();
    facts.programFolderSystem = IsSystemFolder(facts.programFolder);
    facts.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.homeFolder = QDir::homePath();
    return ChooseConfigFolder(facts);
}

QString SettingsFileName()
{
    return ConfigFolder() + QStringLiteral("/KivoEdit.ini");
}
