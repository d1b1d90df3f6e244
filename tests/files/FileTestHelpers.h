#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// Small helpers for tests that build real folders in a temporary place.

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void MakeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// The names in a folder, hidden ones included, sorted.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Points XDG_DATA_HOME (where the trash lives) at a folder while it lives.
class TemporaryDataHome
{
public:
    explicit TemporaryDataHome(const QString& folder)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_saved(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(folder);
        qputenv("XDG_DATA_HOME", folder.toUtf8());
        m_trash = folder + QStringLiteral("/Trash/files");
    }
    ~TemporaryDataHome()
    {
        if (m_wasSet)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    QString trashFiles() const { return m_trash; }

private:
    bool m_wasSet;
    QByteArray m_saved;
    QString m_trash;
};
