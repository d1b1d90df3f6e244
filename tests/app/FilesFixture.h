#pragma once

// A real window with a temporary folder for real files, and helpers to make,
// open and read them.
#include "WindowFixture.h"

#include <QFile>
#include <QTemporaryDir>

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QString Sample(const char* name)
{
    return QStringLiteral(KIVO_FIXTURES_DIR "/files/") + QLatin1String(name);
}

inline QString SampleText()
{
    return QString::fromUtf8(ReadBytes(Sample("sample.utf8.txt")))
        .chopped(1); // without the last LF
}

class Files : public WindowFixture
{
protected:
    // A copy of a sample in the temporary folder, so saving never touches
    // the repository's samples.
    QString Copy(const char* sample, const QString& as = QString())
    {
        const QString to = dir.filePath(as.isEmpty() ? QLatin1String(sample) : as);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(Sample(sample), to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    QString Make(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    void Open(const QString& path) { form->commands().AddFile(path); }
    void Save() { Press(Qt::CTRL | Qt::Key_S); }
    // An edit that leaves the text as it was but marks the document.
    void TouchAndRevert()
    {
        Type(QStringLiteral("x"));
        QTest::keyClick(memo(), Qt::Key_Backspace);
        ASSERT_TRUE(docs().IsModified(docs().CurrentIndex()));
    }

    QTemporaryDir dir;
};
