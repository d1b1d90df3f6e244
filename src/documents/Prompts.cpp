#include "documents/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

// Hands the keyboard back to the control that had it when a question box
// opened: the window is not active again yet when the box goes away, so
// nothing else would.
class FocusReturn
{
public:
    FocusReturn()
        : m_widget(QApplication::focusWidget())
    { }
    ~FocusReturn()
    {
        if (m_widget && m_widget->isVisible())
            m_widget->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_widget;
};

} // namespace

Prompts Prompts::Dialogs(QWidget* window)
{
    QPointer<QWidget> owner(window);
    Prompts p;
    p.Confirm = [owner](const QString& question, QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("!KivoEditorPro"), question, buttons,
            owner.data());
        const FocusReturn back;
        const int answer = box.exec();
        return static_cast<QMessageBox::StandardButton>(answer);
    };
    p.AskSavePath = [owner](const QString& startPath) {
        // No filter, no default extension, no question before replacing.
        return QFileDialog::getSaveFileName(owner.data(), QString(), startPath, QString(), nullptr,
            QFileDialog::DontConfirmOverwrite);
    };
    p.ShowError = [owner](const QString& message) {
        const FocusReturn back;
        QMessageBox::warning(owner.data(), QStringLiteral("!KivoEditorPro"), message);
    };
    return p;
}
