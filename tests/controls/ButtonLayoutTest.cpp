/*
 * Checks PlaceGlyphAndCaption, which turns a drawing area, glyph and caption sizes, a layout side,
 * margin, spacing and direction into the top-left points of the glyph and the caption. A margin or
 * spacing of -1 spreads or centres the parts instead of using a fixed gap.
 */
#include "controls/ButtonLayout.h"

#include <gtest/gtest.h>

TEST(ButtonLayout, PlacesGlyphAndCaption)
{
    struct Case
    {
        const char* name;
        QSize area;
        QSize glyph;
        QSize caption;
        GlyphLayout layout;
        int margin;
        int spacing;
        bool rightToLeft;
        QPoint glyphAt;
        QPoint captionAt;
    };
    // Traced: "top centred" stacks 16 + 4 + 13 = 33 pixels in a height of 50, starting at 9, so
    // the caption sits at 9 + 16 + 4 = 29, and x centres each part, (40 - 16) / 2 = 12. "right to
    // left" places a 20-wide caption and 16-wide glyph 4 apart within 60: caption at 10, glyph at
    // 34. A caption wider than the area gets a negative x.
    const Case cases[] = {
        // A 69 x 23 flat button has a 67 x 21 drawing area.
        {"left packs against the edge", {67, 21}, {16, 16}, {30, 13}, GlyphLayout::Left, -1, 2,
            false, {2, 3}, {22, 4}},
        {"left ignores the margin", {67, 21}, {16, 16}, {30, 13}, GlyphLayout::Left, 10, 4, false,
            {4, 3}, {26, 4}},
        {"left without glyph", {67, 21}, {0, 0}, {30, 13}, GlyphLayout::Left, -1, 4, false, {0, 11},
            {2, 4}},
        {"left spread", {67, 21}, {16, 16}, {30, 13}, GlyphLayout::Left, -1, -1, false, {7, 3},
            {32, 4}},
        {"bottom without glyph centres the caption", {77, 20}, {0, 0}, {40, 13},
            GlyphLayout::Bottom, -1, 4, false, {39, 16}, {19, 3}},
        {"right with margin", {60, 20}, {16, 16}, {20, 13}, GlyphLayout::Right, 3, 4, false,
            {41, 2}, {17, 4}},
        {"right, both spread", {60, 20}, {16, 16}, {20, 13}, GlyphLayout::Right, -1, -1, false,
            {36, 2}, {8, 4}},
        {"top centred", {40, 50}, {16, 16}, {20, 13}, GlyphLayout::Top, -1, 4, false, {12, 9},
            {10, 29}},
        {"top spread with margin", {40, 50}, {16, 16}, {20, 13}, GlyphLayout::Top, 2, -1, false,
            {12, 2}, {10, 27}},
        {"caption wider than the area", {10, 50}, {0, 0}, {20, 13}, GlyphLayout::Top, -1, 4, false,
            {5, 19}, {-4, 19}},
        {"right to left turns left into right", {60, 20}, {16, 16}, {20, 13}, GlyphLayout::Left, -1,
            4, true, {34, 2}, {10, 4}},
    };
    for (const Case& c : cases) {
        const GlyphCaptionPlacement place = PlaceGlyphAndCaption(
            c.area, c.glyph, c.caption, c.layout, c.margin, c.spacing, c.rightToLeft);
        EXPECT_EQ(place.glyph, c.glyphAt) << c.name;
        EXPECT_EQ(place.caption, c.captionAt) << c.name;
    }
}
