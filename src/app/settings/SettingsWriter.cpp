#include "app/settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = SettingsFileBytes(settings);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
