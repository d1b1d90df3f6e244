/*
 * Tests the colour math: clamping, RGB to and from HSV, building TColor values, web-safe rounding,
 * hex text and system colours. RGB channels are floats from 0 to 1, hue is in degrees, and −1
 * means no hue. Built colours carry the flag byte 0x02 at the top, with red in the low byte. Bytes
 * round half to even. Web-safe rounding goes to multiples of 51. Negative system colours are
 * resolved through a function that SystemColorTest installs before each of its tests and removes
 * after.
 */
#include "colour/ColorMath.h"

#include <gtest/gtest.h>

namespace {

// Tolerance for comparing the floating-point results.
constexpr double kEps = 1e-9;

struct Bytes
{
    int r, g, b;
};

// Unpacks a colour into separate red, green and blue ints for the checks below.
Bytes BytesOf(TColor color)
{
    Bytes out {};
    ColorToRGBBytes(color, out.r, out.g, out.b);
    return out;
}

// A stand-in palette: every system colour reads as 0x123456 plus its index.
TColor FakeSystemColor(TColor systemColor)
{
    // Keeps the low byte as an index. For example 0x8000000F gives 0x123456 + 0x0F = 0x123465.
    return 0x123456 + (systemColor & 0xFF);
}

class SystemColorTest : public ::testing::Test
{
protected:
    void SetUp() override { SetSystemColorResolver(&FakeSystemColor); }
    // Resetting the resolver to null keeps the fake from leaking into later tests.
    void TearDown() override { SetSystemColorResolver(nullptr); }
};

} // namespace

TEST(ColorMathTest, ClampsBelowThenAbove)
{
    struct Case
    {
        int x, low, high, want;
    };
    // In {5, 10, 3} the lower bound first raises 5 to 10, then the upper bound lowers it to 3. So
    // when low is above high, high wins.
    const Case cases[] = {{-5, 0, 255, 0}, {300, 0, 255, 255}, {7, 0, 255, 7}, {5, 10, 3, 3}};
    for (const Case& c : cases) {
        int x = c.x;
        ClampInt(x, c.low, c.high);
        EXPECT_EQ(x, c.want) << c.x;
        double d = c.x;
        ClampReal(d, c.low, c.high);
        EXPECT_EQ(d, c.want) << c.x;
    }
    EXPECT_EQ(MaxOf3(0.2, 0.9, 0.5), 0.9);
    EXPECT_EQ(MinOf3(0.2, 0.9, -0.5), -0.5);
}

TEST(ColorMathTest, RGBToHSV)
{
    struct Case
    {
        TRGBFloat rgb;
        THSV want;
    };
    // Greys and black have equal maximum and minimum, which gives hue −1 and saturation 0. For
    // (0.5, 0.25, 0.5) the maximum is 0.5 and the minimum 0.25, so S = 0.25 / 0.5 = 0.5, V = 0.5
    // and the hue is 300.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 1}},
        {{0, 1, 0}, {120, 1, 1}},
        {{0, 0, 1}, {240, 1, 1}},
        {{1, 0, 1}, {300, 1, 1}}, // red and blue both peak: the red formula
        {{1, 1, 0}, {60, 1, 1}},
        {{0.5, 0.5, 0.5}, {-1, 0, 0.5}},
        {{0, 0, 0}, {-1, 0, 0}},
        {{2, -1, 0}, {0, 1, 1}}, // clamped first
        {{0.5, 0.25, 0.5}, {300, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        const THSV hsv = RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.H, c.want.H, kEps) << c.rgb.R << "," << c.rgb.G << "," << c.rgb.B;
        EXPECT_NEAR(hsv.S, c.want.S, kEps) << c.rgb.R << "," << c.rgb.G << "," << c.rgb.B;
        EXPECT_NEAR(hsv.V, c.want.V, kEps) << c.rgb.R << "," << c.rgb.G << "," << c.rgb.B;
    }
}

TEST(ColorMathTest, HSVToRGB)
{
    struct Case
    {
        THSV hsv;
        TRGBFloat want;
    };
    // For {180, 0.5, 0.8} the maximum is V = 0.8 and the minimum V × (1 − S) = 0.4. A cyan hue
    // puts red at the minimum and green and blue at the maximum.
    const Case cases[] = {
        {{0, 1, 1}, {1, 0, 0}}, {{360, 1, 1}, {1, 0, 0}},
        {{400, 1, 1}, {1, 0, 0}}, // clamped to 360, which is 0
        {{-1, 0, 0.4}, {0.4, 0.4, 0.4}}, // no saturation: the hue is ignored
        {{120, 1, 1}, {0, 1, 0}}, {{240, 1, 1}, {0, 0, 1}}, {{300, 1, 1}, {1, 0, 1}},
        {{30, 1, 1}, {1, 0.5, 0}}, {{180, 0.5, 0.8}, {0.4, 0.8, 0.8}}, {{330, 1, 1}, {1, 0, 0.5}},
        {{0, 2, 2}, {1, 0, 0}}, // S and V clamped
    };
    for (const Case& c : cases) {
        const TRGBFloat rgb = HSVToRGB(c.hsv);
        EXPECT_NEAR(rgb.R, c.want.R, kEps) << c.hsv.H << "," << c.hsv.S << "," << c.hsv.V;
        EXPECT_NEAR(rgb.G, c.want.G, kEps) << c.hsv.H << "," << c.hsv.S << "," << c.hsv.V;
        EXPECT_NEAR(rgb.B, c.want.B, kEps) << c.hsv.H << "," << c.hsv.S << "," << c.hsv.V;
    }
}

TEST(ColorMathTest, RoundTripsEveryHueOfFullColours)
{
    // At full saturation and value, every whole hue from 0 to 359 survives the round trip within
    // 1e-6.
    for (int h = 0; h < 360; ++h) {
        const TRGBFloat rgb = HSVToRGB(THSV {double(h), 1, 1});
        EXPECT_NEAR(RGBToHSV(rgb).H, h, 1e-6) << h;
    }
}

TEST(ColorMathTest, HueToRGBFloat)
{
    struct Case
    {
        double x;
        TRGBFloat want;
    };
    // x is a fraction of the hue circle, so 1/12 is 30 degrees (orange) and 0.25 is 90 degrees.
    // The cases show red for 0, for 1 and for −0.3 below the range.
    const Case cases[] = {
        {0, {1, 0, 0}},
        {1.0, {1, 0, 0}}, // wraps to red
        {-0.3, {1, 0, 0}},
        {1 / 12.0, {1, 0.5, 0}},
        {0.25, {0.5, 1, 0}},
        {0.5, {0, 1, 1}},
        {0.75, {0.5, 0, 1}},
        {11 / 12.0, {1, 0, 0.5}},
    };
    for (const Case& c : cases) {
        const TRGBFloat rgb = HueToRGBFloat(c.x);
        EXPECT_NEAR(rgb.R, c.want.R, 1e-9) << c.x;
        EXPECT_NEAR(rgb.G, c.want.G, 1e-9) << c.x;
        EXPECT_NEAR(rgb.B, c.want.B, 1e-9) << c.x;
    }
}

TEST(ColorMathTest, BuiltColoursCarryThePaletteFlagAndRoundHalfToEven)
{
    struct Case
    {
        const char* name;
        TColor got;
        TColor want;
    };
    // WebSafeColor(0x00FE8033) keeps 0x33 = 51, raises 0x80 = 128 to 153 (0x99) and 0xFE = 254 to
    // 255. That gives 0x02FF9933 with the flag byte.
    const Case cases[] = {
        {"MakePaletteRGB", MakePaletteRGB(1, 2, 3), 0x02030201},
        {"MakePaletteRGB adds without masking", MakePaletteRGB(256, 0, 0), 0x02000100},
        {"pure green", HSVToColor(120, 100, 100), 0x0200FF00},
        {"0.5 x 255 = 127.5 rounds up to even 128", HSVToColor(0, 0, 50), 0x02808080},
        {"2.5 / 255 rounds down to even 2", RGBFloatToColor(2.5 / 255, 3.5 / 255, 1), 0x02FF0402},
        {"white", RGBFloatToColor(TRGBFloat {1, 1, 1}), 0x02FFFFFF},
        {"web-safe", WebSafeColor(0x00FE8033), 0x02FF9933},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(FractionToByte(0.5), 128);
}

TEST(ColorMathTest, BytesDropTheFlagByte)
{
    // The flag byte 0x02 is ignored, and the low byte is red.
    const Bytes b = BytesOf(0x02FE8033);
    EXPECT_EQ(b.r, 0x33);
    EXPECT_EQ(b.g, 0x80);
    EXPECT_EQ(b.b, 0xFE);
    // 0x33 / 255 = 0.2.
    const TRGBFloat f = ColorToRGBFloat(0x02FF0033);
    EXPECT_NEAR(f.R, 0.2, kEps);
    EXPECT_EQ(f.G, 0);
    EXPECT_EQ(f.B, 1);
}

TEST(ColorMathTest, WebSafeChannel)
{
    struct Case
    {
        int in, want;
    };
    // Each level's boundaries lie halfway to the next, so 25 goes to 0 but 26 to 51, and 76 to 51
    // but 77 to 102. Values outside 0 to 255 go to the nearest end.
    const Case cases[] = {{-5, 0}, {0, 0}, {25, 0}, {26, 51}, {76, 51}, {77, 102}, {127, 102},
        {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}, {300, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(WebSafeChannel(c.in), c.want) << c.in;
}

TEST(ColorMathTest, HexText)
{
    struct Case
    {
        const char* text;
        int want;
    };
    // Text reads as RRGGBB, stored red in the low byte, so "0000fe" gives 0xFE0000.
    const Case cases[] = {
        {"ff0000", 0x0000FF}, {"FF0000", 0x0000FF},
        {"ffG", 0x0000FF}, // G and the three missing places read as 0
        {"1234567", 0x563412}, // only six characters count
        {"", 0}, {"0000fe", 0xFE0000}, {"zz80zz", 0x008000},
        {"\u00df\u00df\u00dfF", 0}, // upper-cased first ("SSSSSSF"), then cut to six
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexTextToColor(QString::fromUtf8(c.text)), c.want) << c.text;

    EXPECT_EQ(ColorToHexDigits(0x0000FF), "FF0000");
    // The top byte never reaches the hex digits.
    EXPECT_EQ(ColorToHexDigits(0x7FABCDEF), "EFCDAB");
    EXPECT_EQ(ColorToHexText(0x02FE8033), "3380FE");
}

TEST_F(SystemColorTest, SystemColoursResolveBeforeTheirComponentsAreRead)
{
    // As a signed TColor, 0x8000000F is negative, so it goes through the resolver first and
    // becomes 0x123465 before its channels are read. Its red is therefore 0x65.
    const TColor btnFace = TColor(0x8000000F);
    EXPECT_EQ(ColorToRGB(btnFace), 0x123465);
    EXPECT_EQ(ColorToHexText(btnFace), "653412");
    const Bytes b = BytesOf(btnFace);
    EXPECT_EQ(b.r, 0x65);
    EXPECT_EQ(b.g, 0x34);
    EXPECT_EQ(b.b, 0x12);
    // Web-safe rounding of 101, 52 and 18 gives 102, 51 and 0, with the palette flag.
    EXPECT_EQ(WebSafeColor(btnFace), MakePaletteRGB(102, 51, 0));
    // Colours that are not negative are their own resolution, flag and all.
    EXPECT_EQ(ColorToRGB(0x02010203), 0x02010203);
}
