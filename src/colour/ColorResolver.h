#pragma once

#include "colour/ColorMath.h"

#include <QColor>

// System colours (negative colour values) come from the application
// palette's roles, the same mapping the settings use.
void InstallPaletteColorResolver();

// The colour a value draws as, system colours resolved; the flag byte is
// ignored.
QColor QColorOf(TColor color);

// The colour value of a drawn pixel: no flag byte.
TColor ColorOfPixel(QRgb pixel);
