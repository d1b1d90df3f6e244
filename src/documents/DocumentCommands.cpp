#include "documents/DocumentCommands.h"

#include "documents/Documents.h"
#include "documents/FileIdentity.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/StatusReport.h"

#include <QWidget>

DocumentCommands::DocumentCommands(Documents& docs, QWidget* window, QObject* parent)
    : QObject(parent)
    , prompts(Prompts::Dialogs(window))
    , docs(docs)
    , window(window)
{
    docs.CloseCurrent = [this] { MCloseClick(); };
}

void DocumentCommands::SayStatus(const QString& message) const
{
    ::ReportStatus(window, message);
}

void DocumentCommands::MCloseClick()
{
    SayStatus(QStringLiteral("Ctrl + Q = CLOSE"));
    const QString f = docs.curFile();
    // Ask until the document is saved or its changes are dropped.
    while (docs.IsModified(docs.CurrentIndex())) {
        const auto answer
            = prompts.Confirm(QStringLiteral("Save changes to \"") + f + QStringLiteral("\"?"),
                QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            MSaveClick();
        } else {
            // Dropping the changes clears the mark, which ends the loop.
            docs.SetModifiedMark(docs.CurrentIndex(), false);
        }
    }
    docs.TabDelete(docs.CurrentIndex());
    if (docs.Count() == 1 && docs.Caption(0) == kUntitledCaption && IEHide)
        IEHide();
    SayStatus(QStringLiteral("closed \"") + f + QStringLiteral("\""));
}

void DocumentCommands::MCloseAllClick()
{
    SayStatus(QStringLiteral("Shift + Ctrl + Q = CLOSE ALL"));
    const int n = docs.Count();
    for (int i = 0; i < n; ++i)
        MCloseClick();
}

void DocumentCommands::CheckFilesOnDisk()
{
    // A question asked here may itself end with the window active again.
    if (m_checkingDisk)
        return;
    m_checkingDisk = true;
    for (int i = 0; i < docs.Count(); ++i) {
        const QString path = docs.DocumentFiles.at(i);
        if (path == kUntitledFile || !docs.DocumentStates.at(i).disk.exists)
            continue;
        const FileIdentity now = FileIdentity::Of(path);
        const DocumentFileState& state = docs.DocumentStates.at(i);
        if (now == state.disk || (state.keptOver.exists && now == state.keptOver))
            continue;
        const QString name = ExtractName(path);
        if (!now.exists || KindOfPath(path) != PathKind::RegularFile) {
            // Gone, or a folder or another kind of thing took its name: the
            // text now lives only here, so closing must ask.
            if (!docs.IsModified(i)) {
                docs.SetModifiedMark(i, true);
                SayStatus(now.exists
                        ? QStringLiteral("! \"%1\" was replaced by something that is not a file")
                              .arg(name)
                        : QStringLiteral("! \"%1\" was deleted by another program").arg(name));
            }
            continue;
        }
        if (docs.IsModified(i)) {
            const auto answer = prompts.Confirm(
                QStringLiteral("\"%1\" was changed on disk by another program. Reload it and lose "
                               "the changes made here?")
                    .arg(name),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                docs.DocumentStates[i].keptOver = now; // asked once for this change
                continue;
            }
        }
        if (ReloadDocument(i))
            SayStatus(QStringLiteral("reloaded \"%1\"").arg(name));
        else
            docs.SetModifiedMark(i, true); // what is shown is no longer on disk
    }
    m_checkingDisk = false;
}
