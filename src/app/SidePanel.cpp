/*
 * Places a caption label over a body widget and stretches the body to the panel on each resize.
 */
#include "app/SidePanel.h"

#include <QLabel>

SidePanel::SidePanel(const QString& caption, int captionWidth, QWidget* parent)
    : QWidget(parent)
{
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setGeometry(0, 0, captionWidth, kCaptionHeight);
    m_caption = label;
    m_body = new QWidget(this);
    m_body->setAutoFillBackground(true);
    m_body->setGeometry(0, kBodyTop, width(), qMax(0, height() - kBodyTop));
    // Later siblings stack on top; without this the body would hide the caption's bottom row.
    m_caption->raise();
}

void SidePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_body->setGeometry(0, kBodyTop, width(), qMax(0, height() - kBodyTop));
}
