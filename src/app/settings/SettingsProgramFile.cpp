/*
 * Reads and writes the settings file at the path SettingsFileName() gives, and prints the reason
 * for a failed write on standard error.
 */
#include "app/settings/ConfigFolder.h"
#include "app/settings/SettingsFile.h"

#include <cstdio>

SettingsReadResult LoadSettingsFile(Settings& settings)
{
    return ReadSettingsFile(SettingsFileName(), settings);
}

bool SaveSettingsFile(const Settings& settings)
{
    const QString path = SettingsFileName();
    QString error;
    if (WriteSettingsFile(path, settings, &error))
        return true;
    // The caller gets only false, so the path and the reason are printed here.
    const QByteArray message = QStringLiteral("KivoEdit: cannot write the settings file %1: %2\n")
                                   .arg(path, error)
                                   .toLocal8Bit();
    std::fputs(message.constData(), stderr);
    return false;
}
