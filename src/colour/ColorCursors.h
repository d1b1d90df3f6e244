#pragma once

#include <QCursor>
#include <QPixmap>

// The dialog's own pictures: the cross-hair over the colour pictures and
// clickable swatches, the eyedropper cursor used while picking from the
// screen, and the eyedropper glyph of the picker button.
const QCursor& CrossCursor();
const QCursor& EyeDropperCursor();
QPixmap EyeDropperGlyph();

// The markers: a black ring with a white ring inside (15 x 15), a double
// frame for the strip row (23 x 9), and the zoom view's square around the
// centre pixel (15 x 15).
QImage RectangleMarkerImage();
QImage SpectrumMarkerImage();
QImage ZoomMarkerImage();
