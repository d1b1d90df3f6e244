#pragma once

#include <QTabBar>

// The document tab control. Besides the usual tab switching it reports the
// raw mouse events, so that the right button can close a tab and the status
// line can explain the tabs, and it announces a change of tab before it
// happens, so that the current editor can be hidden first.
class DocumentTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

signals:
    void changing();
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void mouseMoved(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
