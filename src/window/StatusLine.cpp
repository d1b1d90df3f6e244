/*
 * Keeps the status line's state in two dynamic properties of the window, the last message and the
 * lasting notice, and rebuilds the caption from both whenever either changes.
 */
#include "window/StatusLine.h"

#include "documents/StatusReport.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char kMessageProperty[] = "kivoStatusMessage";
constexpr char kNoticeProperty[] = "kivoLastingNotice";

void ShowStatus(QWidget* window, const QString& message, const QString& notice)
{
    // The bare message is stored, so StatusMessage can give it back without the prefix or notice.
    window->setProperty(kMessageProperty, message);
    QString caption = kStatusPrefix + message;
    if (!notice.isEmpty())
        caption = message.isEmpty() ? kStatusPrefix + notice
                                    : caption + QStringLiteral("   [") + notice + QLatin1Char(']');
    window->setWindowTitle(caption);
}

// Documents cannot reach up for the status line; it is handed to them here,
// so that whatever links the status line also hears what documents say.
[[maybe_unused]] const bool g_statusInstalled = [] {
    // Runs once, during static initialisation, before any document can report.
    InstallStatusReport({&SayStatus, &SetLastingNotice, &LastingNotice});
    return true;
}();

} // namespace

void SayStatus(QWidget* window, const QString& message)
{
    if (!window || window->windowTitle() == message)
        return;
    ShowStatus(window, message, LastingNotice(window));
}

void SetLastingNotice(QWidget* window, const QString& notice)
{
    if (!window || LastingNotice(window) == notice)
        return;
    window->setProperty(kNoticeProperty, notice);
    // The caption is rebuilt around the last message, so changing or clearing the notice does not
    // lose it.
    ShowStatus(window, StatusMessage(window), notice);
}

QString LastingNotice(const QWidget* window)
{
    return window ? window->property(kNoticeProperty).toString() : QString();
}

QString StatusMessage(const QWidget* window)
{
    if (!window)
        return QString();
    const QVariant said = window->property(kMessageProperty);
    // Before any message has been stored, the message is taken from a caption that starts with the
    // prefix.
    if (said.isValid())
        return said.toString();
    const QString caption = window->windowTitle();
    return caption.startsWith(kStatusPrefix) ? caption.mid(kStatusPrefix.size()) : QString();
}
