/*
 * Lets a range or value change repaint the bar only when its look changes: the slider's rectangle,
 * or whether the value sits at either end. paintEvent records the look it draws, and sliderChange
 * compares the current look against it.
 */
#include "documents/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{ }

SteadyScrollBar::Look SteadyScrollBar::Current() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The arrows are drawn differently at either end.
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() <= minimum(), value() >= maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // Before the first paint there is nothing to compare, and an orientation change always goes
    // through.
    if (change != SliderOrientationChange && m_everPainted && Current() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    m_painted = Current();
    m_everPainted = true;
    QScrollBar::paintEvent(event);
}
