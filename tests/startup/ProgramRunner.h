#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs the real kivoedit headless, with its settings, its runtime folder
// (where the single-instance socket lives) and its files in temporary
// folders of the test's own.
class ProgramRunner
{
public:
    ProgramRunner()
    {
        // Both sides of a hand-over must find the same socket: this process
        // (when it hosts the window) and the programs it starts.
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    ~ProgramRunner() { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }

    QTemporaryDir runtime;
    QTemporaryDir config;
    QTemporaryDir files;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("KIVOEDIT_CONFIG_DIR"), config.path());
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

    // A file in the files folder.
    QString Make(const QString& name, const QByteArray& bytes = "text\n") const
    {
        const QString path = files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // Starts the program in the files folder.
    void Start(QProcess& process, const QStringList& arguments,
        const QProcessEnvironment* environment = nullptr) const
    {
        process.setProcessEnvironment(environment ? *environment : Environment());
        process.setWorkingDirectory(files.path());
        process.start(QStringLiteral(KIVO_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    }

    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the program to its end, with this process's event loop running
    // meanwhile (a window of this process may be serving it).
    Result Run(const QStringList& arguments, const QProcessEnvironment* environment = nullptr) const
    {
        QProcess process;
        Result result;
        Start(process, arguments, environment);
        QSignalSpy finished(&process, &QProcess::finished);
        if (!finished.wait(60000)) {
            ADD_FAILURE() << "the program did not end";
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // Waits until the running program has written `text` on standard error;
    // returns all it wrote.
    static QString WaitForError(QProcess& process, const QString& text)
    {
        QString err;
        QSignalSpy ready(&process, &QProcess::readyReadStandardError);
        while (!err.contains(text)) {
            err += QString::fromLocal8Bit(process.readAllStandardError());
            if (err.contains(text) || process.state() != QProcess::Running)
                break;
            if (!ready.wait(60000))
                break;
        }
        err += QString::fromLocal8Bit(process.readAllStandardError());
        return err;
    }

    // The lines the program wrote as its own (Qt's warnings aside).
    static QStringList OwnLines(const QString& err)
    {
        QStringList own;
        for (const QString& line : err.split(u'\n')) {
            if (line.startsWith(QLatin1String("kivoedit:")))
                own << line;
        }
        return own;
    }

private:
    QByteArray m_savedRuntime;
};
