#include "app/startup/NamedFiles.h"

#include "app/StatusLine.h"
#include "app/TForm1.h"
#include "app/startup/SingleInstance.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

QString StatusMessage(const TForm1& form)
{
    QString status = form.windowTitle();
    if (status.startsWith(kStatusPrefix))
        status = status.mid(kStatusPrefix.size());
    while (status.startsWith(u'!') || status.startsWith(u' '))
        status.remove(0, 1);
    return status;
}

} // namespace

QStringList OpenNamedFiles(TForm1& form, const QStringList& paths)
{
    QStringList failures;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        form.commands().AddFile(path);
        if (form.docs().IndexOfFile(QFileInfo(path).absoluteFilePath()) < 0)
            failures << StatusMessage(form);
    }
    return failures;
}

void ReadNamedFilesAs(TForm1& form, const QStringList& paths, const QString& encoding)
{
    const int current = form.docs().CurrentIndex();
    for (const QString& path : paths) {
        const int index = form.docs().IndexOfFile(QFileInfo(path).absoluteFilePath());
        if (index >= 0 && !form.docs().IsModified(index))
            form.commands().ReloadDocument(index, encoding);
    }
    form.docs().TabChange(current); // the encoding button follows the current document
}

void ReportOnStandardError(const QStringList& lines)
{
    for (const QString& line : lines)
        std::fprintf(stderr, "kivoedit: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void RaiseWindow(TForm1& form)
{
    if (form.isMinimized())
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
    form.show();
    form.raise();
    form.activateWindow();
}

void ServeHandOvers(SingleInstance& instance, TForm1& form)
{
    instance.OpenFiles = [&form](const QStringList& files) {
        // While a question box waits (closing asks about each modified
        // document in turn), new tabs would slip under the question: the
        // files are refused, and the window comes forward to be answered.
        if (QApplication::activeModalWidget()) {
            RaiseWindow(form);
            return files.isEmpty()
                ? QStringList()
                : QStringList {QStringLiteral(
                    "KivoEdit is waiting for the answer to a question; open the files after it")};
        }
        const QStringList failures = OpenNamedFiles(form, files);
        RaiseWindow(form);
        return failures;
    };
}
