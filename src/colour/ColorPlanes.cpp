/*
 * Computes the pixels of the colour dialog's rectangle and spectrum strip for each preview mode,
 * and maps a colour back to its position in them. In HSV mode the strip is a hue ramp, and the
 * rectangle mixes white, the strip colour and black. In the channel modes, one channel is fixed
 * while the other two run across the columns and rows. Every byte goes through clamping and
 * round-half-to-even, with an optional snap to web-safe values from a 256-entry table built at
 * static initialisation. LocateColor inverts the same formulas, so a colour lands on the row and
 * point that draw it.
 */
#include "colour/ColorPlanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The three bytes of one colour, computed once per row or column.
struct Bytes
{
    uchar r, g, b;
};

Bytes DrawnBytes(double R, double G, double B, bool webSafe)
{
    return {
        uchar(DrawnByte(R, webSafe)), uchar(DrawnByte(G, webSafe)), uchar(DrawnByte(B, webSafe))};
}

int RoundedPosition(int extent, double fraction)
{
    // Example: extent 256 and fraction 0.5 give 127.5, which nearbyint rounds to 128 (half to
    // even).
    return int(std::nearbyint((extent - 1) * fraction));
}

// Rounds 0 <= v to the nearest integer, halves to even, exactly: v - r is
// exact for r = trunc(v), so no sum can round across a half.
inline int RoundHalfEven(double v)
{
    // int(v) truncates, which for v >= 0 is the floor. Example: 2.5 gives r=2 and d=0.5, even, so
    // the result is 2; 3.5 gives 4.
    const int r = int(v);
    const double d = v - r;
    // Without branches, so that the compiler can do rows in vector lanes.
    return r + int((d > 0.5) | ((d == 0.5) & (r & 1)));
}

struct WebSafeTable
{
    WebSafeTable()
    {
        for (int i = 0; i < 256; ++i)
            bytes[i] = uchar(WebSafeChannel(i));
    }
    // Indexed by a byte 0..255; each entry is WebSafeChannel of that index.
    uchar bytes[256];
};

// A namespace-scope object, so its table is filled during static initialisation.
const WebSafeTable kWebSafe;

inline uchar FastDrawnByte(double fraction, bool webSafe)
{
    // The clamp keeps the rounded byte in 0..255, which is a valid table index.
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int byte = RoundHalfEven(fraction * 255);
    return webSafe ? kWebSafe.bytes[byte] : uchar(byte);
}

} // namespace

PreviewMode NextPreviewMode(PreviewMode mode)
{
    // Blue (3) wraps around to HSV (0).
    return PreviewMode((int(mode) + 1) % 4);
}

int DrawnByte(double fraction, bool webSafe)
{
    return FastDrawnByte(fraction, webSafe);
}

void DrawRectangle(
    PreviewMode mode, const TRGBFloat& spectrum, bool webSafe, uchar* bits, int stride, int size)
{
    // The pixel formulas below, with what depends on the column alone
    // worked out once per column and what depends on the row once per row.
    const double last = size - 1;
    std::vector<double> u(size);
    std::vector<uchar> uByte(size);
    for (int x = 0; x < size; ++x) {
        // u is 1 in column 0 and 0 in the last column.
        u[x] = (last - x) / last;
        uByte[x] = FastDrawnByte(u[x], webSafe);
    }
    const auto [sR, sG, sB] = spectrum;
    for (int y = size - 1; y >= 0; --y) {
        uchar* p = bits + qsizetype(y) * stride;
        // w is 1 in the top row and 0 in the bottom row. The top-left pixel (u=1, w=1) is white,
        // and the whole bottom row (w=0) is black.
        const double w = (last - y) / last;
        const uchar wByte = FastDrawnByte(w, webSafe);
        switch (mode) {
        case PreviewMode::HSV:
            // Value w times a mix of white (left) and the strip colour
            // (right): u*w + (1 - u)*w*strip for each channel.
            for (int x = 0; x < size; ++x, p += 3) {
                const double white = u[x] * w;
                const double tint = (1 - u[x]) * w;
                p[0] = FastDrawnByte(white + tint * sR, webSafe);
                p[1] = FastDrawnByte(white + tint * sG, webSafe);
                p[2] = FastDrawnByte(white + tint * sB, webSafe);
            }
            break;
        case PreviewMode::Red: {
            const uchar red = FastDrawnByte(sR, webSafe);
            for (int x = 0; x < size; ++x, p += 3)
                p[0] = red, p[1] = uByte[x], p[2] = wByte;
            break;
        }
        case PreviewMode::Green: {
            const uchar green = FastDrawnByte(sG, webSafe);
            for (int x = 0; x < size; ++x, p += 3)
                p[0] = uByte[x], p[1] = green, p[2] = wByte;
            break;
        }
        default: {
            const uchar blue = FastDrawnByte(sB, webSafe);
            for (int x = 0; x < size; ++x, p += 3)
                p[0] = wByte, p[1] = uByte[x], p[2] = blue;
            break;
        }
        }
    }
}

void DrawSpectrum(PreviewMode mode, int rectX, int rectY, const TRGBFloat& rectangle, bool webSafe,
    uchar* bits, int stride, int width, int height)
{
    // a and b are the picked point's u and w from DrawRectangle, taken over 255. Example: rectX =
    // rectY = 0 gives a = b = 1, so every HSV row is white.
    const double a = 1 - rectX / 255.0;
    const double b = 1 - rectY / 255.0;
    for (int y = 0; y < height; ++y) {
        // f = y / height never reaches 1 (the last row is 255/256), so the hue ramp stops just
        // short of red again.
        const double f = double(y) / height;
        // In the channel modes, the other two channels keep the picked rectangle colour, and only
        // the mode's own channel varies down the strip.
        TRGBFloat c = rectangle;
        switch (mode) {
        case PreviewMode::HSV: {
            const TRGBFloat hue = HueToRGBFloat(f);
            c.R = a * b + (1 - a) * b * hue.R;
            c.G = a * b + (1 - a) * b * hue.G;
            c.B = a * b + (1 - a) * b * hue.B;
            break;
        }
        case PreviewMode::Red:
            c.R = 1 - f;
            break;
        case PreviewMode::Green:
            c.G = 1 - f;
            break;
        default:
            c.B = 1 - f;
            break;
        }
        // Converted once per row, because every pixel in a row has the same colour.
        const Bytes px = DrawnBytes(c.R, c.G, c.B, webSafe);
        uchar* p = bits + qsizetype(y) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = px.r;
            p[1] = px.g;
            p[2] = px.b;
        }
    }
}

TRGBFloat SpectrumColorAt(PreviewMode mode, double frac)
{
    switch (mode) {
    case PreviewMode::HSV:
        return HueToRGBFloat(frac);
    case PreviewMode::Red:
        return {1 - frac, 0, 0};
    case PreviewMode::Green:
        return {0, 1 - frac, 0};
    default:
        return {0, 0, 1 - frac};
    }
}

ColorLocation LocateColor(
    PreviewMode mode, const THSV& hsv, const TRGBFloat& rgb, int spectrumHeight, int rectangleSize)
{
    double t, u, w;
    switch (mode) {
    case PreviewMode::HSV:
        // A grey's hue of -1 gives t = -1/360, and the row rounds to -1.
        t = hsv.H / 360, u = hsv.S, w = 1 - hsv.V;
        break;
    case PreviewMode::Red:
        // These invert DrawRectangle's red mode: green = (last - x) / last gives x = last * (1 -
        // G), and blue gives the row in the same way.
        t = 1 - rgb.R, u = 1 - rgb.G, w = 1 - rgb.B;
        break;
    case PreviewMode::Green:
        t = 1 - rgb.G, u = 1 - rgb.R, w = 1 - rgb.B;
        break;
    default:
        t = 1 - rgb.B, u = 1 - rgb.G, w = 1 - rgb.R;
        break;
    }
    ColorLocation at;
    at.spectrumRow = RoundedPosition(spectrumHeight, t);
    at.rectX = RoundedPosition(rectangleSize, u);
    at.rectY = RoundedPosition(rectangleSize, w);
    // Only the rectangle point is clamped; spectrumRow may fall outside the strip.
    ClampInt(at.rectX, 0, rectangleSize - 1);
    ClampInt(at.rectY, 0, rectangleSize - 1);
    return at;
}
