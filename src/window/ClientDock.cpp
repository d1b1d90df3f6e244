/*
 * Keeps the client panel's docked widgets placed: every dock or undock, every resize of the
 * client, and every resize, show or hide of a top-docked widget runs Arrange, which stacks the top
 * widgets downwards and gives fill widgets the rest. Fill widgets are not watched, so showing or
 * hiding one needs an explicit Arrange.
 */
#include "window/ClientDock.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

ClientDock::ClientDock(QWidget* client)
    : QObject(client)
    , m_client(client)
{
    client->installEventFilter(this);
}

void ClientDock::DockTop(QWidget* widget)
{
    // Undocking first keeps a widget in at most one list and at most once, so docking it again
    // moves it to the end.
    Undock(widget);
    m_top.append(widget);
    // A top panel that changes its height (a splitter, a setting) moves
    // everything below it.
    widget->installEventFilter(this);
    Arrange();
}

void ClientDock::DockFill(QWidget* widget)
{
    Undock(widget);
    m_fill.append(widget);
    Arrange();
}

void ClientDock::Undock(QWidget* widget)
{
    widget->removeEventFilter(this);
    m_top.removeAll(widget);
    m_fill.removeAll(widget);
    Arrange();
}

void ClientDock::Arrange()
{
    // Placing a visible top widget sends it a Resize that returns through eventFilter; the flag
    // stops that from re-entering.
    if (m_arranging)
        return;
    m_arranging = true;
    const int width = m_client->width();
    int y = 0;
    for (const auto& w : m_top) {
        if (!w || w->isHidden())
            continue;
        w->setGeometry(0, y, width, w->height());
        y += w->height();
    }
    for (const auto& w : m_fill) {
        if (w && !w->isHidden())
            w->setGeometry(0, y, width, std::max(0, m_client->height() - y));
    }
    m_arranging = false;
}

bool ClientDock::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The client matters only for its size; a docked widget also matters when it shows or hides,
    // since hidden ones take no space.
    if (watched == m_client
            ? type == QEvent::Resize
            : (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
        Arrange();
    return QObject::eventFilter(watched, event);
}
