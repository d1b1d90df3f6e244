/*
 * Implements the dialog's picture widget. The setters store the new image or fill colour and call
 * update(), so painting happens later in paintEvent. The mouse handlers only turn Qt events into
 * widget-local points and emit signals, leaving any colour logic to whoever connects to them.
 */
#include "colour/ColorImage.h"

#include <QMouseEvent>
#include <QPainter>

ColorImage::ColorImage(QWidget* parent)
    : QWidget(parent)
{ }

void ColorImage::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void ColorImage::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void ColorImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The image wins over the fill. When there is no image and the fill is invalid, nothing is
    // painted.
    if (!m_image.isNull())
        p.drawImage(rect(), m_image);
    else if (m_fill.isValid())
        p.fillRect(rect(), m_fill);
}

void ColorImage::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button(), event->position().toPoint());
}

void ColorImage::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(event->position().toPoint());
}

void ColorImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit released(event->button(), pos);
    // Only the release point is tested: a left-button release inside the widget emits clicked(),
    // wherever the press happened.
    if (event->button() == Qt::LeftButton && rect().contains(pos))
        emit clicked();
}
