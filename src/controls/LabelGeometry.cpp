/*
 * Pure functions that turn a label's size and text metrics into pixel positions, with no state.
 * The label calls them when painting and when sizing itself.
 */
#include "controls/LabelGeometry.h"

#include <algorithm>

QStringList SplitLabelCaption(const QString& caption)
{
    QString text = caption;
    text.remove(QLatin1Char('\n'));
    return text.split(QLatin1Char('\r'));
}

QList<QPoint> LabelLinePositions(
    QSize size, const QList<int>& lineWidths, int lineHeight, LabelAlignment alignment)
{
    const int w = size.width();
    const int h = size.height();
    const int lineCount = static_cast<int>(lineWidths.size());
    // Truncating division, also when the block is taller than the label.
    int y = (h - lineCount * lineHeight) / 2;

    QList<QPoint> positions;
    positions.reserve(lineCount);
    for (int width : lineWidths) {
        int x = 0;
        if (alignment == LabelAlignment::Right)
            x = w - h - width - 2;
        else if (alignment == LabelAlignment::Center)
            x = (w - h - width - 2) / 2;
        positions.append(QPoint(x, y));
        y += lineHeight;
    }
    return positions;
}

int LabelShapeRowWidth(QSize size, int y)
{
    const int width = size.width() - size.height() + y;
    // For 65 by 17, row 0 covers 48 pixels and row 16 covers 64. The clamp keeps the result
    // between 0 and W when the height exceeds the width.
    return std::clamp(width, 0, size.width());
}

QRect LabelTextClip(QSize size)
{
    // From (1, 1) up to, but not including, (W - H - 1, H - 1).
    const int right = size.width() - size.height() - 1;
    const int bottom = size.height() - 1;
    // Both corners of this QRect constructor are inclusive, hence the extra minus one.
    return QRect(QPoint(1, 1), QPoint(right - 1, bottom - 1));
}

int LabelAutoWidth(int captionWidth, int height)
{
    return captionWidth + 2 * height;
}
