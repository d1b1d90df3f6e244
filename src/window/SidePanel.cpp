/*
 * Builds a panel from a caption label fixed at its top-left and a body below it, refitting the
 * body to the panel's width and remaining height on every resize.
 */
#include "window/SidePanel.h"

#include "controls/KivoMenuLabel.h"

#include <algorithm>

SidePanel::SidePanel(const QString& caption, int captionWidth, QWidget* parent)
    : QWidget(parent)
{
    m_caption = new TKivoMenuLabel(caption, this);
    m_caption->setAlignment(LabelAlignment::Center);
    m_caption->setActive(true);
    m_caption->setGeometry(0, 0, captionWidth, kCaptionHeight);
    m_body = new QWidget(this);
    m_body->setAutoFillBackground(true);
    // A panel 100 pixels high gets a body at y 16 that is 84 high; one shorter than 16 gets a body
    // 0 high.
    m_body->setGeometry(0, kBodyTop, width(), std::max(0, height() - kBodyTop));
}

void SidePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_body->setGeometry(0, kBodyTop, width(), std::max(0, height() - kBodyTop));
}
