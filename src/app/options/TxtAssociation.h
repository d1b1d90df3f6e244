#pragma once

#include <QByteArray>
#include <QString>

struct AssociationResult
{
    bool ok = false;
    QString error; // why it failed: which file, and the system's reason
    QString desktopFile; // the desktop entry written, empty when an installed one is used
    QString systemDesktopFile; // the installed entry used, when there is one
    QString mimeappsFile; // the mimeapps.list written
    QString iconFile; // the icon written, empty when one was installed already
    // Whether update-desktop-database ran and succeeded; its absence or
    // failure does not make the association fail.
    bool databaseUpdated = false;
};

struct AssociationOptions
{
    // How long to wait for update-desktop-database before giving up on it.
    int databaseTimeoutMs = 5000;
};

// Makes KivoEdit the default program for text/plain files of this user.
// When a system data folder holds a "kivoedit.desktop" that runs
// `executablePath` (an installed package), only the default for text/plain
// goes into the user's mimeapps.list. Otherwise it first writes a complete
// "kivoedit.desktop" (Exec: `executablePath`) into the user's applications
// folder, and "kivoedit.png" from `iconPng` into the user's icon theme
// folder when no "kivoedit" icon is installed. Then it refreshes the
// desktop database. Stops at the first file that cannot be written; the
// files written before it stay. A program path that desktops would not
// run (one holding "%") is refused before anything is written.
AssociationResult AssociateTxtFiles(const QString& executablePath, const QByteArray& iconPng = {});
AssociationResult AssociateTxtFiles(
    const QString& executablePath, const QByteArray& iconPng, const AssociationOptions& options);

// The "kivoedit.desktop" in a system data folder ($XDG_DATA_DIRS) that runs
// `executablePath`, or empty when there is none.
QString InstalledKivoDesktopEntry(const QString& executablePath);

// Whether an icon named "kivoedit" (png or svg, any size) is in the
// hicolor theme of one of the data folders.
bool KivoIconInstalled();
