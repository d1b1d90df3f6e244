/*
 * Paints the colour dialog's cursors, button glyph and marker images in code on transparent
 * images. The cross-hair and eyedropper cursors are each built once, on first call, and the same
 * cursor is returned by reference afterwards. The glyph and the markers are painted anew on every
 * call. The eyedropper shape is drawn on a 16-unit grid that is scaled to the requested square, so
 * the cursor and the glyph share one drawing.
 */
#include "colour/ColorCursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Premultiplied ARGB cleared to transparent, so every pixel left unpainted shows whatever lies
// under the cursor or marker.
QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The dropper drawn tip at bottom left, in a `size` square: a slanted tube
// with a dark bulb at the top right.
void DrawDropper(QPainter& p, int size)
{
    // One unit of the 16-unit design grid: 2 pixels for the 32-pixel cursor and 1 pixel for the
    // 16-pixel glyph.
    const qreal s = size / 16.0;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tube;
    tube.moveTo(1 * s, 15 * s);
    tube.lineTo(2 * s, 12 * s);
    tube.lineTo(9 * s, 5 * s);
    tube.lineTo(11 * s, 7 * s);
    tube.lineTo(4 * s, 14 * s);
    tube.closeSubpath();
    p.setPen(QPen(Qt::black, 1 * s));
    p.setBrush(Qt::white);
    p.drawPath(tube);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(12 * s, 4 * s), 2.6 * s, 2.6 * s);
    p.drawLine(QPointF(8 * s, 4 * s), QPointF(12 * s, 8 * s));
}

} // namespace

const QCursor& CrossCursor()
{
    // The lambda runs only on the first call; later calls return the same cursor object.
    static const QCursor cursor = [] {
        QImage image = Transparent(32, 32);
        QPainter p(&image);
        // White under black, so the cross shows on any colour.
        p.fillRect(14, 3, 5, 11, Qt::white);
        p.fillRect(14, 19, 5, 11, Qt::white);
        p.fillRect(3, 14, 11, 5, Qt::white);
        p.fillRect(19, 14, 11, 5, Qt::white);
        // Each black arm is 3 wide inside a 5-wide white arm, leaving a one-pixel white border,
        // and the square 14..18 in the middle stays transparent.
        p.fillRect(15, 4, 3, 9, Qt::black);
        p.fillRect(15, 20, 3, 9, Qt::black);
        p.fillRect(4, 15, 9, 3, Qt::black);
        p.fillRect(20, 15, 9, 3, Qt::black);
        p.end();
        // The hot spot (16, 16) lies in the transparent gap where the arms meet, so the pixel
        // under it is not covered.
        return QCursor(QPixmap::fromImage(image), 16, 16);
    }();
    return cursor;
}

const QCursor& EyeDropperCursor()
{
    static const QCursor cursor = [] {
        QImage image = Transparent(32, 32);
        QPainter p(&image);
        DrawDropper(p, 32);
        p.end();
        // The hot spot (2, 30) is the tube's tip: the path starts at (1 * s, 15 * s) and s is 2.
        return QCursor(QPixmap::fromImage(image), 2, 30);
    }();
    return cursor;
}

QPixmap EyeDropperGlyph()
{
    // Not cached, unlike the cursors: each call paints a new 16 x 16 pixmap.
    QImage image = Transparent(16, 16);
    QPainter p(&image);
    DrawDropper(p, 16);
    p.end();
    return QPixmap::fromImage(image);
}

QImage RectangleMarkerImage()
{
    QImage image = Transparent(15, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    // A 2-wide pen centred on a 12-unit circle at 1.5 stays inside the 15 x 15 image.
    p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QRectF(3.5, 3.5, 8, 8));
    return image;
}

QImage SpectrumMarkerImage()
{
    QImage image = Transparent(23, 9);
    QPainter p(&image);
    p.setPen(Qt::black);
    // With a one-pixel pen, drawRect(0, 0, 22, 8) covers columns 0..22 and rows 0..8, the full 23
    // x 9 image; each inner rectangle is one pixel smaller on every side.
    p.drawRect(0, 0, 22, 8);
    p.setPen(Qt::white);
    p.drawRect(1, 1, 20, 6);
    p.setPen(Qt::black);
    p.drawRect(2, 2, 18, 4);
    return image;
}

QImage ZoomMarkerImage()
{
    QImage image = Transparent(15, 15);
    QPainter p(&image);
    p.setPen(Qt::black);
    // drawRect(0, 0, 14, 14) outlines all 15 x 15 pixels, and the white frame sits just inside it.
    p.drawRect(0, 0, 14, 14);
    p.setPen(Qt::white);
    p.drawRect(1, 1, 12, 12);
    return image;
}
