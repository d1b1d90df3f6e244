/*
 * Checks the plain helpers behind the edit fields: IntRange's limits, page step and accepted
 * characters, decimal and web-digit text parsing, and recognition of a pasted colour.
 */
#include "colour/EditValues.h"

#include <QString>
#include <gtest/gtest.h>

TEST(EditValuesTest, RangeLimitsEachOtherAndThePageStep)
{
    IntRange range;
    // The default page step is 10. It shrinks with the span, so Max 5 gives a step of 5, and Min
    // and Max both at 5 give 0.
    EXPECT_EQ(range.pageInc(), 10);
    range.setMax(5);
    EXPECT_EQ(range.pageInc(), 5);
    range.setMin(9);
    EXPECT_EQ(range.min(), 5) << "a minimum above the maximum becomes the maximum";
    EXPECT_EQ(range.pageInc(), 0);
    range.setMax(1);
    EXPECT_EQ(range.max(), 5) << "a maximum below the minimum becomes the minimum";

    // INT_MIN to INT_MAX spans more than an int holds, yet a page step of 1000 is kept and values
    // inside pass through clamp unchanged.
    IntRange wide;
    wide.setMin(INT_MIN);
    wide.setMax(INT_MAX);
    wide.setPageInc(1000);
    EXPECT_EQ(wide.pageInc(), 1000) << "a span beyond int does not overflow";
    EXPECT_EQ(wide.clamp(-7), -7);
}

TEST(EditValuesTest, AcceptedCharacters)
{
    IntRange positive;
    IntRange signedRange;
    signedRange.setMin(-10);
    struct Case
    {
        char16_t c;
        bool positive, signedRange;
    };
    // '-' is accepted only when Min is negative, backspace is always accepted, and space and '+'
    // never are.
    const Case cases[] = {{'5', true, true}, {'-', false, true}, {'a', false, false},
        {'\b', true, true}, {' ', false, false}, {'+', false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(positive.accepts(c.c), c.positive) << char(c.c);
        EXPECT_EQ(signedRange.accepts(c.c), c.signedRange) << char(c.c);
    }
}

TEST(EditValuesTest, DecimalAndWebText)
{
    EXPECT_EQ(DecimalOr(u"42", 0), 42);
    EXPECT_EQ(DecimalOr(u"", 7), 7);
    EXPECT_EQ(DecimalOr(u"4x", 7), 7);
    EXPECT_EQ(DecimalOr(u"-3", 0), -3);

    struct Case
    {
        const char16_t* text;
        int want;
    };
    // Short text stands right with zeros before it: "1" is 000001, whose last pair lands in the
    // high byte as 0x010000. "123" is 000123, giving 0x230100. Non-hex text gives 0.
    const Case cases[] = {{u"ff", 0xFF0000}, {u"0000FF", 0xFF0000}, {u"FF0000", 0x0000FF},
        {u"1", 0x010000}, {u"123", 0x230100}, {u"g", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WebTextValue(QStringView(c.text)), c.want)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(EditValues, PastedTextIsAColourAsCopiedFromAStyleSheet)
{
    struct Case
    {
        const char16_t* text;
        int want; // -1: not a colour
    };
    // Surrounding whitespace is ignored, and three or six hex digits with at most one '#' make a
    // colour. Anything else gives -1.
    const Case cases[] = {
        {u"#12ab34", 0x34AB12},
        {u"12ab34", 0x34AB12},
        {u"#ABC", 0xCCBBAA},
        {u"abc", 0xCCBBAA},
        {u"  #12AB34\n", 0x34AB12},
        {u"#000", 0},
        {u"#12ab3", -1},
        {u"#12ab345", -1},
        {u"#12ag34", -1},
        {u"##123456", -1},
        {u"rgb(1, 2, 3)", -1},
        {u"red", -1},
        {u"#", -1},
        {u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastedWebColour(QStringView(c.text)), c.want)
            << QString::fromUtf16(c.text).toStdString();
}
