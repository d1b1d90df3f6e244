#include "browser/BrowserKeyFilter.h"

#include "browser/TUIWebBrowser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool IsPageKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// The page's widgets and items are private classes of the engine whose type
// information is hidden, which the vptr check cannot follow.
__attribute__((no_sanitize("vptr"))) void BrowserKeyFilter(
    void* data, QObject* receiver, QEvent* event, bool& handled)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return;
    auto* browser = static_cast<TUIWebBrowser*>(data);
    // Keys go to the focus widget, and from the page's widget on to the
    // page's item inside it. Only those receivers are the page's; the
    // window's own delivery and the browser's frame are left alone.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == browser || !browser->isAncestorOf(focus))
        return;
    if (receiver != focus && (receiver->isWidgetType() || receiver->isWindowType()))
        return;
    auto* key = static_cast<QKeyEvent*>(event);

    const bool accelerator = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (accelerator) {
        if (browser->Host().IeEnableAccelerator)
            return; // the page and the window's shortcuts as usual
        // Answered as handled for the page: it never sees the key. A
        // shortcut override left unaccepted lets the window's shortcuts work.
        handled = true;
        return;
    }
    if (!IsPageKey(key->key()))
        return;
    handled = true;
    if (type == QEvent::ShortcutOverride) {
        // Claimed for the page: no shortcut takes it.
        event->accept();
        return;
    }
    // Straight to the page, which no other filter then sees.
    receiver->event(event);
}
