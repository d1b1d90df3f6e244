#include "app/settings/SettingsFile.h"
#include "documents/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>

QStringList SettingsFileLines(const Settings& settings)
{
    QStringList lines = {
        QStringLiteral("// This is the  initialization file."),
        QStringLiteral(
            "// If this file does not exist, one will be automatically generated for you."),
        QStringLiteral(" "),
    };
    for (const SettingDescriptor& d : SettingDescriptors()) {
        QString value = SettingValueText(settings, d.key);
        // A line break would end the entry early and turn the rest of the
        // value (say, a folder name) into lines that could set other keys.
        if (value.contains(u'\r') || value.contains(u'\n'))
            value.clear();
        lines.append(QLatin1StringView(d.name) + u'=' + value);
    }
    return lines;
}

QByteArray SettingsFileBytes(const Settings& settings)
{
    QByteArray bytes;
    for (const QString& line : SettingsFileLines(settings)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteSettingsFile(const QString& path, const Settings& settings, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create folder %1").arg(folder));

    // Every write and the flush are checked before the old file is
    // replaced, so a full disk never leaves an empty settings file.
    QString reason;
    if (!WriteFileSafely(path, SettingsFileBytes(settings), &reason))
        return fail(reason);
    return true;
}
