#include "documents/Prompts.h"

#include <QFileDialog>
#include <QPointer>

Prompts Prompts::Dialogs(QWidget* window)
{
    QPointer<QWidget> owner(window);
    Prompts p;
    p.Confirm = [owner](const QString& question, QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("!KivoEditorPro"), question, buttons,
            owner.data());
        const int answer = box.exec();
        return static_cast<QMessageBox::StandardButton>(answer);
    };
    p.AskSavePath = [owner](const QString& startPath) {
        // No filter, no default extension, no question before replacing.
        return QFileDialog::getSaveFileName(owner.data(), QString(), startPath, QString(), nullptr,
            QFileDialog::DontConfirmOverwrite);
    };
    p.ShowError = [owner](const QString& message) {
        QMessageBox::warning(owner.data(), QStringLiteral("!KivoEditorPro"), message);
    };
    return p;
}
