// Saving documents: to their own file, under a new name, or all at once.
#include "documents/DocumentCommands.h"

#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/FileIdentity.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/SafeFileWriter.h"
#include "documents/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// With both files existing, canonical paths are compared, so links to one file match; otherwise
// the cleaned absolute paths are, so a file not yet created still matches its own name.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Gives the "U+" name of the single character in `character`, joining a surrogate pair: D83D DE00
// gives "U+1F600", and "é" gives "U+00E9", as the hex is padded to at least four digits.
QString CodePointName(const QString& character)
{
    const char32_t cp = character.size() == 2
        ? QChar::surrogateToUcs4(character.at(0), character.at(1))
        : character.at(0).unicode();
    return QStringLiteral("U+")
        + QStringLiteral("%1").arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Fills `bytes` one of three ways: the pristine bytes kept at load, the text encoded in the
// document's format, or, after the user agrees, the text with unencodable characters replaced.
// False means the user declined a question.
bool DocumentCommands::PrepareSave(const QString& path, QByteArray* bytes)
{
    const int index = docs.CurrentIndex();
    MemoEditor* memo = docs.CurrentEditor();
    const DocumentFileState& state = docs.DocumentStates.at(index);
    const TextFileFormat format = docs.FormatOf(index);

    // False for Save As to another file; that skips the disk-identity check below and the
    // inexact-read question.
    const bool ownFile = SameFile(path, docs.DocumentFiles.at(index));
    // An unchanged document read exactly goes back byte for byte, while its
    // file is still as it was read.
    if (!state.pristine.isNull() && !memo->Modified()
        && (!ownFile || FileIdentity::Of(path) == state.disk)) {
        *bytes = state.pristine;
        return true;
    }

    // The inexact-read question concerns overwriting the file that was read; a new name replaces
    // nothing that was read.
    if (state.inexact && ownFile) {
        const auto answer = prompts.Confirm(
            QStringLiteral(
                "\"%1\" was not read exactly as it is on disk: %2.\n"
                "Saving replaces the file with the text as the editor shows it. Save anyway?")
                .arg(path, state.problem),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }

    // Encode first; only a text with characters the encoding lacks pays for
    // finding them.
    QString text = memo->Text();
    // `failed` tells whether some character could not be encoded; only then is the costlier
    // FindUnencodable run.
    bool failed = false;
    *bytes = EncodeText(text, format, &failed);
    // A file that was a single line break keeps it.
    if (text.isEmpty() && state.loneBreak)
        *bytes += LineEndBytes(format.lineEnd);
    if (!failed)
        return true;
    const Unencodable lost = FindUnencodable(text, format.encoding);
    const auto answer = prompts.Confirm(
        QStringLiteral(
            "The encoding %1 cannot represent %2 character(s) of this document, the first being "
            "\"%3\" (%4).\nSave with \"?\" in their place?")
            .arg(EncodingDisplayName(format.encoding))
            .arg(lost.count)
            .arg(lost.first, CodePointName(lost.first)),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    *bytes = EncodeText(ReplaceUnencodable(text, format.encoding), format);
    return true;
}

// Asks up to two questions before writing. The first is whether to replace the document's own file
// after another program changed it since it was read or saved. The second is whether to replace a
// read-only file; yes to that sets `replaceReadOnly` for the writer.
bool DocumentCommands::MayReplace(const QString& path, SafeWriteOptions* options)
{
    const int index = docs.CurrentIndex();
    const DocumentFileState& state = docs.DocumentStates.at(index);
    const FileIdentity now = FileIdentity::Of(path);
    // Another program wrote the file since it was read or saved here. (What
    // is no file any more cannot be written over: that is told as the
    // failure it is.)
    if (SameFile(path, docs.DocumentFiles.at(index)) && state.disk.exists && now.exists
        && now != state.disk && KindOfPath(path) == PathKind::RegularFile) {
        const auto answer = prompts.Confirm(
            QStringLiteral("\"%1\" was changed on disk by another program. Replace it with this "
                           "document?")
                .arg(ExtractName(path)),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (IsReadOnlyForEveryone(path)) {
        const auto answer = prompts.Confirm(
            QStringLiteral("\"%1\" is read-only. Replace it anyway?").arg(ExtractName(path)),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        options->replaceReadOnly = true;
    }
    return true;
}

DocumentCommands::SaveOutcome DocumentCommands::WriteCurrent(const QString& path, QString* error)
{
    QByteArray bytes;
    SafeWriteOptions options;
    // `||` stops at the first refusal, so a declined replace never leads on to the encoding
    // questions; the status line then already says "! not saved".
    if (!MayReplace(path, &options) || !PrepareSave(path, &bytes)) {
        SayStatus(QStringLiteral("! not saved"));
        return SaveOutcome::Declined;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SafeWriteResult written = WriteFileSafely(path, bytes, options);
    QApplication::restoreOverrideCursor();
    if (!written.ok) {
        *error = written.error;
        // The writer may keep the new bytes in another file when replacing fails; the message
        // names it so the text is not lost.
        if (!written.keptCopy.isEmpty())
            *error += QStringLiteral("; the new text is in \"%1\"").arg(written.keptCopy);
    }
    return written.ok ? SaveOutcome::Written : SaveOutcome::Failed;
}

// The current document now matches the file at `path`.
void DocumentCommands::MarkSaved(const QString& path)
{
    const int index = docs.CurrentIndex();
    if (docs.SaveButton())
        docs.SaveButton()->setEnabled(false);
    docs.SetModifiedMark(index, false);
    docs.SetCaption(index, ExtractName(path));
    docs.CurrentEditor()->SetModified(false);
    // The disk now holds exactly the editor's text. The inexact note and pristine bytes are
    // dropped, and the file's identity is taken anew for the next save's changed-on-disk check.
    DocumentFileState& state = docs.DocumentStates[index];
    state.inexact = false;
    state.problem.clear();
    state.pristine.clear();
    state.disk = FileIdentity::Of(path);
    state.keptOver = FileIdentity();
    docs.SetTabNote(index, QString());
    if (FileSaved)
        FileSaved(path);
}

void DocumentCommands::MSaveClick()
{
    const QString path = docs.curFile();
    // An untitled document has no file to write, so saving becomes Save As.
    if (path == kUntitledFile) {
        MSaveAsClick();
        return;
    }
    QString error;
    const SaveOutcome outcome = WriteCurrent(path, &error);
    if (outcome == SaveOutcome::Declined)
        return;
    if (outcome == SaveOutcome::Failed) {
        // The reason comes first; then the user may choose another name,
        // and if not, the reason stays shown.
        const QString failure = QStringLiteral("! failed: %1 (%2)").arg(error, path);
        SayStatus(failure);
        if (prompts.ShowError)
            prompts.ShowError(
                QStringLiteral("Cannot save \"%1\":\n%2\n\nChoose another name for it "
                               "in the next window, or cancel to keep editing.")
                    .arg(path, error));
        MSaveAsClick();
        if (docs.IsModified(docs.CurrentIndex()))
            SayStatus(failure);
        return;
    }
    MarkSaved(path);
    SayStatus(QStringLiteral(" saved \"") + path + QStringLiteral("\""));
    if (RefreshPreview)
        RefreshPreview();
}

void DocumentCommands::MSaveAsClick()
{
    SayStatus(QStringLiteral(" Shift + Ctrl + S = SAVE AS"));
    const QString current = docs.curFile();
    // The dialog starts at the current file, or at the working folder for an untitled document; an
    // empty answer or a missing AskSavePath hook cancels.
    const QString start = current == kUntitledFile ? QDir::currentPath() : current;
    const QString path = prompts.AskSavePath ? prompts.AskSavePath(start) : QString();
    if (path.isEmpty())
        return;
    // Two tabs on one file would write over each other.
    if (const int other = docs.IndexOfFile(path, docs.CurrentIndex()); other >= 0) {
        SayStatus(QStringLiteral("! not saved: \"%1\" is open in tab %2 (\"%3\")")
                      .arg(ExtractName(path))
                      .arg(other + 1)
                      .arg(docs.Caption(other)));
        return;
    }
    QString error;
    const SaveOutcome outcome = WriteCurrent(path, &error);
    if (outcome == SaveOutcome::Declined)
        return;
    if (outcome == SaveOutcome::Failed) {
        SayStatus(QStringLiteral("! failed: %1 (%2)").arg(error, path));
        if (prompts.ShowError)
            prompts.ShowError(QStringLiteral("Cannot save \"%1\":\n%2").arg(path, error));
        return;
    }
    const int index = docs.CurrentIndex();
    // Stored absolute before MarkSaved, which captions the tab with the new name and records that
    // file's identity; the file list and preview then follow the new name.
    docs.DocumentFiles[index] = QFileInfo(path).absoluteFilePath();
    MarkSaved(path);
    if (RefreshFileList)
        RefreshFileList();
    if (IE)
        IE(docs.curFile());
}

// MSaveClick works on the current document, so each tab is made current in turn, and the last tab
// stays shown afterwards. A document counts as saved when it is unmodified after the attempt, so
// one saved through the Save As fallback counts too: three tabs, two modified, one saved gives "
// saved 1 out of 3 files".
void DocumentCommands::MSaveAllClick()
{
    SayStatus(QStringLiteral(" Shift + Ctrl + A = SAVE ALL"));
    int saved = 0;
    for (int i = 0; i < docs.Count(); ++i) {
        docs.TabChange(i);
        if (!docs.IsModified(i))
            continue;
        MSaveClick();
        if (!docs.IsModified(i))
            ++saved;
    }
    SayStatus(QStringLiteral(" saved %1 out of %2 files").arg(saved).arg(docs.Count()));
}
