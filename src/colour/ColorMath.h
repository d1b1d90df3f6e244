#pragma once

#include <QString>
#include <QStringView>

// Colour values are the platform's signed 32-bit colours: red in bits 0-7,
// green in 8-15, blue in 16-23 and a flag byte in 24-31. Negative values
// name system colours and are resolved (ColorToRGB) before their components
// are read. Colours this library builds from numbers carry kPaletteFlag.
// All arithmetic is in doubles; a fraction becomes a byte by rounding to
// the nearest integer, exact halves going to the even neighbour.
using TColor = qint32;

inline constexpr TColor kPaletteFlag = 0x02000000;

// Red, green and blue as fractions 0..1.
struct TRGBFloat
{
    double R = 0;
    double G = 0;
    double B = 0;
    friend bool operator==(const TRGBFloat&, const TRGBFloat&) = default;
};

// Hue in degrees 0 <= H < 360, or -1 for a grey; S and V fractions 0..1.
struct THSV
{
    double H = -1;
    double S = 0;
    double V = 0;
    friend bool operator==(const THSV&, const THSV&) = default;
};

void ClampInt(int& x, int low, int high);
void ClampReal(double& x, double low, double high);
double MaxOf3(double a, double b, double c);
double MinOf3(double a, double b, double c);

void RGBToHSV(double R, double G, double B, double& H, double& S, double& V);
THSV RGBToHSV(const TRGBFloat& rgb);
void HSVToRGB(double H, double S, double V, double& R, double& G, double& B);
TRGBFloat HSVToRGB(const THSV& hsv);

// The fully saturated, full-value colour of hue 360 * x; 1 wraps to red.
TRGBFloat HueToRGBFloat(double x);

// A fraction times 255, rounded half to even (127.5 -> 128, 2.5 -> 2).
int FractionToByte(double fraction);

// red + green * 256 + blue * 65536 + kPaletteFlag, plain addition.
TColor MakePaletteRGB(int red, int green, int blue);
TColor RGBFloatToColor(const TRGBFloat& rgb);
TColor RGBFloatToColor(double R, double G, double B);
// H in whole degrees, S and V in whole percent.
TColor HSVToColor(int H, int S, int V);

void ColorToRGBBytes(TColor color, int& red, int& green, int& blue);
TRGBFloat ColorToRGBFloat(TColor color);
// "RRGGBB" of the resolved colour, upper case.
QString ColorToHexText(TColor color);
// "RRGGBB" of the three low bytes of `value`, without resolving.
QString ColorToHexDigits(int value);
// Six characters read as "RRGGBB" (cut or extended to six, every invalid
// character read as 0); the result carries no flag byte.
int HexTextToColor(QStringView text);

// The nearest of 0, 51, 102, 153, 204, 255.
int WebSafeChannel(int c);
TColor WebSafeColor(TColor color);

// System colours are looked up by whoever owns the palette (the widget
// layer installs its resolver); until then they resolve to black.
using SystemColorResolver = TColor (*)(TColor systemColor);
void SetSystemColorResolver(SystemColorResolver resolver);
// A negative colour through the resolver; any other colour unchanged.
TColor ColorToRGB(TColor color);
