/*
 * Renders a widget onto a known background and finds where anything was drawn, for the control
 * paint tests. RenderOnSentinel fills an image with kSentinel and lets the widget paint over it;
 * InkBounds then returns the bounding box of the pixels in an area that match none of the given
 * background colours.
 */
#include "RenderHelpers.h"

#include <QWidget>

QImage RenderOnSentinel(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(kSentinel);
    // The empty QRegion renders the whole widget. The flags ask only for children, not for the
    // window background, so unpainted pixels stay at the sentinel.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QRect InkBounds(const QImage& image, const QRect& area, std::initializer_list<QColor> background)
{
    QRect bounds;
    // Limiting the area to the image keeps pixel() inside the image when a caller passes a larger
    // rectangle.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bool isBackground = false;
            for (const QColor& colour : background)
                isBackground = isBackground || pixel == colour.rgb();
            if (!isBackground)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
