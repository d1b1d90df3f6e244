#include "settings/SettingsFile.h"
#include "documents/SafeFileWriter.h"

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

    // Folders made for it, and a new settings file, are the user's alone.
    const QString folder = QFileInfo(path).absolutePath();
    QString reason;
    if (!MakePrivateFolder(folder, &reason))
        return fail(reason);

    // Every write and the flush are checked before the old file is
    // replaced, so a full disk never leaves an empty settings file.
    SafeWriteOptions options;
    options.newFileMode = 0600;
    const SafeWriteResult written = WriteFileSafely(path, SettingsFileBytes(settings), options);
    if (!written.ok)
        return fail(written.error);
    return true;
}
