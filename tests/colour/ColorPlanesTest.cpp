/*
 * Checks the pure functions that draw the colour dialog's rectangle and spectrum strip, and those
 * that place a colour on them. Each drawing test renders into a padded byte buffer held by Plane,
 * reads pixels back through Plane::at, and compares them with hand-worked corners or with a
 * per-pixel formula. Other tests cover LocateColor, the cycle of preview modes, SpectrumColorAt
 * and the rounding in DrawnByte, which must agree with FractionToByte and WebSafeChannel.
 */
#include "colour/ColorPlanes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Channels are held as ints, so failures print numbers rather than characters, and the defaulted
// equality lets EXPECT_EQ compare whole pixels.
struct Pixel
{
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Google Test finds this PrintTo by argument-dependent lookup and uses it to print a failing Pixel
// as "(r, g, b)".
void PrintTo(const Pixel& p, std::ostream* os)
{
    *os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A picture in the planes' byte layout, with a stride wider than a row so
// that writes past a row's end would show.
struct Plane
{
    // Every byte starts as 0xAB, and each row carries five spare bytes, so a width of 256 gives a
    // stride of 773. Any byte past the row's pixels that loses 0xAB was written by the drawing
    // code.
    Plane(int w, int h)
        : width(w)
        , height(h)
        , stride(3 * w + 5)
        , bits(size_t(stride) * h, 0xAB)
    { }
    Pixel at(int x, int y) const
    {
        // Pixels are three bytes each, in red, green, blue order, and rows start a whole stride
        // apart. y is widened before the multiply.
        const uchar* p = bits.data() + size_t(y) * stride + 3 * x;
        return {p[0], p[1], p[2]};
    }
    int width, height, stride;
    std::vector<uchar> bits;
};

} // namespace

TEST(ColorPlanesTest, RectangleCornersInEveryMode)
{
    struct Case
    {
        PreviewMode mode;
        TRGBFloat spectrum;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    };
    // Worked numbers: in Red mode a spectrum red of 0.2 gives 0.2 * 255 = 51 in every pixel, green
    // falls from 255 to 0 across the rectangle, and blue falls from 255 to 0 down it. Blue 0.6
    // gives 153.
    const Case cases[] = {
        // Saturation grows to the right, value falls downwards.
        {PreviewMode::HSV, {1, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {PreviewMode::Red, {0.2, 0, 0}, {51, 255, 255}, {51, 0, 255}, {51, 255, 0}, {51, 0, 0}},
        {PreviewMode::Green, {0, 1, 0}, {255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0}},
        {PreviewMode::Blue, {0, 0, 0.6}, {255, 255, 153}, {255, 0, 153}, {0, 255, 153},
            {0, 0, 153}},
    };
    for (const Case& c : cases) {
        // A fresh plane for each case keeps the 0xAB padding check meaningful.
        Plane plane(kRectangleSize, kRectangleSize);
        DrawRectangle(c.mode, c.spectrum, false, plane.bits.data(), plane.stride);
        EXPECT_EQ(plane.at(0, 0), c.topLeft) << int(c.mode);
        EXPECT_EQ(plane.at(255, 0), c.topRight) << int(c.mode);
        EXPECT_EQ(plane.at(0, 255), c.bottomLeft) << int(c.mode);
        EXPECT_EQ(plane.at(255, 255), c.bottomRight) << int(c.mode);
        // This byte is the first one after row 0's pixels.
        EXPECT_EQ(plane.bits[3 * kRectangleSize], 0xAB) << "row padding untouched";
    }
}

TEST(ColorPlanesTest, WebSafeRoundingGivesMultiplesOf51Everywhere)
{
    for (PreviewMode mode :
        {PreviewMode::HSV, PreviewMode::Red, PreviewMode::Green, PreviewMode::Blue}) {
        Plane plane(kRectangleSize, kRectangleSize);
        // The third argument turns on web-safe rounding, so every channel must be one of 0, 51,
        // 102, 153, 204 or 255.
        DrawRectangle(mode, {0.3, 0.7, 0.9}, true, plane.bits.data(), plane.stride);
        int bad = 0;
        for (int y = 0; y < kRectangleSize; ++y)
            for (int x = 0; x < kRectangleSize; ++x) {
                const Pixel p = plane.at(x, y);
                // Mismatching pixels are counted instead of asserted one by one, so a failure
                // prints one line per mode and not thousands.
                bad += p.r % 51 != 0 || p.g % 51 != 0 || p.b % 51 != 0;
            }
        EXPECT_EQ(bad, 0) << int(mode);
    }
}

TEST(ColorPlanesTest, SpectrumRowsAreOneColourEach)
{
    Plane plane(kSpectrumWidth, kSpectrumHeight);
    // The rectangle point at the top right: full saturation and value.
    DrawSpectrum(PreviewMode::HSV, 255, 0, {1, 0, 0}, false, plane.bits.data(), plane.stride);
    EXPECT_EQ(plane.at(0, 0), (Pixel {255, 0, 0}));
    // Row 128 is halfway down the strip, where the hue is 180 degrees.
    EXPECT_EQ(plane.at(22, 128), (Pixel {0, 255, 255})); // f = 0.5: cyan
    for (int x = 0; x < kSpectrumWidth; ++x)
        EXPECT_EQ(plane.at(x, 77), plane.at(0, 77)) << x;

    // Top left of the rectangle is white at any hue.
    DrawSpectrum(PreviewMode::HSV, 0, 0, {1, 1, 1}, false, plane.bits.data(), plane.stride);
    // At rectangle (0, 0) both u and w are 1, so u * w + (1 - u) * w * s is 1 in each channel:
    // white whatever the spectrum colour.
    EXPECT_EQ(plane.at(0, 200), (Pixel {255, 255, 255}));

    // Red mode: red falls down the strip, the other two are the rectangle's.
    DrawSpectrum(PreviewMode::Red, 10, 10, {0.5, 0.2, 0.4}, false, plane.bits.data(), plane.stride);
    // Green 0.2 and blue 0.4 become 51 and 102. At row 128 red has fallen to half, and 127.5
    // rounds up to 128.
    EXPECT_EQ(plane.at(5, 0), (Pixel {255, 51, 102}));
    EXPECT_EQ(plane.at(5, 128), (Pixel {128, 51, 102}));
}

TEST(ColorPlanesTest, LocateColor)
{
    struct Case
    {
        const char* name;
        PreviewMode mode;
        THSV hsv;
        TRGBFloat rgb;
        ColorLocation want;
    };
    // Worked cases with want as {spectrumRow, rectX, rectY}. Grey has saturation 0, so x is 0, and
    // value 0.5 puts y at 255 - 127.5, rounded to 128. In Red mode, red 1 sits on row 0, green 0
    // gives x = 255 - 0, and blue 0.2 gives y = 255 - 51 = 204. In Blue mode green and red take
    // the rectangle's x and y.
    const Case cases[] = {
        {"red in HSV", PreviewMode::HSV, {0, 1, 1}, {1, 0, 0}, {0, 255, 0}},
        {"grey's hue -1 gives row -1", PreviewMode::HSV, {-1, 0, 0.5}, {0.5, 0.5, 0.5},
            {-1, 0, 128}},
        {"cyan in HSV", PreviewMode::HSV, {180, 1, 1}, {0, 1, 1}, {128, 255, 0}},
        {"red mode", PreviewMode::Red, {0, 1, 1}, {1, 0, 0.2}, {0, 255, 204}},
        {"green mode", PreviewMode::Green, {}, {0.2, 0.4, 1}, {153, 204, 0}},
        {"blue mode", PreviewMode::Blue, {}, {0.2, 0.4, 1}, {0, 153, 204}},
    };
    for (const Case& c : cases) {
        // The Green and Blue cases pass an empty THSV and still expect their locations, so those
        // modes are placed from rgb alone.
        const ColorLocation at = LocateColor(c.mode, c.hsv, c.rgb);
        EXPECT_EQ(at.spectrumRow, c.want.spectrumRow) << c.name;
        EXPECT_EQ(at.rectX, c.want.rectX) << c.name;
        EXPECT_EQ(at.rectY, c.want.rectY) << c.name;
    }
}

TEST(ColorPlanesTest, ModesCycleAndSpectrumColours)
{
    EXPECT_EQ(NextPreviewMode(PreviewMode::HSV), PreviewMode::Red);
    EXPECT_EQ(NextPreviewMode(PreviewMode::Blue), PreviewMode::HSV);
    // In Green mode the green channel falls down the strip: at f = 0.25 it is 1 - 0.25 = 0.75, and
    // the other channels are 0.
    EXPECT_EQ(SpectrumColorAt(PreviewMode::Green, 0.25), (TRGBFloat {0, 0.75, 0}));
    EXPECT_EQ(SpectrumColorAt(PreviewMode::HSV, 0.5), (TRGBFloat {0, 1, 1}));
}

TEST(ColorPlanesTest, DrawnBytesRoundAsTheArithmeticDoes)
{
    // Every byte, every exact half between bytes, and fractions just either
    // side of those halves.
    std::vector<double> fractions;
    // i / 510 lands on each whole byte when i is even and on each half between bytes when i is
    // odd. The nextafter values sit one step either side of each.
    for (int i = 0; i <= 510; ++i) {
        const double f = i / 510.0;
        fractions.insert(fractions.end(), {f, std::nextafter(f, 0.0), std::nextafter(f, 1.0)});
        // This computes the halves a second way, since i / 510.0 and (i / 2.0) / 255 can differ in
        // the last bit.
        fractions.push_back((i / 2.0) / 255);
    }
    for (double f : fractions) {
        EXPECT_EQ(DrawnByte(f, false), FractionToByte(f)) << f;
        EXPECT_EQ(DrawnByte(f, true), WebSafeChannel(FractionToByte(f))) << f;
    }
    // The results at two halves are fixed: 0.5 gives 128, while 2.5 / 255 gives 2. Out-of-range
    // fractions end at 0 and 255.
    EXPECT_EQ(DrawnByte(0.5, false), 128);
    EXPECT_EQ(DrawnByte(2.5 / 255, false), 2);
    EXPECT_EQ(DrawnByte(-0.2, false), 0);
    EXPECT_EQ(DrawnByte(1.7, true), 255);
}

TEST(ColorPlanesTest, RectangleMatchesThePixelFormulaEverywhere)
{
    // The per-pixel definition, written out plainly.
    auto expected = [](PreviewMode mode, const TRGBFloat& s, int x, int y) {
        // u falls from 1 at x = 0 to 0 at x = 255, and w falls from 1 to 0 down the rows.
        const double u = (255 - x) / 255.0, w = (255 - y) / 255.0;
        switch (mode) {
        case PreviewMode::HSV:
            // Each channel mixes white (u * w) with the spectrum colour scaled by value. At (255,
            // 0), u = 0 and w = 1, which gives the spectrum colour itself.
            return Pixel {FractionToByte(u * w + (1 - u) * w * s.R),
                FractionToByte(u * w + (1 - u) * w * s.G),
                FractionToByte(u * w + (1 - u) * w * s.B)};
        case PreviewMode::Red:
            return Pixel {FractionToByte(s.R), FractionToByte(u), FractionToByte(w)};
        case PreviewMode::Green:
            return Pixel {FractionToByte(u), FractionToByte(s.G), FractionToByte(w)};
        // This branch covers Blue mode: red follows the rows, green the columns.
        default:
            return Pixel {FractionToByte(w), FractionToByte(u), FractionToByte(s.B)};
        }
    };
    // These fractions fall between whole bytes, so the comparison also checks the rounding at
    // every pixel.
    const TRGBFloat spectrum {0.123, 0.5, 0.877};
    for (PreviewMode mode :
        {PreviewMode::HSV, PreviewMode::Red, PreviewMode::Green, PreviewMode::Blue}) {
        Plane plane(kRectangleSize, kRectangleSize);
        DrawRectangle(mode, spectrum, false, plane.bits.data(), plane.stride);
        int wrong = 0;
        for (int y = 0; y < kRectangleSize; ++y)
            for (int x = 0; x < kRectangleSize; ++x)
                wrong += !(plane.at(x, y) == expected(mode, spectrum, x, y));
        EXPECT_EQ(wrong, 0) << int(mode);
    }
}
