#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The questions the document commands put to the user. Each is a
// replaceable step so that tests can answer them without a dialog.
struct Prompts
{
    // A confirmation box; returns the button that was pressed
    // (QMessageBox::NoButton when the box was closed).
    std::function<QMessageBox::StandardButton(
        const QString& question, QMessageBox::StandardButtons buttons)>
        Confirm;
    // The save dialog; returns the chosen path, or an empty string when it
    // was cancelled.
    std::function<QString(const QString& startPath)> AskSavePath;
    // Reports a failure the user must see.
    std::function<void(const QString& message)> ShowError;

    // Dialogs owned by `window`.
    static Prompts Dialogs(QWidget* window);
};
