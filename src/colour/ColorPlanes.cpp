#include "colour/ColorPlanes.h"

#include <cmath>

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
    return int(std::nearbyint((extent - 1) * fraction));
}

} // namespace

PreviewMode NextPreviewMode(PreviewMode mode)
{
    return PreviewMode((int(mode) + 1) % 4);
}

int DrawnByte(double fraction, bool webSafe)
{
    ClampReal(fraction, 0, 1);
    const int byte = FractionToByte(fraction);
    return webSafe ? WebSafeChannel(byte) : byte;
}

void DrawRectangle(
    PreviewMode mode, const TRGBFloat& spectrum, bool webSafe, uchar* bits, int stride, int size)
{
    const double last = size - 1;
    for (int y = size - 1; y >= 0; --y) {
        uchar* row = bits + qsizetype(y) * stride;
        const double w = (last - y) / last;
        for (int x = 0; x < size; ++x) {
            const double u = (last - x) / last;
            double R, G, B;
            switch (mode) {
            case PreviewMode::HSV:
                // Value w times a mix of white (left) and the strip colour (right).
                R = u * w + (1 - u) * w * spectrum.R;
                G = u * w + (1 - u) * w * spectrum.G;
                B = u * w + (1 - u) * w * spectrum.B;
                break;
            case PreviewMode::Red:
                R = spectrum.R, G = u, B = w;
                break;
            case PreviewMode::Green:
                R = u, G = spectrum.G, B = w;
                break;
            default:
                R = w, G = u, B = spectrum.B;
                break;
            }
            const Bytes px = DrawnBytes(R, G, B, webSafe);
            uchar* p = row + 3 * x;
            p[0] = px.r;
            p[1] = px.g;
            p[2] = px.b;
        }
    }
}

void DrawSpectrum(PreviewMode mode, int rectX, int rectY, const TRGBFloat& rectangle, bool webSafe,
    uchar* bits, int stride, int width, int height)
{
    const double a = 1 - rectX / 255.0;
    const double b = 1 - rectY / 255.0;
    for (int y = 0; y < height; ++y) {
        const double f = double(y) / height;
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
        t = hsv.H / 360, u = hsv.S, w = 1 - hsv.V;
        break;
    case PreviewMode::Red:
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
    ClampInt(at.rectX, 0, rectangleSize - 1);
    ClampInt(at.rectY, 0, rectangleSize - 1);
    return at;
}
