/*
 * Tests how TKivoMenuButton paints by rendering it onto the sentinel colour and checking single
 * pixels and ink bounding boxes against the system button colours. The fixture puts one flat 69 x
 * 23 button into a shown host window and parks the pointer outside it, so nothing is hovered until
 * hover() moves the pointer onto the button. Each test changes the button's state (transparent,
 * hovered, pressed, down, disabled) or its content (glyph, caption, layout) and then compares
 * render() output. Cases that press the mouse release it again, so the next case in the same loop
 * starts from rest.
 */
#include "controls/ButtonColors.h"
#include "controls/KivoMenuButton.h"

#include "RenderHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A solid red glyph colour, so glyph pixels can be told apart from the face and the edge colours
// in a render.
const QColor kGlyphColour(200, 0, 0);

// 16 x 16, white (the transparent colour) with a solid 8 x 8 square at 4, 4.
QPixmap SquareGlyph()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The loops cover x and y from 4 to 11, an 8 x 8 square. With the glyph placed at (3, 4), this
    // square lands at (7, 8) in the render.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixelColor(x, y, kGlyphColour);
    return QPixmap::fromImage(image);
}

class KivoMenuButtonPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer starts outside every window.
        QCursor::setPos(QPoint(0, 0));
        host.setGeometry(100, 100, 300, 100);
        button = new TKivoMenuButton(&host);
        // At 69 x 23 the edges are column 0, column 68, row 0 and row 22. The tests treat QRect(1,
        // 1, 67, 21) as the interior inside a one-pixel edge.
        button->setGeometry(10, 10, 69, 23);
        button->setFlat(true);
        host.show();
        // An ASSERT in SetUp ends the test when the window never appears, so the hover and press
        // events are only sent to an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Moves to (30, 10) in button coordinates, the same point the presses use, so a press right
    // after hover() lands under the pointer.
    void hover() { QTest::mouseMove(button, QPoint(30, 10)); }

    // Pixels still equal to kSentinel are ones the button left unpainted, for example when it is
    // transparent.
    QImage render() { return RenderOnSentinel(button); }

    QWidget host;
    TKivoMenuButton* button = nullptr;
    const QColor face = SystemButtonFace();
};

// QColor::name() gives "#rrggbb" without alpha, so comparisons ignore alpha and failures print
// readable colours.
std::string Name(const QColor& colour)
{
    return colour.name().toStdString();
}

std::string Px(const QImage& image, int x, int y)
{
    return Name(image.pixelColor(x, y));
}

// True when no pixel in the area differs from `colour`, because InkBounds then finds no ink. An
// empty area also yields true.
bool AllPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    return InkBounds(image, area, {colour}).isEmpty();
}

} // namespace

TEST_F(KivoMenuButtonPaintTest, FlatButtonAtRestIsAPlainFaceTile)
{
    const QImage image = render();
    EXPECT_TRUE(AllPixels(image, image.rect(), face));

    // Once transparent, the button must leave every pixel at the sentinel, even the face it drew
    // above.
    button->setTransparent(true);
    const QImage see = render();
    EXPECT_TRUE(AllPixels(see, see.rect(), kSentinel)) << "a transparent button shows its parent";
}

TEST_F(KivoMenuButtonPaintTest, EdgesOfTheFlatLook)
{
    struct Case
    {
        const char* name;
        bool hovered;
        bool pressed;
        QColor top;
        QColor bottom;
    };
    const Case cases[] = {
        {"pointer over: raised", true, false, SystemButtonHighlight(), SystemButtonShadow()},
        {"pressed: sunken", true, true, SystemButtonShadow(), SystemButtonHighlight()},
    };
    // Both cases run on the same button: the first only hovers, the second hovers again and then
    // presses, so the first case's state is not left behind.
    for (const Case& c : cases) {
        if (c.hovered)
            hover();
        if (c.pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 10));
        const QImage image = render();
        // Top row and left column take the top colour; bottom row (y 22) and right column (x 68)
        // take the bottom colour.
        EXPECT_EQ(Px(image, 30, 0), Name(c.top)) << c.name;
        EXPECT_EQ(Px(image, 0, 11), Name(c.top)) << c.name;
        EXPECT_EQ(Px(image, 30, 22), Name(c.bottom)) << c.name;
        EXPECT_EQ(Px(image, 68, 11), Name(c.bottom)) << c.name;
        // The edge is exactly one pixel wide, so everything inside it stays the plain face.
        EXPECT_TRUE(AllPixels(image, QRect(1, 1, 67, 21), face)) << c.name;
        if (c.pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 10));
    }
}

TEST_F(KivoMenuButtonPaintTest, DownButtonIsFilledLighterUnlessFlatUnderThePointer)
{
    // A nonzero group index lets setDown(true) stick; KivoMenuButtonTest shows a group-0 button
    // refusing to stay down.
    button->setGroupIndex(998);
    button->setDown(true);
    const QImage down = render();
    EXPECT_TRUE(AllPixels(down, QRect(1, 1, 67, 21), DownFaceColor(face)));
    EXPECT_EQ(Px(down, 30, 0), Name(SystemButtonShadow())) << "sunken edge";

    hover();
    const QImage hovered = render();
    // A flat down button under the pointer is filled with the plain face rather than the lighter
    // down colour.
    EXPECT_TRUE(AllPixels(hovered, QRect(1, 1, 67, 21), face));

    // A framed button that is down is filled all the same.
    button->setFlat(false);
    const QImage framed = render();
    // The framed look leaves a two-pixel border, so its interior starts at (2, 2) and is 65 x 19.
    EXPECT_TRUE(AllPixels(framed, QRect(2, 2, 65, 19), DownFaceColor(face)));
}

TEST_F(KivoMenuButtonPaintTest, GlyphAndCaptionPackedLeft)
{
    button->setGlyph(SquareGlyph());
    button->setCaption("File");
    button->setSpacing(2);

    // One pixel of flat inset plus the spacing; the caption spacing + 2
    // after the glyph: 1 + 2 + 16 + 2 + 2.
    EXPECT_EQ(button->glyphRect(), QRect(3, 4, 16, 16));
    EXPECT_EQ(button->captionRect().left(), 23);

    const QImage image = render();
    // The search area stops at x 21, before the caption starts at 23. White glyph pixels read as
    // face, so only the 8 x 8 square at glyph (3, 4) + (4, 4) = (7, 8) counts as ink.
    EXPECT_EQ(InkBounds(image, QRect(0, 0, 21, 23), {face}), QRect(7, 8, 8, 8))
        << "the glyph's square; its white pixels show the face";
    const QRect text = InkBounds(image, QRect(21, 0, 48, 23), {face});
    ASSERT_FALSE(text.isEmpty());
    // The range 23 to 25 allows for the font's left side bearing.
    EXPECT_GE(text.left(), 23);
    EXPECT_LE(text.left(), 25);
    // The +1 allows a smoothed text edge to reach one pixel past the caption rectangle.
    EXPECT_LE(text.right(), button->captionRect().right() + 1);

    // Pressed: sunken edge, glyph and caption one pixel right and down.
    hover();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 10));
    // While pressed, both rectangles shift by (1, 1).
    EXPECT_EQ(button->glyphRect(), QRect(4, 5, 16, 16));
    EXPECT_EQ(button->captionRect().left(), 24);
    const QImage pressed = render();
    // Both areas start at row and column 1, which leaves out the sunken shadow edge at row 0 and
    // column 0 that would otherwise count as ink.
    EXPECT_EQ(InkBounds(pressed, QRect(1, 1, 19, 21), {face}), QRect(8, 9, 8, 8));
    const QRect pressedText = InkBounds(pressed, QRect(21, 1, 47, 21), {face});
    EXPECT_EQ(pressedText, text.translated(1, 1));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 10));
}

TEST_F(KivoMenuButtonPaintTest, DisabledGlyphIsGeneratedFromASingleImage)
{
    button->setGlyph(SquareGlyph());
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ButtonState::Disabled);

    // Without a caption there is no spacing: the glyph stands at (1, 4), its
    // square at 5..12 and 8..15, in the shadow colour, with the highlight
    // copy showing one pixel right and down of it.
    EXPECT_EQ(button->glyphRect(), QRect(1, 4, 16, 16));
    const QImage image = render();
    // The shadow square spans glyph (1, 4) + (4..11), that is (5, 8) to (12, 15). The highlight
    // copy spans (6, 9) to (13, 16). At (12, 15), where both overlap, shadow is seen, so the
    // shadow is drawn over the highlight.
    EXPECT_EQ(Px(image, 5, 8), Name(SystemButtonShadow()));
    EXPECT_EQ(Px(image, 12, 15), Name(SystemButtonShadow()));
    EXPECT_EQ(Px(image, 13, 16), Name(SystemButtonHighlight()));
    // (13, 8) lies right of the shadow square and above the highlight copy, so the face shows
    // there.
    EXPECT_EQ(Px(image, 13, 8), Name(face));

    button->setEnabled(true);
    EXPECT_EQ(button->state(), ButtonState::Up);
    // Enabling again brings back the glyph's own colour at the same pixel.
    EXPECT_EQ(Px(render(), 5, 8), Name(kGlyphColour));
}

TEST_F(KivoMenuButtonPaintTest, ViewBarCaptionCentredBothWays)
{
    button->setGeometry(1, 1, 79, 16);
    button->setGlyphLayout(GlyphLayout::Bottom);
    button->setCaption("Files");
    const QFontMetrics fm = button->fontMetrics();
    const QSize text(fm.size(Qt::TextSingleLine, "Files").width(), fm.height());
    // The caption area is the button inset by one pixel on each side: 79 - 2 = 77 wide and 16 - 2
    // = 14 high.
    const QRect area(1, 1, 77, 14);
    // Worked example for a 30 x 13 caption: x = 1 + (77 - 30 + 1) / 2 = 25 and y = 1 + (14 - 13) /
    // 2 = 1. The +1 sends an odd leftover pixel to the left margin; without it x would be 24.
    EXPECT_EQ(button->captionRect(),
        QRect(area.left() + (area.width() - text.width() + 1) / 2,
            area.top() + (area.height() - text.height()) / 2, text.width(), text.height()));
}
