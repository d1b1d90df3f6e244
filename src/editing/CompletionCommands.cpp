/*
 * Connects editor commands to the completion list: adding the selected text as an entry and saving
 * the list's file, opening that file, and reloading the list when a save writes it.
 */
#include "editing/CompletionCommands.h"

#include "window/StatusLine.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "editing/TKivoAutoComplete.h"

#include <QFileInfo>

CompletionCommands::CompletionCommands(
    Documents& docs, TKivoAutoComplete& completion, QString dataFile, QWidget* window)
    : docs(docs)
    , completion(completion)
    , m_dataFile(std::move(dataFile))
    , window(window)
{ }

void CompletionCommands::KivoMenuButton15Click()
{
    MemoEditor* memo = docs.CurrentEditor();
    // Nothing is added without an open editor or a non-empty selection.
    if (!memo || memo->SelectionLength() == 0)
        return;
    const QString text = memo->SelectedText();
    // The entries' file is Shift_JIS: an entry it cannot hold is refused
    // rather than stored with its characters lost.
    if (const QString bad = FirstCharWithoutShiftJis(text); !bad.isEmpty()) {
        SayStatus(window,
            QStringLiteral("! not added: \"") + bad + QStringLiteral("\" has no Shift_JIS form"));
        return;
    }
    completion.AddEntry(text);
    // The entry stays in the list even when writing the file fails.
    if (!completion.SaveEntries(m_dataFile))
        SayStatus(window, QStringLiteral("! cannot write \"") + m_dataFile + QLatin1Char('"'));
}

void CompletionCommands::KivoMenuButton16Click()
{
    // Both hooks are optional; each is skipped when unset.
    if (AddFile)
        AddFile(m_dataFile);
    if (HideAll)
        HideAll();
}

void CompletionCommands::DocumentSaved(const QString& path)
{
    // Comparing QFileInfo objects lets a differently written path to the same file still trigger
    // the reload.
    if (QFileInfo(path) == QFileInfo(m_dataFile))
        completion.entries.ReloadIfChanged(m_dataFile);
}
