/*
 * Converts between colour values, RGB fractions, HSV and hexadecimal text. HSV conversion clamps
 * its inputs and uses -1 as the hue of a grey. Bytes come from fractions by rounding half to even,
 * and colours built from bytes are tagged with kPaletteFlag. Negative colours are resolved through
 * a resolver function held in a file-level pointer, which stays null until SetSystemColorResolver
 * installs one.
 */
#include "colour/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Null until SetSystemColorResolver is called; while null, ColorToRGB maps every system colour to
// 0.
SystemColorResolver g_resolver = nullptr;

const char kHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    // Only upper-case letters are accepted, so callers upper-case the text first; any other
    // character returns -1.
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString HexOfBytes(int red, int green, int blue)
{
    QString text(6, QChar('0'));
    const int bytes[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        // High nibble first: a byte of 0xA7 becomes "A7".
        text[2 * i] = QChar(kHexDigits[(bytes[i] >> 4) & 0xF]);
        text[2 * i + 1] = QChar(kHexDigits[bytes[i] & 0xF]);
    }
    return text;
}

} // namespace

void ClampInt(int& x, int low, int high)
{
    if (x < low)
        x = low;
    if (x > high)
        x = high;
}

void ClampReal(double& x, double low, double high)
{
    if (x < low)
        x = low;
    if (x > high)
        x = high;
}

double MaxOf3(double a, double b, double c)
{
    return std::max(a, std::max(b, c));
}

double MinOf3(double a, double b, double c)
{
    return std::min(a, std::min(b, c));
}

void RGBToHSV(double R, double G, double B, double& H, double& S, double& V)
{
    ClampReal(R, 0, 1);
    ClampReal(G, 0, 1);
    ClampReal(B, 0, 1);
    const double max = MaxOf3(R, G, B);
    const double min = MinOf3(R, G, B);
    const double delta = max - min;
    V = max;
    // Black (max 0) gets saturation 0 rather than a division by zero.
    S = max != 0 ? delta / max : 0;
    if (S == 0) {
        H = -1;
        return;
    }
    // Example R=1, G=0.5, B=0: max 1, delta 1, so rc=0, gc=0.5, bc=1. The red branch gives 1 - 0.5
    // = 0.5, which becomes 30 degrees.
    const double rc = (max - R) / delta;
    const double gc = (max - G) / delta;
    const double bc = (max - B) / delta;
    // Red is tested first, so a colour whose red and blue both peak takes
    // the red formula.
    if (R == max)
        H = bc - gc;
    else if (G == max)
        H = 2 + rc - bc;
    else
        H = 4 + gc - rc;
    H *= 60;
    // A negative result from the red branch, when blue exceeds green, is folded into 0..360.
    if (H < 0)
        H += 360;
}

THSV RGBToHSV(const TRGBFloat& rgb)
{
    THSV hsv;
    RGBToHSV(rgb.R, rgb.G, rgb.B, hsv.H, hsv.S, hsv.V);
    return hsv;
}

void HSVToRGB(double H, double S, double V, double& R, double& G, double& B)
{
    ClampReal(S, 0, 1);
    ClampReal(V, 0, 1);
    // A grey needs no hue, so its H of -1 never reaches the hue clamp below.
    if (S == 0) {
        R = G = B = V;
        return;
    }
    ClampReal(H, 0, 360);
    // 360 is folded to 0, so i stays 0..5 and the default case serves sector 5.
    if (H == 360)
        H = 0;
    H /= 60;
    const int i = int(H);
    const double f = H - i;
    const double p = V * (1 - S);
    const double q = V * (1 - S * f);
    // Example H=30, S=1, V=1: H/60 = 0.5, so i=0, f=0.5, p=0, t=0.5, giving (1, 0.5, 0).
    const double t = V * (1 - (1 - f) * S);
    switch (i) {
    case 0:
        R = V, G = t, B = p;
        break;
    case 1:
        R = q, G = V, B = p;
        break;
    case 2:
        R = p, G = V, B = t;
        break;
    case 3:
        R = p, G = q, B = V;
        break;
    case 4:
        R = t, G = p, B = V;
        break;
    default:
        R = V, G = p, B = q;
        break;
    }
}

TRGBFloat HSVToRGB(const THSV& hsv)
{
    TRGBFloat rgb;
    HSVToRGB(hsv.H, hsv.S, hsv.V, rgb.R, rgb.G, rgb.B);
    return rgb;
}

TRGBFloat HueToRGBFloat(double x)
{
    // Out-of-range input, including exactly 1, is read as 0, which is red.
    if (x < 0 || x >= 1)
        x = 0;
    const double y = 6 * x;
    const double f = y - std::floor(y);
    // Example x = 0.25: y = 1.5 and f = 0.5, so the second branch gives (0.5, 1, 0).
    if (y < 1)
        return {1, f, 0};
    if (y < 2)
        return {1 - f, 1, 0};
    if (y < 3)
        return {0, 1, f};
    if (y < 4)
        return {0, 1 - f, 1};
    if (y < 5)
        return {f, 0, 1};
    return {1, 0, 1 - f};
}

int FractionToByte(double fraction)
{
    // nearbyint rounds in the current mode, which is to-nearest-even.
    return int(std::nearbyint(fraction * 255));
}

TColor MakePaletteRGB(int red, int green, int blue)
{
    // Bytes outside 0..255 carry into the neighbouring channel, or into the flag byte.
    return red + green * 256 + blue * 65536 + kPaletteFlag;
}

TColor RGBFloatToColor(const TRGBFloat& rgb)
{
    return MakePaletteRGB(FractionToByte(rgb.R), FractionToByte(rgb.G), FractionToByte(rgb.B));
}

TColor RGBFloatToColor(double R, double G, double B)
{
    return RGBFloatToColor(TRGBFloat {R, G, B});
}

TColor HSVToColor(int H, int S, int V)
{
    return RGBFloatToColor(HSVToRGB(THSV {double(H), S / 100.0, V / 100.0}));
}

void ColorToRGBBytes(TColor color, int& red, int& green, int& blue)
{
    // Read as unsigned, so the shifts take bits without sign extension.
    const quint32 c = quint32(ColorToRGB(color));
    red = c & 0xFF;
    green = (c >> 8) & 0xFF;
    blue = (c >> 16) & 0xFF;
}

TRGBFloat ColorToRGBFloat(TColor color)
{
    int r, g, b;
    ColorToRGBBytes(color, r, g, b);
    return {r / 255.0, g / 255.0, b / 255.0};
}

QString ColorToHexText(TColor color)
{
    int r, g, b;
    ColorToRGBBytes(color, r, g, b);
    return HexOfBytes(r, g, b);
}

QString ColorToHexDigits(int value)
{
    // Unlike ColorToHexText, `value` is not resolved, so a negative value simply shows its low
    // bytes.
    return HexOfBytes(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int HexTextToColor(QStringView text)
{
    int d[6] = {};
    // Upper case first: a few letters grow when upper-cased, and the cut to
    // six comes after that.
    const QString upper = text.toString().toUpper().left(6);
    for (int i = 0; i < upper.size(); ++i)
        d[i] = std::max(0, HexDigitValue(upper.at(i)));
    // The first pair is the low byte: "FF8000" gives 255 + 256 * 128 = 33023, that is red 255 and
    // green 128.
    return (16 * d[0] + d[1]) + 256 * (16 * d[2] + d[3]) + 65536 * (16 * d[4] + d[5]);
}

int WebSafeChannel(int c)
{
    ClampInt(c, 0, 255);
    int q = c / 51;
    // A remainder above 25 rounds up: 25 gives 0, and 26 gives 51.
    if (c % 51 > 25)
        ++q;
    return 51 * q;
}

TColor WebSafeColor(TColor color)
{
    int r, g, b;
    ColorToRGBBytes(color, r, g, b);
    return MakePaletteRGB(WebSafeChannel(r), WebSafeChannel(g), WebSafeChannel(b));
}

void SetSystemColorResolver(SystemColorResolver resolver)
{
    g_resolver = resolver;
}

TColor ColorToRGB(TColor color)
{
    // Non-negative colours, flag byte included, pass through unchanged.
    if (color >= 0)
        return color;
    return g_resolver ? g_resolver(color) : 0;
}
