#pragma once

#include <QString>

// Where the program keeps its own files (the settings file and the
// completion entries): the folder named by KIVOEDIT_CONFIG_DIR when that is
// set; otherwise the executable's folder when it is writable and not a
// system folder (/usr/..., /bin, /sbin: a packaged program run as root must
// not write there); otherwise
// "KivoEdit" in $XDG_CONFIG_HOME (default ~/.config). No trailing "/".
QString ConfigFolder();

// ConfigFolder() followed by "/KivoEdit.ini".
QString SettingsFileName();

// The choice ConfigFolder() makes, from what it found out.
struct ConfigFolderFacts
{
    QString overrideFolder; // KIVOEDIT_CONFIG_DIR
    QString programFolder; // the executable's folder
    bool programFolderWritable = false;
    QString xdgConfigHome; // XDG_CONFIG_HOME
    QString homeFolder;
    bool programFolderSystem = false; // under /usr, or /bin or /sbin
};
QString ChooseConfigFolder(const ConfigFolderFacts& facts);

// Whether `folder` belongs to the system's installed software.
bool IsSystemFolder(const QString& folder);
