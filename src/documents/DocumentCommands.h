#pragma once

#include "documents/Prompts.h"

#include <QObject>

class Documents;
class QWidget;

// The document lifecycle commands: new, save, close.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(Documents& docs, QWidget* window, QObject* parent = nullptr);

    Prompts prompts;

    void NewFile();
    void MNewClick();
    void MSaveClick();
    void MCloseClick();
    void MCloseAllClick();

    // Writes the current document to its file.
    std::function<void()> SaveStep;
    // Hides the preview once nothing is left open.
    std::function<void()> IEHide;
    // Gives a new document the link colouring when that is switched on.
    std::function<void(class MemoEditor*)> ApplyLinkColouring;

private:
    void SayStatus(const QString& message) const;

    Documents& docs;
    QWidget* window;
};
