/*
 * Paints the three 16 x 16 folder pictures on a transparent ground. The closed one is a front body
 * over a tab. The open one is a back body with a slanted front flap drawn over it. The current one
 * is the open picture plus a red dot in the top-right corner.
 */
#include "files/FolderPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kEdge(128, 96, 0);
const QColor kFront(255, 220, 96);
const QColor kBack(232, 184, 48);

QPixmap Blank()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return p;
}

void DrawClosed(QPainter& g)
{
    g.setPen(kEdge);
    g.setBrush(kBack);
    g.drawRect(1, 3, 6, 2); // the tab
    g.setBrush(kFront);
    g.drawRect(1, 4, 13, 9);
}

void DrawOpen(QPainter& g)
{
    g.setPen(kEdge);
    g.setBrush(kBack);
    g.drawRect(1, 3, 6, 2);
    g.drawRect(1, 4, 12, 9);
    QPainterPath flap;
    // Half-pixel points put the 1-pixel pen on pixel centres, so the slanted flap edges stay
    // sharp.
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(12.5, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    g.setBrush(kFront);
    g.drawPath(flap);
}

} // namespace

FolderPictures FolderPictures::Drawn()
{
    FolderPictures pictures;
    pictures.closed = Blank();
    {
        QPainter g(&pictures.closed);
        DrawClosed(g);
    }
    pictures.open = Blank();
    {
        QPainter g(&pictures.open);
        DrawOpen(g);
    }
    pictures.current = Blank();
    {
        QPainter g(&pictures.current);
        DrawOpen(g);
        // A red marker: this is where the list stands.
        g.setPen(QColor(128, 0, 0));
        g.setBrush(QColor(220, 32, 32));
        // The dot fills columns 9 to 14 and rows 0 to 5, above the flap.
        g.drawEllipse(QRect(9, 0, 6, 6));
    }
    return pictures;
}
