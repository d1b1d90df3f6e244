#include "settings/ConfigFolder.h"
#include "settings/SettingsFile.h"
#include "documents/SafeFileWriter.h"

#include <QFileInfo>
#include <QLockFile>
#include <cstdio>

SettingsReadResult LoadSettingsFile(Settings& settings)
{
    return ReadSettingsFile(SettingsFileName(), settings);
}

bool SaveSettingsFile(const Settings& settings)
{
    const QString path = SettingsFileName();
    // Windows started with --new-window share the file: one writes at a
    // time. Each write replaces the file whole, so should the lock not come
    // (a hung holder), writing anyway still leaves a complete file.
    MakePrivateFolder(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(5000);
    QString error;
    if (WriteSettingsFile(path, settings, &error))
        return true;
    const QByteArray message = QStringLiteral("KivoEdit: cannot write the settings file %1: %2\n")
                                   .arg(path, error)
                                   .toLocal8Bit();
    std::fputs(message.constData(), stderr);
    return false;
}
