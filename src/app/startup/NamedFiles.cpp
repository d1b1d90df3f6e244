/*
 * Opens files handed over by name into the window's tabs, reads them again in a requested
 * encoding, and reports the failures as lines. ServeHandOvers connects both to the SingleInstance
 * callback: the files open first, then those that opened are reloaded when an encoding was given,
 * and the window is raised. Each failure line is taken from the status line's text after a file
 * did not open or reload.
 */
#include "app/startup/NamedFiles.h"

#include "window/StatusLine.h"
#include "app/TForm1.h"
#include "app/startup/CommandLine.h"
#include "app/startup/SingleInstance.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/TextCodec.h"
#include "editing/GoToLine.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// The status line's message without its leading "!".
QString FailureOf(const TForm1& form)
{
    // Spaces after the "!" are removed as well, so the line starts with the message itself.
    QString status = StatusMessage(&form);
    while (status.startsWith(u'!') || status.startsWith(u' '))
        status.remove(0, 1);
    return status;
}

} // namespace

QStringList OpenNamedFiles(TForm1& form, const QStringList& paths)
{
    QStringList failures;
    for (const FileAtLine& file : FilesAtLines(paths)) {
        // Empty paths are skipped and give no failure line.
        if (file.path.isEmpty())
            continue;
        form.commands().AddFile(file.path);
        // Success is judged by whether a tab now holds the file's absolute path, and not by any
        // result from AddFile.
        const int index = form.docs().IndexOfFile(QFileInfo(file.path).absoluteFilePath());
        if (index < 0)
            failures << FailureOf(form);
        else if (file.line > 0)
            GoToLine(form.docs().Editor(index), file.line);
    }
    form.docs().MemoSayStatus(); // the line counter follows the caret
    return failures;
}

QStringList ReadNamedFilesAs(TForm1& form, const QStringList& paths, const QString& encoding)
{
    QStringList failures;
    // Reloading may change the current tab, so the tab is restored after the loop.
    const int current = form.docs().CurrentIndex();
    for (const FileAtLine& file : FilesAtLines(paths)) {
        const QString& path = file.path;
        const int index = form.docs().IndexOfFile(QFileInfo(path).absoluteFilePath());
        if (index < 0)
            continue; // told already: it did not open
        // A modified document is not reloaded, so its edits are kept, and a failure line says why.
        if (form.docs().IsModified(index)) {
            failures << QStringLiteral("%1 is open with unsaved changes; not read again as %2")
                            .arg(path, EncodingDisplayName(encoding));
            continue;
        }
        if (!form.commands().ReloadDocument(index, encoding))
            failures << FailureOf(form);
        else if (file.line > 0)
            GoToLine(form.docs().Editor(index), file.line);
    }
    form.docs().TabChange(current); // the encoding button follows the current document
    return failures;
}

void ReportOnStandardError(const QStringList& lines)
{
    for (const QString& line : lines)
        std::fprintf(stderr, "kivoedit: %s\n", line.toLocal8Bit().constData());
    // The flush makes the lines appear before anything the program prints next.
    std::fflush(stderr);
}

void RaiseWindow(TForm1& form)
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    if (form.isMinimized())
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
    form.show();
    form.raise();
    form.activateWindow();
}

void ServeHandOvers(SingleInstance& instance, TForm1& form)
{
    instance.OpenFiles = [&form](const QStringList& files, const QString& encoding) {
        // While a question box waits (closing asks about each modified
        // document in turn), new tabs would slip under the question: the
        // files are refused, and the window comes forward to be answered.
        if (QApplication::activeModalWidget()) {
            RaiseWindow(form);
            // An empty hand-over only raises the window and gives no failure line.
            return files.isEmpty()
                ? QStringList()
                : QStringList {QStringLiteral(
                    "KivoEdit is waiting for the answer to a question; open the files after it")};
        }
        QStringList failures = OpenNamedFiles(form, files);
        // Every named file, including those opened just now, is then reloaded in the given
        // encoding.
        if (!encoding.isEmpty())
            failures += ReadNamedFilesAs(form, files, encoding);
        RaiseWindow(form);
        return failures;
    };
}
