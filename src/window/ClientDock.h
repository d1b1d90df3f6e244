#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Docking inside the client panel: top-docked widgets are stacked from the
// top at their own heights, in the order they were docked; every widget
// docked to fill takes what is left below them. Hidden widgets take no
// space. Undocked widgets are left where they are.
class ClientDock : public QObject
{
    Q_OBJECT
public:
    explicit ClientDock(QWidget* client);

    // Docks `widget` at the top, below the widgets already docked there.
    void DockTop(QWidget* widget);
    void DockFill(QWidget* widget);
    void Undock(QWidget* widget);

    // Places every docked widget again.
    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_client;
    QList<QPointer<QWidget>> m_top;
    QList<QPointer<QWidget>> m_fill;
    bool m_arranging = false;
};
