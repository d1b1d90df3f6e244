// Opening files into documents and making new documents.
#include "documents/DocumentCommands.h"

#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/TextCodec.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

void DocumentCommands::AddFile(const QString& given)
{
    const QString path = QFileInfo(given).absoluteFilePath();
    docs.Freeze(true);
    const QString refusal = RefusalFor(ExtractExtension(path));
    if (!refusal.isEmpty()) {
        SayStatus(refusal);
    } else {
        if (docs.IndexOfFile(path) < 0
            && !(docs.Count() == 1 && docs.Caption(0) == kUntitledCaption))
            NewFile();
        OpenFile(path);
    }
    docs.Freeze(false);
}

void DocumentCommands::OpenFile(const QString& path)
{
    if (const int open = docs.IndexOfFile(path); open >= 0) {
        // Already open: only switch to it.
        if (open != docs.CurrentIndex())
            docs.TabChange(open);
        docs.MemoSayStatus();
        return;
    }
    if (docs.IsModified(docs.CurrentIndex()))
        MNewClick();

    const int index = docs.CurrentIndex();
    MemoEditor* memo = docs.CurrentEditor();
    SayStatus(QStringLiteral("now opening"));
    docs.SetCaption(index, ExtractName(path));
    if (IE)
        IE(path);
    memo->hide();
    const Colouring colouring = ColouringFor(ExtractExtension(path));
    if (DisablesLinkButton(colouring) && docs.LinkButton())
        docs.LinkButton()->setEnabled(false);
    if (ApplyColouring)
        ApplyColouring(memo, colouring);
    else if (colouring == Colouring::Other && ApplyLinkColouring)
        ApplyLinkColouring(memo);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString reason = file.errorString();
        docs.TabDelete(index);
        SayStatus(QStringLiteral("! failed to open \"%1\": %2").arg(path, reason));
        docs.MemoSayStatus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray raw = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString reason = file.errorString();
    file.close();
    if (readFailed) {
        QApplication::restoreOverrideCursor();
        docs.TabDelete(index);
        SayStatus(QStringLiteral("! failed to open \"%1\": %2").arg(path, reason));
        docs.MemoSayStatus();
        return;
    }

    DecodedFile decoded = DecodeFile(raw);
    docs.DocumentEncodings[index] = decoded.format.encoding;
    docs.UpdateBtnCharset();
    memo->SetText(decoded.text);
    decoded.text.clear();

    DocumentFileState& state = docs.DocumentStates[index];
    state = DocumentFileState();
    state.lineEnd = decoded.format.lineEnd;
    state.bom = decoded.format.bom;
    state.inexact = !decoded.exact;
    state.problem = decoded.problem;
    if (decoded.exact)
        state.pristine = raw;
    docs.SetTabNote(index, decoded.exact ? QString() : QStringLiteral("! ") + decoded.problem);
    QApplication::restoreOverrideCursor();

    memo->SetModified(false);
    memo->show();
    docs.FocusCurrentEditor();
    SayStatus(path);
    docs.DocumentFiles[index] = path;
    if (docs.SaveButton())
        docs.SaveButton()->setEnabled(false);
    docs.MemoSayStatus();
}

void DocumentCommands::NewFile()
{
    SayStatus(QStringLiteral(" Ctrl + N = NEW"));
    const int index = docs.AddTab(kUntitledCaption);
    docs.MemoCreate(index);
    docs.TabChange(index);
    docs.CurrentEditor()->SetModified(false);
    if (ApplyLinkColouring)
        ApplyLinkColouring(docs.CurrentEditor());
}

void DocumentCommands::MNewClick()
{
    docs.Freeze(true);
    NewFile();
    docs.Freeze(false);
}
