#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the program's settings file at an empty temporary folder while it
// lives, so that a window under test neither reads nor writes the settings
// of the build folder or of the user.
class TemporaryConfigDir
{
public:
    TemporaryConfigDir()
        : m_wasSet(qEnvironmentVariableIsSet(kName))
        , m_saved(qgetenv(kName))
    {
        qputenv(kName, m_dir.path().toUtf8());
    }
    ~TemporaryConfigDir()
    {
        if (m_wasSet)
            qputenv(kName, m_saved);
        else
            qunsetenv(kName);
    }
    TemporaryConfigDir(const TemporaryConfigDir&) = delete;
    TemporaryConfigDir& operator=(const TemporaryConfigDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("KivoEdit.ini")); }

private:
    static constexpr const char* kName = "KIVOEDIT_CONFIG_DIR";
    QTemporaryDir m_dir;
    bool m_wasSet;
    QByteArray m_saved;
};
