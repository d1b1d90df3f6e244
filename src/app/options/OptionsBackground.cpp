/*
 * Paints the Options panel's background into a pixmap of the requested size. It draws a white
 * ground, then a gradient title band with faint arcs, a rounded mark holding two bracket strokes,
 * a title and a tagline, and finally a pale rounded card and a thin bottom rule. The helper paints
 * the band first, so the card drawn afterwards lies on top. Positions are fixed pixel offsets;
 * only the band width and the bottom rule follow the size.
 */
#include "app/options/OptionsBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The band spans the full width at this height; the card below starts at y 140.5, clear of it.
constexpr int kBandHeight = 128;

void DrawTitleBand(QPainter& p, int width)
{
    QLinearGradient band(0, 0, width, kBandHeight);
    band.setColorAt(0.0, QColor(0x1F, 0x3A, 0x5F));
    band.setColorAt(1.0, QColor(0x2E, 0x7D, 0x8C));
    p.fillRect(0, 0, width, kBandHeight, band);

    // A few light arcs for texture.
    p.setPen(QPen(QColor(255, 255, 255, 28), 14));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPoint(width - 90, 20), 70 + 46 * i, 70 + 46 * i);

    // The mark: a rounded square holding a bracket pair.
    const QRectF mark(40, 30, 64, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(mark, 12, 12);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath left;
    left.moveTo(mark.left() + 28, mark.top() + 18);
    // With the mark at (40, 30) and 64 px square, the left bracket runs (68, 48) to (56, 62) to
    // (68, 76); the right one mirrors it at x 76 and 88.
    left.lineTo(mark.left() + 16, mark.center().y());
    left.lineTo(mark.left() + 28, mark.bottom() - 18);
    QPainterPath right;
    right.moveTo(mark.right() - 28, mark.top() + 18);
    right.lineTo(mark.right() - 16, mark.center().y());
    right.lineTo(mark.right() - 28, mark.bottom() - 18);
    p.drawPath(left);
    p.drawPath(right);

    QFont title;
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(124, 26, width - 130, 48), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("KivoEdit"));
    QFont tagline;
    tagline.setPixelSize(14);
    p.setFont(tagline);
    p.setPen(QColor(255, 255, 255, 210));
    p.drawText(QRect(126, 74, width - 130, 22), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("HTML · PHP · Perl — Shift_JIS · EUC-JP · JIS · UTF-8"));
}

} // namespace

QPixmap OptionsBackground(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTitleBand(p, size.width());

    // The card behind the name, the version and the two web buttons.
    p.setPen(QColor(0xD8, 0xE2, 0xEA));
    p.setBrush(QColor(0xF3, 0xF7, 0xFA));
    // The half-pixel origin puts the 1-px antialiased outline on pixel centres, so it is not
    // spread over two rows.
    p.drawRoundedRect(QRectF(90.5, 140.5, 300, 122), 8, 8);

    // A thin rule that closes the picture at its bottom.
    p.setPen(QPen(QColor(0xE4, 0xEA, 0xEF), 1));
    // The rule sits 2 px above the bottom edge, inset 40 px on each side.
    p.drawLine(40, size.height() - 2, size.width() - 40, size.height() - 2);
    return picture;
}
