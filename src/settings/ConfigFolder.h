#pragma once

#include <QString>

// Where the program keeps its own files (the settings file and the
// completion entries): the folder named by KIVOEDIT_CONFIG_DIR when that is
// set; otherwise the executable's folder when it already holds
// "KivoEdit.ini" and is not a system folder (a portable copy keeps its
// settings beside it, while an installed program never litters a folder on
// PATH, and a packaged one run as root never writes under /usr); otherwise
// "KivoEdit" in $XDG_CONFIG_HOME (default ~/.config). No trailing "/".
QString ConfigFolder();

// ConfigFolder() followed by "/KivoEdit.ini".
QString SettingsFileName();

// The choice ConfigFolder() makes, from what it found out.
struct ConfigFolderFacts
{
    QString overrideFolder; // KIVOEDIT_CONFIG_DIR
    QString programFolder; // the executable's folder
    bool programFolderHasSettings = false; // it holds "KivoEdit.ini"
    QString xdgConfigHome; // XDG_CONFIG_HOME
    QString homeFolder;
    bool programFolderSystem = false; // under /usr, or /bin or /sbin
};
QString ChooseConfigFolder(const ConfigFolderFacts& facts);

// Whether `folder` belongs to the system's installed software.
bool IsSystemFolder(const QString& folder);
