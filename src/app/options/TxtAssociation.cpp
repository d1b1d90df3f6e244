#include "app/options/TxtAssociation.h"

#include "app/options/DesktopEntryText.h"
#include "app/options/MimeAppsList.h"
#include "app/options/XdgFolders.h"
#include "documents/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace {

const QString kDesktopId = QStringLiteral("kivoedit.desktop");
const QString kMime = QStringLiteral("text/plain");

QString Failure(const QString& what, const QString& file, const QString& reason)
{
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(file), reason);
}

// Creates `folder` and its parents; on failure returns the reason.
bool MakeFolder(const QString& folder, QString* error)
{
    std::error_code code;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), code);
    if (code) {
        *error = Failure(QStringLiteral("Cannot create the folder"), folder,
            QString::fromLocal8Bit(code.message().c_str()));
        return false;
    }
    return true;
}

bool WriteInto(const QString& folder, const QString& file, const QByteArray& bytes, QString* error)
{
    if (!MakeFolder(folder, error))
        return false;
    const SafeWriteResult written = WriteFileSafely(file, bytes);
    if (!written.ok)
        *error = Failure(QStringLiteral("Cannot write"), file, written.error);
    return written.ok;
}

// The current text of mimeapps.list; a missing file is an empty one, but a
// file that exists and cannot be read stops us, so that it is not replaced
// by a text that lost its entries.
bool ReadMimeApps(const QString& path, QByteArray* text, QString* error)
{
    QFile file(path);
    if (!file.exists()) {
        text->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = Failure(QStringLiteral("Cannot read"), path, file.errorString());
        return false;
    }
    *text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = Failure(QStringLiteral("Cannot read"), path, file.errorString());
        return false;
    }
    return true;
}

// Rebuilds the MIME cache of the applications folder so that desktops that
// read it see the new entry at once. Run without a shell; a missing or
// failing tool only means the desktop notices the entry later.
bool UpdateDesktopDatabase(const QString& applicationsFolder, int timeoutMs)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, {applicationsFolder});
    if (!process.waitForStarted(timeoutMs))
        return false;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes the entry named kivoedit.desktop the default for text/plain in the
// user's mimeapps.list, keeping the rest of that file.
AssociationResult SetDefault(
    const QString& applications, const AssociationOptions& options, AssociationResult result)
{
    const QString configHome = XdgConfigHome();
    const QString mimeappsFile = configHome + QStringLiteral("/mimeapps.list");
    QByteArray mimeapps;
    if (!ReadMimeApps(mimeappsFile, &mimeapps, &result.error))
        return result;
    if (!WriteInto(configHome, mimeappsFile, MimeAppsWithDefault(mimeapps, kMime, kDesktopId),
            &result.error))
        return result;
    result.mimeappsFile = mimeappsFile;

    result.databaseUpdated = UpdateDesktopDatabase(applications, options.databaseTimeoutMs);
    result.ok = true;
    return result;
}

bool CheckExecutablePath(const QString& path, QString* error)
{
    if (!QDir::isAbsolutePath(path)) {
        *error = QStringLiteral("The program's path is not a full path: %1").arg(path);
        return false;
    }
    if (!FitsDesktopEntryString(path)) {
        *error = QStringLiteral("The program's path holds a control character that a desktop "
                                "entry cannot store: %1")
                     .arg(path);
        return false;
    }
    if (!DesktopsAcceptProgramPath(path)) {
        *error = QStringLiteral("The program's path holds \"%\", which desktops do not run from "
                                "a desktop entry; move the program to a folder without it: %1")
                     .arg(path);
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The program is not found at %1").arg(path);
        return false;
    }
    return true;
}

// The program an installed desktop entry runs: its TryExec, else the first
// word of its Exec, found on PATH when it is a bare name.
QString ProgramOfEntry(const QString& entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString tryExec;
    QString exec;
    bool mainGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(QLatin1String("TryExec=")))
            tryExec = line.mid(8).trimmed();
        else if (mainGroup && line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5).trimmed();
    }
    QString program = tryExec;
    if (program.isEmpty() && exec.startsWith(u'"')) {
        // A quoted program: up to the closing quote, backslash escapes undone.
        for (qsizetype i = 1; i < exec.size() && exec.at(i) != u'"'; ++i) {
            if (exec.at(i) == u'\\' && i + 1 < exec.size())
                ++i;
            program += exec.at(i);
        }
    } else if (program.isEmpty()) {
        program = exec.section(u' ', 0, 0, QString::SectionSkipEmpty);
    }
    if (program.isEmpty())
        return {};
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    return program;
}

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString InstalledKivoDesktopEntry(const QString& executablePath)
{
    for (const QString& dataFolder : XdgDataDirs()) {
        const QString entry = dataFolder + QStringLiteral("/applications/") + kDesktopId;
        if (QFileInfo(entry).isFile() && SameFile(ProgramOfEntry(entry), executablePath))
            return entry;
    }
    return {};
}

bool KivoIconInstalled()
{
    const QStringList dataFolders = QStringList {XdgDataHome()} + XdgDataDirs();
    for (const QString& dataFolder : dataFolders) {
        const QDir hicolor(dataFolder + QStringLiteral("/icons/hicolor"));
        const QStringList sizes = hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& size : sizes) {
            const QString apps = hicolor.filePath(size) + QStringLiteral("/apps/");
            if (QFileInfo(apps + QStringLiteral("kivoedit.png")).isFile()
                || QFileInfo(apps + QStringLiteral("kivoedit.svg")).isFile())
                return true;
        }
    }
    return false;
}

AssociationResult AssociateTxtFiles(const QString& executablePath, const QByteArray& iconPng)
{
    return AssociateTxtFiles(executablePath, iconPng, AssociationOptions {});
}

AssociationResult AssociateTxtFiles(
    const QString& executablePath, const QByteArray& iconPng, const AssociationOptions& options)
{
    AssociationResult result;
    if (!CheckExecutablePath(executablePath, &result.error))
        return result;

    const QString dataHome = XdgDataHome();
    const QString applications = dataHome + QStringLiteral("/applications");

    // An installed program's own entry is complete already, and one of the
    // user's own by that name would hide it: only the default is set then.
    result.systemDesktopFile = InstalledKivoDesktopEntry(executablePath);
    if (!result.systemDesktopFile.isEmpty())
        return SetDefault(applications, options, result);

    // The icon goes first, so that the entry never names an icon that is
    // not there.
    if (!iconPng.isEmpty() && !KivoIconInstalled()) {
        const QString iconFolder = dataHome + QStringLiteral("/icons/hicolor/256x256/apps");
        const QString iconFile = iconFolder + QStringLiteral("/kivoedit.png");
        if (!WriteInto(iconFolder, iconFile, iconPng, &result.error))
            return result;
        result.iconFile = iconFile;
    }

    const QString desktopFile = applications + u'/' + kDesktopId;
    if (!WriteInto(applications, desktopFile, KivoDesktopEntry(executablePath), &result.error))
        return result;
    result.desktopFile = desktopFile;
    return SetDefault(applications, options, result);
}
