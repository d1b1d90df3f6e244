#pragma once

#include <QColor>

// Adds `delta` to each of red, green and blue, each channel computed in
// 8 bits: a result outside 0..255 wraps round modulo 256. Alpha is kept.
QColor ShiftChannelsWrapped(const QColor& color, int delta);

// The solid fill of a button that is down: a little lighter than the face.
QColor DownFaceColor(const QColor& face);

// The system colours buttons are drawn with. They come from the application
// palette, so a widget's own palette cannot change a button's face.
QColor SystemButtonFace();
QColor SystemButtonHighlight();
QColor SystemButtonShadow();
