/*
 * Drags to resize the panel docked above the splitter: a press records the pointer's global y and
 * the panel's height, and each move sets the panel's height from the total drag, clamped so both
 * panels keep their minimums. The dock then places the splitter anew.
 */
#include "window/TopSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TopSplitter::TopSplitter(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
}

void TopSplitter::SetPanels(QWidget* above, QWidget* below)
{
    m_above = above;
    m_below = below;
}

int TopSplitter::HeightFor(int startHeight, int dy, int space) const
{
    const int minAbove = std::max(kMinSize, m_above ? m_above->minimumHeight() : 0);
    int minBelow = kMinSize;
    // A hidden panel below claims only the common minimum.
    if (m_below && !m_below->isHidden())
        minBelow = std::max(minBelow, m_below->minimumHeight());
    // The maximum never falls below the minimum, so a parent too small still gives the upper panel
    // its minimum height.
    const int maxAbove = std::max(minAbove, space - kHeight - minBelow);
    return std::clamp(startHeight + dy, minAbove, maxAbove);
}

void TopSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

void TopSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_above)
        return;
    m_dragging = true;
    // Global coordinates are used because the splitter itself moves as the panel grows, shifting
    // local coordinates under the pointer.
    m_startY = event->globalPosition().toPoint().y();
    m_startHeight = m_above->height();
}

void TopSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_above)
        return;
    // The drag is measured from the press, not from the last move, so moves that were clamped do
    // not add up.
    const int dy = event->globalPosition().toPoint().y() - m_startY;
    const int space = parentWidget() ? parentWidget()->height() : 0;
    const int height = HeightFor(m_startHeight, dy, space);
    // An unchanged height neither resizes nor emits, which keeps FRResize from running for
    // nothing.
    if (height == m_above->height())
        return;
    // The dock places the splitter again once the panel has its new height.
    m_above->resize(m_above->width(), height);
    emit moved();
}

void TopSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
