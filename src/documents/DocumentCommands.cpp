#include "documents/DocumentCommands.h"

#include "app/StatusLine.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"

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
    ::SayStatus(window, message);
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
            const int i = docs.CurrentIndex();
            docs.SetCaption(i, docs.Caption(i).mid(kModifiedMark.size()));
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
