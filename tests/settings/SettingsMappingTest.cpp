/*
 * Checks how stored setting values map onto Qt objects: colour values to QColor through a palette
 * and back, font sizes and styles onto a QFont and back, and a wanted window size fitted to the
 * desktop. Each test runs a table of inputs and expected outputs through one mapping function and
 * names the case in the failure message.
 */
#include "settings/SettingsMapping.h"
#include "GuiPrinters.h"

#include <gtest/gtest.h>
#include <limits>

TEST(SettingsMapping, ColourValuesAreBgrOrSystemColoursOfThePalette)
{
    // A palette whose roles all differ, so that a wrong role shows.
    QPalette system;
    // Each role gets its own colour, so a system-colour case that picks the wrong role fails
    // instead of matching by chance.
    system.setColor(QPalette::Base, QColor(1, 2, 3));
    system.setColor(QPalette::Button, QColor(4, 5, 6));
    system.setColor(QPalette::ToolTipBase, QColor(7, 8, 9));
    system.setColor(QPalette::Text, QColor(10, 11, 12));
    system.setColor(QPalette::Disabled, QPalette::Text, QColor(13, 14, 15));
    system.setColor(QPalette::Dark, QColor(16, 17, 18));

    struct Case
    {
        const char* why;
        ColorValue value;
        QColor colour;
    };
    // Plain values hold blue in the high byte and red in the low byte, so 0x00102030 gives red
    // 0x30, green 0x20 and blue 0x10. Values from 0x80000000 up pick a palette role by their low
    // part. clScrollBar and clBtnFace both use Button, and clGrayText uses the disabled Text
    // colour. Numbers past clInfoBk (0x80000018) give black.
    const Case cases[] = {
        {"clPurple", Colors::clPurple, QColor(128, 0, 128)},
        {"blue green red", 0x00102030, QColor(0x30, 0x20, 0x10)},
        {"top byte ignored (clNone)", Colors::clNone, QColor(255, 255, 255)},
        {"clScrollBar", 0x80000000, QColor(4, 5, 6)},
        {"clWindow", 0x80000005, QColor(1, 2, 3)},
        {"clWindowText", 0x80000008, QColor(10, 11, 12)},
        {"clBtnFace", 0x8000000F, QColor(4, 5, 6)},
        {"clBtnShadow", Colors::clBtnShadow, QColor(16, 17, 18)},
        {"clGrayText", 0x80000011, QColor(13, 14, 15)},
        {"clInfoBk, the last", 0x80000018, QColor(7, 8, 9)},
        {"unknown system colour", 0x80000019, QColor(Qt::black)},
        {"far beyond the list", 0x800000FF, QColor(Qt::black)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourOfValue(c.value, system), c.colour) << c.why;
}

TEST(SettingsMapping, ColoursGiveTheirPlainValue)
{
    // The channels are packed the other way round. Alpha is dropped, and a colour built in HSV
    // converts through the same RGB channels.
    EXPECT_EQ(ValueOfColour(QColor(0x30, 0x20, 0x10)), 0x00102030u);
    EXPECT_EQ(ValueOfColour(QColor(128, 0, 128, 7)), Colors::clPurple) << "alpha is dropped";
    EXPECT_EQ(ValueOfColour(QColor::fromHsv(0, 255, 255)), Colors::clRed) << "any colour form";
    // Plain values survive the round trip through a default palette unchanged.
    for (ColorValue v : {Colors::clBlack, Colors::clWhite, ColorValue(0x00A0B0C0)})
        EXPECT_EQ(ValueOfColour(ColourOfValue(v, QPalette())), v);
}

TEST(SettingsMapping, FontSizesArePointsOrPixelsWithinALimit)
{
    struct Case
    {
        int size;
        int points; // -1: set in pixels
        int pixels; // -1: set in points
    };
    // Positive sizes set points, and negative sizes set pixels of their absolute value. Zero
    // leaves the 11 points set before. Larger magnitudes are clamped to kMaxFontSize, and the most
    // negative int also ends at kMaxFontSize.
    const Case cases[] = {
        {10, 10, -1},
        {1, 1, -1},
        {-13, -1, 13},
        {0, 11, -1}, // the size stays
        {100000, kMaxFontSize, -1},
        {-100000, -1, kMaxFontSize},
        {std::numeric_limits<int>::min(), -1, kMaxFontSize},
    };
    for (const Case& c : cases) {
        QFont font;
        // Starting at 11 points lets the zero case show that the size is kept.
        font.setPointSize(11);
        SetFontSize(font, c.size);
        EXPECT_EQ(font.pointSize(), c.points) << c.size;
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.size;
    }
}

TEST(SettingsMapping, FontSizesReadBackInWholePoints)
{
    QFont font;
    font.setPixelSize(13);
    // Pixel sizes are converted at the given dots per inch and rounded. 13 px at 96 dpi is
    // 13*72/96 = 9.75, which rounds to 10; at 120 dpi the same font is 7.8, which rounds to 8.
    EXPECT_EQ(FontSizeInPoints(font, 96), 10) << "9.75 points, the designed editor font";
    EXPECT_EQ(FontSizeInPoints(font, 120), 8) << "7.8 points";
    font.setPixelSize(16);
    EXPECT_EQ(FontSizeInPoints(font, 96), 12);
    font.setPointSize(14);
    EXPECT_EQ(FontSizeInPoints(font, 200), 14) << "points do not depend on the screen";
    // Fractional point sizes round as well: 9.5 goes up to 10.
    font.setPointSizeF(9.5);
    EXPECT_EQ(FontSizeInPoints(font, 96), 10);
}

TEST(SettingsMapping, FontStylesSetAndReadEveryFlag)
{
    const FontStyle styles[] = {
        {},
        {.bold = true},
        {.italic = true},
        {.bold = true, .italic = true},
        {.underline = true},
        {.bold = true, .strikeOut = true},
    };
    // Starting from bold and underlined shows that SetFontStyle clears flags missing from the
    // style as well as setting the ones it holds.
    for (const FontStyle& style : styles) {
        QFont font;
        font.setBold(true);
        font.setUnderline(true);
        SetFontStyle(font, style);
        EXPECT_EQ(FontStyleOf(font), style) << FontStyleToStr(style).toStdString();
    }
}

TEST(SettingsMapping, WindowSizesStayWithinTheDesktopOrTheDesignedSize)
{
    const QSize designed(1288, 950);
    struct Case
    {
        const char* why;
        QSize wanted;
        QSize desktop;
        QSize fitted;
    };
    // Each dimension is capped to the desktop on its own. An invalid desktop size of (-1, -1)
    // gives the designed size. Sizes below any minimum pass through unchanged.
    const Case cases[] = {
        {"fits", {700, 540}, {1920, 1080}, {700, 540}},
        {"wider than the desktop", {5000, 540}, {1920, 1080}, {1920, 540}},
        {"taller than the desktop", {700, 5000}, {1920, 1080}, {700, 1080}},
        {"designed size on a small desktop", {1288, 950}, {1366, 768}, {1288, 768}},
        {"beyond both", {2000, 2000}, {800, 1200}, {800, 1200}},
        {"no desktop", {5000, 5000}, {-1, -1}, {1288, 950}},
        {"too small is left to the minimum size", {10, -5}, {1920, 1080}, {10, -5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowSize(c.wanted, c.desktop, designed), c.fitted) << c.why;
}
