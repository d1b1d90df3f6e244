/*
 * Checks the text forms of single setting values: integers in decimal or with a "$" hex prefix,
 * booleans, font-style texts, and colours written as names from the colour table or as hex. Each
 * test runs a table of texts and expected values through a parse or format function, and labels a
 * failure with the input text. The colour tests format and then parse the same values, so a value
 * that is written can be read back to the same number.
 */
#include "settings/SettingValues.h"
#include "settings/ColorIdents.h"

#include <QSet>
#include <gtest/gtest.h>
#include <iterator>

TEST(SettingValues, IntegersAreDecimalOrDollarHex)
{
    // One case per input text; std::nullopt marks text that StrToInt must reject instead of
    // reading as some number.
    struct Case
    {
        const char16_t* text;
        std::optional<int> value;
    };
    // Hex is read as 32 bits and may wrap, so "$FFFFFFFF" gives -1. What must fit is the value,
    // not the digit count: "$0000000000000010" is 16, while "$100000000" needs 33 bits and fails.
    // Worked value: "$00A0A0A0" is 160*65536 + 160*256 + 160 = 10526880.
    const Case cases[] = {
        {u"0", 0}, {u"100", 100}, {u"-5", -5}, {u"+7", 7}, {u"007", 7}, {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1}, {u"$FF", 255}, {u"$ff", 255}, {u"$00A0A0A0", 10526880},
        {u"$FFFFFFFF", -1}, {u"$0000000000000010", 16},
        // Anything else is a conversion error.
        {u"", std::nullopt}, {u"$", std::nullopt}, {u"-", std::nullopt},
        {u"2147483648", std::nullopt}, {u"-2147483649", std::nullopt},
        {u"$100000000", std::nullopt}, {u" 1", std::nullopt}, {u"1 ", std::nullopt},
        {u"12a", std::nullopt}, {u"1.5", std::nullopt}, {u"0x10", std::nullopt},
        {u"-$10", std::nullopt}, {u"$G0", std::nullopt},
        {u"\uFF11\uFF12", std::nullopt}, // full-width digits
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToInt(text), c.value) << text.toStdString();
    }
}

TEST(SettingValues, BooleansAreTrueOnlyForExactTrue)
{
    EXPECT_TRUE(StrToBool(u"True"));
    // Any text other than exactly "True" reads false rather than failing: another letter case,
    // surrounding spaces, "1" and empty text included.
    for (const char16_t* text : {u"true", u"TRUE", u"True ", u" True", u"1", u"False", u""})
        EXPECT_FALSE(StrToBool(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(BoolToStr(true), u"True");
    EXPECT_EQ(BoolToStr(false), u"False");
}

TEST(SettingValues, FontStylesReadOnlyTheThreeWrittenTexts)
{
    const FontStyle regular;
    const FontStyle bold {.bold = true};
    const FontStyle italic {.italic = true};
    const FontStyle both {.bold = true, .italic = true};
    struct Case
    {
        const char16_t* text;
        FontStyle style;
    };
    // Only the three texts the writer produces are recognised. The reverse order "[fsBold,
    // fsItalic]", a missing space, another letter case or an unknown flag all read as the regular
    // style, not as a failure.
    const Case reads[] = {
        {u"[fsBold]", bold},
        {u"[fsItalic]", italic},
        {u"[fsItalic, fsBold]", both},
        {u"[fsBold, fsItalic]", regular},
        {u"[fsItalic,fsBold]", regular},
        {u"[fsbold]", regular},
        {u"[fsUnderline]", regular},
        {u"[]", regular},
        {u"", regular},
    };
    for (const Case& c : reads)
        EXPECT_EQ(StrToFontStyle(QString::fromUtf16(c.text)), c.style)
            << QString::fromUtf16(c.text).toStdString();

    // Underline and strike-out have no written form. A style that carries either of them is
    // written as "[]", even when bold or italic is also set.
    const Case writes[] = {
        {u"[fsBold]", bold},
        {u"[fsItalic]", italic},
        {u"[fsItalic, fsBold]", both},
        {u"[]", regular},
        {u"[]", FontStyle {.bold = true, .underline = true}},
        {u"[]", FontStyle {.italic = true, .strikeOut = true}},
        {u"[]", FontStyle {.underline = true}},
    };
    for (const Case& c : writes)
        EXPECT_EQ(FontStyleToStr(c.style), QString::fromUtf16(c.text));
}

TEST(ColorIdents, FortyTwoIdentifiersWithThePlatformValues)
{
    const ColorIdent* begin = ColorIdentsBegin();
    const ColorIdent* end = ColorIdentsEnd();
    // ASSERT rather than EXPECT, so that the fixed indexes up to begin[41] below are not read past
    // the end of a shorter table.
    ASSERT_EQ(std::distance(begin, end), 42);

    QSet<QString> names;
    QSet<ColorValue> values;
    for (const ColorIdent* i = begin; i != end; ++i) {
        // Names are lower-cased before insertion, so two names that differ only in letter case
        // count once. Both sets holding 42 entries therefore shows that no name and no value
        // appears twice.
        names.insert(QString::fromLatin1(i->name).toLower());
        values.insert(i->value);
    }
    EXPECT_EQ(names.size(), 42);
    EXPECT_EQ(values.size(), 42);

    // The 25 system colours follow the 16 standard ones in platform order.
    for (int n = 0; n < 25; ++n)
        EXPECT_EQ(begin[16 + n].value, 0x80000000u + n) << begin[16 + n].name;
    // Spot checks tie names to positions: the first system colour, one in the middle, the last,
    // and clNone after them with its own value outside the system range.
    EXPECT_STREQ(begin[16].name, "clScrollBar");
    EXPECT_STREQ(begin[32].name, "clBtnShadow");
    EXPECT_STREQ(begin[40].name, "clInfoBk");
    EXPECT_STREQ(begin[41].name, "clNone");
    EXPECT_EQ(begin[41].value, 0x1FFFFFFFu);
}

TEST(ColorIdents, ColoursWriteAsIdentifierOrEightUpperHexDigits)
{
    struct Case
    {
        ColorValue value;
        const char16_t* text;
    };
    // Values that have a name are written as that name, system colours included. Other values are
    // written as "$" and eight upper-case hex digits. 0x80000019 lies past the 25 named system
    // colours, so it falls back to hex.
    const Case cases[] = {
        {0x800080, u"clPurple"}, {0x0000FF, u"clRed"}, {0x000000, u"clBlack"},
        {0x80000010, u"clBtnShadow"}, {0x80000015, u"cl3DDkShadow"}, {0x1FFFFFFF, u"clNone"},
        {0x00A0A0A0, u"$00A0A0A0"}, {0x00000001, u"$00000001"},
        {0x02ABCDEF, u"$02ABCDEF"}, // palette flag of computed colours
        {0x80000019, u"$80000019"}, // system colour without a name
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ColorToStr(c.value), text);
        // Parsing the written text must give the same value back.
        EXPECT_EQ(StrToColor(text), c.value) << text.toStdString();
    }
}

TEST(ColorIdents, ColoursReadIdentifiersIgnoringCaseOrIntegers)
{
    struct Case
    {
        const char16_t* text;
        std::optional<ColorValue> value;
    };
    // Names match in any letter case but need the "cl" prefix and no extra spaces; "#" notation is
    // not accepted. Integers are read as 32 bits, so "-2147483643" is 2147483653 - 4294967296,
    // which is 0x80000005.
    const Case cases[] = {
        {u"clpurple", 0x800080}, {u"CLWHITE", 0xFFFFFF}, {u"clbtnface", 0x8000000F},
        {u"$00A0A0A0", 0x00A0A0A0}, {u"10526880", 0x00A0A0A0}, {u"-2147483643", 0x80000005},
        {u"$80000005", 0x80000005}, {u"purple", std::nullopt}, {u"clPurple ", std::nullopt},
        {u"", std::nullopt}, {u"#800080", std::nullopt},
        {u"clBlac\u212A", std::nullopt}, // Kelvin sign is not a "k"
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToColor(text), c.value) << text.toStdString();
    }
}
