#pragma once

#include <QPoint>
#include <QSize>

// Where a button's glyph stands relative to its caption.
enum class GlyphLayout { Left, Right, Top, Bottom };

// Positions of the glyph and caption boxes inside a button's drawing area,
// relative to the area's top-left corner and before any pressed offset.
struct GlyphCaptionPlacement
{
    QPoint glyph;
    QPoint caption;
};

// Lays out a glyph of size `glyph` and a caption of size `caption` (either
// may be empty, 0 x 0) inside a drawing area of size `area`.
//
// With the glyph on the left both are packed against the left edge like a
// menu entry: the glyph `spacing` pixels in, the caption `spacing` + 2 pixels
// after the glyph; `margin` is not used. The other layouts centre the pair
// across the layout direction and use `margin` (-1 centres the pair along
// it) and `spacing` (-1 spreads the pair evenly). Right-to-left reading
// swaps the left and right layouts.
GlyphCaptionPlacement PlaceGlyphAndCaption(QSize area, QSize glyph, QSize caption,
    GlyphLayout layout, int margin, int spacing, bool rightToLeft = false);
