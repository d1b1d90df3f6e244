#pragma once

#include "controls/ButtonState.h"

#include <QColor>
#include <QImage>

// A button glyph: a bitmap holding one to four images of equal width side by
// side, for the up, disabled, pressed and down states in that order. The
// colour of the bitmap's bottom-left pixel is transparent.
class GlyphImages
{
public:
    static constexpr int kMaxImages = 4;

    // `count` is clamped to 1..4.
    void setBitmap(const QImage& bitmap, int count);
    const QImage& bitmap() const { return m_bitmap; }
    int count() const { return m_count; }
    bool isNull() const { return m_bitmap.isNull(); }

    // Size of one image; 0 x 0 without a bitmap.
    QSize imageSize() const;

    // The image for `state`, with its transparent pixels cleared. A state
    // whose image is missing uses the first, except that a disabled glyph of
    // a single image is generated from the first (`DisabledGlyph`).
    QImage image(ButtonState state, const QColor& highlight, const QColor& shadow) const;

private:
    QImage m_bitmap;
    int m_count = 1;
};

// Index of the image drawn for `state` among `count` images, or -1 when the
// disabled image must be generated.
int GlyphImageIndex(ButtonState state, int count);

// `image` with every pixel of colour `key` fully transparent.
QImage KeyedGlyph(const QImage& image, QRgb key);

// The embossed look of a disabled glyph: the glyph's shape (its pixels other
// than `key`) in `highlight` one pixel right and down, overlaid by the shape
// in `shadow` in place. Same size as `image`.
QImage DisabledGlyph(const QImage& image, QRgb key, const QColor& highlight, const QColor& shadow);
