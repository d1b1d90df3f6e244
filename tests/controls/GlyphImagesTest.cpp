/*
 * Checks GlyphImages: which image in a strip each button state uses, how setBitmap cuts the strip
 * and makes its bottom-left colour transparent, and how DisabledGlyph embosses a glyph.
 */
#include "controls/GlyphImages.h"

#include <gtest/gtest.h>

TEST(GlyphImages, ImageForEachState)
{
    struct Case
    {
        ButtonState state;
        int count;
        int index;
    };
    // Up always uses image 0. Disabled uses 1 but gives -1 when there is a single image. Pressed
    // and Down use 2 and 3 when the strip has them, and otherwise 0.
    const Case cases[] = {
        {ButtonState::Up, 4, 0},
        {ButtonState::Disabled, 1, -1},
        {ButtonState::Disabled, 2, 1},
        {ButtonState::Pressed, 2, 0},
        {ButtonState::Pressed, 3, 2},
        {ButtonState::Down, 3, 0},
        {ButtonState::Down, 4, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphImageIndex(c.state, c.count), c.index) << int(c.state) << " of " << c.count;
}

TEST(GlyphImages, CutsTheStripAndKeysOutTheBottomLeftColour)
{
    // Four 2 x 2 images: white background, one coloured pixel each.
    QImage strip(8, 2, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};
    for (int i = 0; i < 4; ++i)
        strip.setPixel(i * 2 + 1, 0, colours[i]);

    GlyphImages glyphs;
    // With 7 the 8 by 2 strip is cut into four 2 by 2 images. With 0 it stays one image of its
    // full size.
    glyphs.setBitmap(strip, 7);
    EXPECT_EQ(glyphs.count(), 4);
    EXPECT_EQ(glyphs.imageSize(), QSize(2, 2));

    const QImage down = glyphs.image(ButtonState::Down, Qt::white, Qt::black);
    EXPECT_EQ(down.pixel(1, 0), colours[3]);
    // The bottom-left pixel is white, so every white pixel comes out fully transparent.
    EXPECT_EQ(qAlpha(down.pixel(0, 0)), 0);
    EXPECT_EQ(glyphs.image(ButtonState::Disabled, Qt::white, Qt::black).pixel(1, 0), colours[1]);

    glyphs.setBitmap(strip, 0);
    EXPECT_EQ(glyphs.count(), 1);
    EXPECT_EQ(glyphs.imageSize(), QSize(8, 2));
    EXPECT_EQ(GlyphImages().imageSize(), QSize(0, 0));
}

TEST(GlyphImages, DisabledGlyphIsEmbossed)
{
    const QRgb key = qRgb(255, 255, 255);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(key);
    image.setPixel(1, 1, qRgb(200, 0, 0));
    // The coloured pixels come out dark, and each casts a light pixel one step down and right; the
    // one at (3, 3) would cast it off the image. Key-coloured pixels become transparent.
    image.setPixel(3, 3, qRgb(200, 0, 0)); // its highlight falls outside

    const QColor light(250, 250, 250);
    const QColor dark(60, 60, 60);
    const QImage out = DisabledGlyph(image, key, light, dark);
    ASSERT_EQ(out.size(), image.size());
    EXPECT_EQ(out.pixel(1, 1), dark.rgb());
    EXPECT_EQ(out.pixel(2, 2), light.rgb());
    EXPECT_EQ(out.pixel(3, 3), dark.rgb());
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(2, 1)), 0);
}
