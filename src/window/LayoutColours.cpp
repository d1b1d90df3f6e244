/*
 * Only the strip colour follows the button face; the frame, caption text and inactive caption text
 * colours are fixed.
 */
#include "window/LayoutColours.h"

#include "controls/ButtonColors.h"

QColor StripColorFor(const QColor& buttonFace)
{
    return ShiftChannelsWrapped(buttonFace, -25);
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
