/*
 * Turns records left by earlier runs into open, modified documents. OfferRecovery claims the
 * orphaned records from the writer's store and shows the dialog. On Restore, RestoreRecords reads
 * each record's text, picks or creates a document for it through DocumentFor, and hands the
 * recovery file to the writer. Each path through OfferRecovery ends the claim with DiscardClaimed
 * or Release.
 */
#include "documents/RecoveryRestore.h"

#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/RecoveryDialog.h"
#include "documents/RecoveryWriter.h"
#include "documents/StatusReport.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// The document a record goes into: its file opened again, or a new one.
int DocumentFor(DocumentCommands& commands, Documents& docs, const RecoveryRecord& record)
{
    // A file still on disk is opened normally, so its saved text stays reachable by Undo. If no
    // tab turns up for the path, a new document is used instead.
    const bool untitled = record.path == kUntitledFile;
    if (!untitled && QFileInfo(record.path).isFile()) {
        commands.AddFile(record.path);
        if (const int index = docs.IndexOfFile(record.path); index >= 0)
            return index;
    }
    // A single blank document takes it, as opening a file would.
    if (!(docs.Count() == 1 && docs.Caption(0) == kUntitledCaption && !docs.IsModified(0)))
        commands.NewFile();
    const int index = docs.CurrentIndex();
    // When the file is gone, the new document takes the recorded path and its name, so Save writes
    // the file there again.
    if (!untitled) {
        docs.DocumentFiles[index] = record.path;
        docs.SetCaption(index, ExtractName(record.path));
    }
    return index;
}

} // namespace

int RestoreRecords(DocumentCommands& commands, Documents& docs, RecoveryWriter& writer,
    const QList<RecoveryRecord>& records)
{
    int left = 0;
    for (const RecoveryRecord& listed : records) {
        RecoveryRecord record;
        // The dialog's records were read without text, so the full file is read again here. A
        // record that no longer parses counts as left.
        if (!RecoveryStore::ReadFile(listed.file, &record, true)) {
            ++left;
            continue;
        }
        const int index = DocumentFor(commands, docs, record);
        docs.TabChange(index);
        docs.DocumentEncodings[index] = record.encoding;
        DocumentFileState& state = docs.DocumentStates[index];
        state.lineEnd = record.lineEnd;
        state.bom = record.bom;
        state.pristine.clear();
        MemoEditor* memo = docs.Editor(index);
        // One edit over the whole text, which marks the document modified.
        memo->SelectWholeText();
        memo->SetSelectedText(record.text);
        memo->SetSelectionStart(0);
        memo->ScrollCaretIntoView();
        docs.SetModifiedMark(index, true);
        docs.UpdateBtnCharset();
        docs.MemoSayStatus();
        // If the recovery file is still at its old place after Adopt, it was not taken over and
        // counts as left.
        writer.Adopt(memo, record.file);
        if (QFileInfo::exists(record.file))
            ++left; // not taken over: the recovery file stays where it was
    }
    return left;
}

QString UnreadableRecoveryMessage(const QStringList& files)
{
    if (files.isEmpty())
        return QString();
    constexpr int kNamed = 3;
    // At most three files are named. With five files, the first three are listed, followed by "
    // and 2 more".
    QString names = QStringList(files.mid(0, kNamed)).join(QStringLiteral(", "));
    if (files.size() > kNamed)
        names += QStringLiteral(" and %1 more").arg(files.size() - kNamed);
    return files.size() == 1
        ? QStringLiteral("! 1 recovery file could not be read: %1").arg(names)
        : QStringLiteral("! %1 recovery files could not be read: %2").arg(files.size()).arg(names);
}

void OfferRecovery(
    QWidget* window, DocumentCommands& commands, Documents& docs, RecoveryWriter& writer)
{
    RecoveryStore& store = writer.Store();
    QStringList unreadable;
    const QList<RecoveryRecord> records = store.ClaimOrphans(&unreadable);
    // Files that cannot be read stay where they are, for the user to look
    // at; told once, after whatever the dialog did.
    const QString damaged = UnreadableRecoveryMessage(unreadable);
    // With nothing to offer, no dialog is shown. The claim is dropped at once, and only the
    // unreadable-file message remains.
    if (records.isEmpty()) {
        store.Release();
        if (!damaged.isEmpty())
            ReportStatus(window, damaged);
        return;
    }
    RecoveryDialog dialog(records, window);
    dialog.exec();
    // Typing goes on in the window the dialog came from.
    if (window)
        window->activateWindow();
    docs.FocusCurrentEditor();
    switch (dialog.answer()) {
    case RecoveryDialog::Answer::Restore: {
        // Any record left means Release keeps the folders, so the unrestored files are offered
        // again at the next start. For example, 3 records with 1 left reports "restored 2 of 3".
        const int left = RestoreRecords(commands, docs, writer, records);
        if (left == 0)
            store.DiscardClaimed();
        else
            store.Release();
        ReportStatus(window,
            left == 0 ? QStringLiteral("restored %1 document(s)").arg(records.size())
                      : QStringLiteral("! restored %1 of %2 document(s); the rest are kept")
                            .arg(records.size() - left)
                            .arg(records.size()));
        break;
    }
    case RecoveryDialog::Answer::Discard:
        store.DiscardClaimed();
        ReportStatus(
            window, QStringLiteral("discarded %1 recovered document(s)").arg(records.size()));
        break;
    case RecoveryDialog::Answer::Later:
        store.Release();
        ReportStatus(window, QStringLiteral("recovered documents kept for the next start"));
        break;
    }
    if (!damaged.isEmpty())
        ReportStatus(window, damaged);
}
