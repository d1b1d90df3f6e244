#pragma once

#include <QStringView>

// The value rules of the colour dialog's two edit controls, apart from the
// widgets: a bounded whole number with page stepping, and six hexadecimal
// digits read as a colour "RRGGBB".

class IntRange
{
public:
    int min() const { return m_min; }
    int max() const { return m_max; }
    int pageInc() const { return m_pageInc; }

    // A minimum above the maximum becomes the maximum, and the other way
    // round; the page step is then kept at most max - min.
    void setMin(int min);
    void setMax(int max);
    void setPageInc(int pageInc);

    int clamp(int value) const;
    // Whether a typed character may go into the text: control characters,
    // digits, and "-" while the minimum is negative.
    bool accepts(char16_t c) const;

private:
    void fitPageInc();

    int m_min = 0;
    int m_max = 100;
    int m_pageInc = 10;
};

// The text as a decimal integer, or `fallback` when it is not one.
int DecimalOr(QStringView text, int fallback);

// The value of a web colour text: padded on the left with "0" to six
// characters, read as "RRGGBB". The result is in 0 .. 0xFFFFFF.
int WebTextValue(QStringView text);

// The colour in a pasted text, as people copy it from a style sheet:
// "RRGGBB" or "RGB" (each digit doubled), with or without a leading "#",
// blanks around it ignored. Red is in the low byte of the result; -1 when
// the text is not such a colour.
int PastedWebColour(QStringView text);
