/*
 * Turns the tab bar's mouse input into signals for its owner. Left presses and releases keep
 * QTabBar's own switching, and `changing` is emitted just before a press selects another tab.
 * Presses and releases of other buttons are accepted here and reported as `mouseDown` and
 * `mouseUp` instead of being handled. Each move is reported, and wheel turns are swallowed.
 */
#include "documents/DocumentTabBar.h"

#include <QMouseEvent>

DocumentTabBar::DocumentTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

void DocumentTabBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(pos);
        // Emitted before QTabBar handles the press, which is where the switch happens, so
        // listeners still see the old current tab.
        if (index >= 0 && index != currentIndex())
            emit changing();
        QTabBar::mousePressEvent(event);
        return;
    }
    // A non-left press never reaches QTabBar, so the right button does not select a tab by itself;
    // the owner decides that from `mouseDown`.
    event->accept();
    emit mouseDown(event->button(), pos);
}

void DocumentTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QTabBar::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    emit mouseUp(event->button(), event->position().toPoint());
}

void DocumentTabBar::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint());
    QTabBar::mouseMoveEvent(event);
}

void DocumentTabBar::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel over the tabs would switch documents behind the
    // back of the tab-change handlers; ignore it.
    event->accept();
}
