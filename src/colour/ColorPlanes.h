#pragma once

#include "colour/ColorMath.h"

#include <QtGlobal>

// The colour dialog's two pictures as plain pixel arithmetic: the 256 x 256
// rectangle and the spectrum strip, for one of four preview modes, and
// where a colour lies in them. Pixels are written as 8-bit red, green, blue
// triples, row by row, `stride` bytes apart.

enum class PreviewMode { HSV = 0, Red = 1, Green = 2, Blue = 3 };

inline constexpr int kRectangleSize = 256;
inline constexpr int kSpectrumWidth = 23;
inline constexpr int kSpectrumHeight = 256;

// The next mode in the order HSV, red, green, blue, HSV.
PreviewMode NextPreviewMode(PreviewMode mode);

// A byte of a drawn picture: the fraction, held to 0..1, times 255 rounded
// half to even as FractionToByte does, and through WebSafeChannel when
// `webSafe`.
int DrawnByte(double fraction, bool webSafe);

// Writes the rectangle for `mode`, where `spectrum` is the strip colour of
// the chosen row (HSV: the hue at full saturation and value; other modes:
// the mode's channel).
void DrawRectangle(PreviewMode mode, const TRGBFloat& spectrum, bool webSafe, uchar* bits,
    int stride, int size = kRectangleSize);

// Writes the strip for `mode` (each row one colour) for the rectangle point
// (rectX, rectY) whose drawn colour is `rectangle`.
void DrawSpectrum(PreviewMode mode, int rectX, int rectY, const TRGBFloat& rectangle, bool webSafe,
    uchar* bits, int stride, int width = kSpectrumWidth, int height = kSpectrumHeight);

// The strip colour at fraction `frac` (row / 255) that the rectangle is
// drawn from.
TRGBFloat SpectrumColorAt(PreviewMode mode, double frac);

// Where a colour lies in the pictures of a mode. The strip row is not
// clamped (a grey's hue of -1 gives a row below 0); the rectangle point is.
struct ColorLocation
{
    int spectrumRow = 0;
    int rectX = 0;
    int rectY = 0;
};
ColorLocation LocateColor(PreviewMode mode, const THSV& hsv, const TRGBFloat& rgb,
    int spectrumHeight = kSpectrumHeight, int rectangleSize = kRectangleSize);
