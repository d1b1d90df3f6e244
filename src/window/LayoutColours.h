#pragma once

#include <QColor>

// The four colours the window's frames, strips and caption labels are
// painted in, fixed at start-up.
struct LayoutColours
{
    QColor FrameColor;
    QColor StripColor;
    QColor CaptionTextColor;
    QColor InactiveCaptionTextColor;

    // Derived from the system button-face colour.
    static LayoutColours FromButtonFace(const QColor& buttonFace);
};

// The button-face colour darkened by 25 in each channel; a channel below 25
// wraps round in 8 bits.
QColor StripColorFor(const QColor& buttonFace);
