// Opening files into documents and making new documents.
#include "documents/DocumentCommands.h"

#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/FileIdentity.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/TextCodec.h"
#include "documents/WholeFileRead.h"
#include "textengine/TextLoader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

// Makes the path absolute and refuses refused extensions, paths of kind Other and folders, each
// with only a status message. Updates stay frozen through the whole call, so the new tab and the
// load appear as one change.
void DocumentCommands::AddFile(const QString& given)
{
    const QString path = QFileInfo(given).absoluteFilePath();
    docs.Freeze(true);
    const QString refusal = RefusalFor(ExtractExtension(path));
    if (!refusal.isEmpty()) {
        SayStatus(refusal);
    } else if (KindOfPath(path) == PathKind::Other) {
        SayStatus(QStringLiteral("! not a regular file"));
    } else if (KindOfPath(path) == PathKind::Folder) {
        // Refused before a tab is made for it, so the current document stays.
        SayStatus(QStringLiteral("! failed to open \"%1\": is a directory").arg(path));
    } else {
        // A tab is added only when the file is not open yet and the window is not a lone untitled
        // tab; that lone tab is loaded into instead, and OpenFile still adds one if it is
        // modified.
        if (docs.IndexOfFile(path) < 0
            && !(docs.Count() == 1 && docs.Caption(0) == kUntitledCaption))
            NewFile();
        OpenFile(path);
    }
    docs.Freeze(false);
}

void DocumentCommands::OpenFile(const QString& path)
{
    // Already open in some tab: that tab is only selected, so its unsaved edits are kept and the
    // file is not read again.
    if (const int open = docs.IndexOfFile(path); open >= 0) {
        // Already open: only switch to it.
        if (open != docs.CurrentIndex())
            docs.TabChange(open);
        docs.MemoSayStatus();
        return;
    }
    // A named pipe, a device or a socket would block reading or show bytes
    // that are not a file's.
    if (KindOfPath(path) == PathKind::Other) {
        SayStatus(QStringLiteral("! not a regular file"));
        return;
    }
    // The file goes into the current tab, so a modified current document gets a fresh tab first
    // rather than losing its edits.
    if (docs.IsModified(docs.CurrentIndex()))
        MNewClick();

    const int index = docs.CurrentIndex();
    MemoEditor* memo = docs.CurrentEditor();
    SayStatus(QStringLiteral("now opening"));
    docs.SetCaption(index, ExtractName(path));
    if (IE)
        IE(path);
    // The editor stays hidden while colouring and text are put in, and is shown only after a
    // successful load.
    memo->hide();
    const Colouring colouring = ColouringFor(ExtractExtension(path));
    if (DisablesLinkButton(colouring) && docs.LinkButton())
        docs.LinkButton()->setEnabled(false);
    // A set ApplyColouring hook decides alone; without it only files whose colouring is Other get
    // link colouring.
    if (ApplyColouring)
        ApplyColouring(memo, colouring);
    else if (colouring == Colouring::Other && ApplyLinkColouring)
        ApplyLinkColouring(memo);

    QString reason;
    if (!LoadFile(index, path, QString(), &reason)) {
        // A failed read removes the tab again, or resets it to untitled when it is the only one
        // (TabDelete).
        docs.TabDelete(index);
        SayStatus(QStringLiteral("! failed to open \"%1\": %2").arg(path, reason));
        docs.MemoSayStatus();
        return;
    }
    memo->show();
    docs.FocusCurrentEditor();
    SayStatus(path);
    // The path is recorded only after the load succeeded.
    docs.DocumentFiles[index] = path;
    if (docs.SaveButton())
        docs.SaveButton()->setEnabled(false);
    docs.MemoSayStatus();
}

// Reads all of `path` into the editor of tab `index`, decoded in `forcedEncoding` or, when that is
// empty, as DecodeFileConsuming chooses, and rebuilds the document's state from what decoding
// found. On false, `reason` holds the open or read error and the document is unchanged.
bool DocumentCommands::LoadFile(
    int index, const QString& path, const QString& forcedEncoding, QString* reason)
{
    MemoEditor* memo = docs.Editor(index);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    // Taken before reading, so a later comparison sees any change made while or after the file is
    // read.
    const FileIdentity disk = FileIdentity::Of(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray raw = ReadWholeFile(file);
    const bool readFailed = file.error() != QFileDevice::NoError;
    *reason = file.errorString();
    file.close();
    if (readFailed) {
        // Each setOverrideCursor needs its own restore, on the failure path too.
        QApplication::restoreOverrideCursor();
        return false;
    }

    // The text goes from the bytes straight into the editor's store, and
    // the bytes' memory is given back as they are read.
    TextLoader loader(raw.size());
    QByteArray kept;
    const DecodedFile decoded = DecodeFileConsuming(std::move(raw), loader, forcedEncoding, kept);
    docs.DocumentEncodings[index] = decoded.format.encoding;
    memo->TakeText(loader.Finish());
    // True when decoding produced characters but the editor holds no text, as for a file that is
    // just one line break (decoded length 1, text length 0); PrepareSave writes that break back.
    const bool loneBreak = decoded.length > 0 && memo->TextLength() == 0;

    // A reload drops the changes: the document no longer needs keeping.
    docs.SetModifiedMark(index, false);
    // The modified mark was cleared above while the old flag was still in place: SetModifiedMark
    // acts only when the stored flag differs, so it must run before the state is rebuilt from
    // scratch.
    DocumentFileState& state = docs.DocumentStates[index];
    state = DocumentFileState();
    state.lineEnd = decoded.format.lineEnd;
    state.bom = decoded.format.bom;
    state.jisAsciiB = decoded.format.jisAsciiB;
    state.inexact = !decoded.exact;
    state.problem = decoded.problem;
    state.disk = disk;
    state.loneBreak = loneBreak;
    // Bytes that saving would not write again as they are (no line break
    // at the end, an escape sequence spelt another way) are kept for saving
    // the document unchanged.
    state.pristine = std::move(kept);
    // The tab's tooltip carries "! " and the problem for an inexact read, and is emptied for an
    // exact one.
    docs.SetTabNote(index, decoded.exact ? QString() : QStringLiteral("! ") + decoded.problem);
    QApplication::restoreOverrideCursor();

    // Cleared after TakeText, so the freshly loaded text counts as unedited in the editor as well.
    memo->SetModified(false);
    if (index == docs.CurrentIndex())
        docs.UpdateBtnCharset();
    return true;
}

bool DocumentCommands::ReloadDocument(int index, const QString& forcedEncoding)
{
    // `value` gives an empty path for an index out of range; that and an untitled document return
    // false without a message.
    const QString path = docs.DocumentFiles.value(index);
    if (path.isEmpty() || path == kUntitledFile)
        return false;
    QString reason;
    if (!LoadFile(index, path, forcedEncoding, &reason)) {
        SayStatus(QStringLiteral("! failed to reload \"%1\": %2").arg(ExtractName(path), reason));
        return false;
    }
    // The save button and status line belong to the shown tab, so only it refreshes them.
    if (index == docs.CurrentIndex()) {
        if (docs.SaveButton())
            docs.SaveButton()->setEnabled(false);
        docs.MemoSayStatus();
    }
    return true;
}

void DocumentCommands::ReopenInEncoding(const QString& encoding)
{
    const int index = docs.CurrentIndex();
    const QString path = docs.curFile();
    if (path == kUntitledFile) {
        SayStatus(QStringLiteral("! no file"));
        return;
    }
    // Only unsaved edits warrant the question; an unmodified document is reloaded straight away.
    if (docs.IsModified(index)) {
        const auto answer
            = prompts.Confirm(QStringLiteral("Reopen \"%1\" as %2 and lose the changes made to it?")
                                  .arg(ExtractName(path), EncodingDisplayName(encoding)),
                QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    if (ReloadDocument(index, encoding))
        SayStatus(QStringLiteral("reopened \"%1\" as %2")
                      .arg(ExtractName(path), EncodingDisplayName(encoding)));
}

void DocumentCommands::NewFile()
{
    SayStatus(QStringLiteral(" Ctrl + N = NEW"));
    // AddTab blocks the tab bar's signals, so the tab has no editor yet; MemoCreate must come
    // before TabChange, which shows the tab's editor.
    const int index = docs.AddTab(kUntitledCaption);
    docs.MemoCreate(index);
    docs.TabChange(index);
    docs.CurrentEditor()->SetModified(false);
    if (ApplyLinkColouring)
        ApplyLinkColouring(docs.CurrentEditor());
}

void DocumentCommands::MNewClick()
{
    // Freezing around NewFile lets the new tab and the switch to it paint once.
    docs.Freeze(true);
    NewFile();
    docs.Freeze(false);
}
