/*
 * Computes where a button's glyph and caption go inside its drawing area. It first centres them
 * across the layout direction, then resolves an automatic margin and spacing along it.
 */
#include "controls/ButtonLayout.h"

GlyphCaptionPlacement PlaceGlyphAndCaption(QSize area, QSize glyph, QSize caption,
    GlyphLayout layout, int margin, int spacing, bool rightToLeft)
{
    if (rightToLeft) {
        if (layout == GlyphLayout::Left)
            layout = GlyphLayout::Right;
        else if (layout == GlyphLayout::Right)
            layout = GlyphLayout::Left;
    }

    const bool horizontal = layout == GlyphLayout::Left || layout == GlyphLayout::Right;
    GlyphCaptionPlacement place;

    // Centre both boxes across the layout direction. Integer division
    // truncates towards zero, also when a box is larger than the area.
    if (horizontal) {
        // The +1 rounds up: an area 20 high and a glyph 15 high give (5 + 1) / 2 = 3.
        place.glyph.setY((area.height() - glyph.height() + 1) / 2);
        place.caption.setY((area.height() - caption.height() + 1) / 2);
    } else {
        place.glyph.setX((area.width() - glyph.width() + 1) / 2);
        place.caption.setX((area.width() - caption.width() + 1) / 2);
    }

    // With only one box there is no gap, so spacing -1 is not spread; a lone box with margin -1 is
    // then centred by the margin branch below.
    if (caption.isEmpty() || glyph.isEmpty())
        spacing = 0;

    // Lengths along the layout direction.
    const int free = horizontal ? area.width() : area.height();
    const int glyphLen = horizontal ? glyph.width() : glyph.height();
    const int captionLen = horizontal ? caption.width() : caption.height();

    if (margin == -1 && spacing == -1) {
        // Both automatic: free 60, glyph 16 and caption 20 leave 24, split into a margin and a
        // spacing of 8 each.
        margin = (free - glyphLen - captionLen) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (free - glyphLen - spacing - captionLen + 1) / 2;
    } else if (spacing == -1) {
        spacing = (free - margin - glyphLen - captionLen) / 2;
    }

    switch (layout) {
    case GlyphLayout::Left:
        place.glyph.setX(spacing);
        place.caption.setX(spacing + glyph.width() + spacing + 2);
        break;
    case GlyphLayout::Right:
        place.glyph.setX(area.width() - margin - glyph.width());
        // Right and Bottom build back from the far edge: the glyph sits margin in from it, and the
        // caption precedes the glyph by spacing.
        place.caption.setX(place.glyph.x() - spacing - caption.width());
        break;
    case GlyphLayout::Top:
        place.glyph.setY(margin);
        place.caption.setY(place.glyph.y() + glyph.height() + spacing);
        break;
    case GlyphLayout::Bottom:
        place.glyph.setY(area.height() - margin - glyph.height());
        place.caption.setY(place.glyph.y() - spacing - caption.height());
        break;
    }
    return place;
}
