/*
 * Derives the layout colours from the button face; only the strip colour follows it, and the other
 * three are fixed.
 */
#include "app/LayoutColours.h"

QColor StripColorFor(const QColor& buttonFace)
{
    // Lowers a channel by 25, e.g. 240 gives 215; the mask keeps the result in 0 to 255, so a
    // channel under 25 wraps to the top.
    const auto down = [](int channel) { return (channel - 25) & 0xFF; };
    return QColor(down(buttonFace.red()), down(buttonFace.green()), down(buttonFace.blue()));
}

LayoutColours LayoutColours::FromButtonFace(const QColor& buttonFace)
{
    return LayoutColours {
        QColor(100, 100, 100),
        StripColorFor(buttonFace),
        QColor(Qt::white),
        QColor(100, 100, 100),
    };
}
