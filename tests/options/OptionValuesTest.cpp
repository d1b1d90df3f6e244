/*
 * Checks the panel's pure value helpers: reading and bounding the typed tab width, the key filter
 * behind the number boxes, and the font-family names the list shows.
 */
#include "app/options/OptionValues.h"

#include <gtest/gtest.h>

TEST(TabWidth, TheBoxTextIsCheckedAndBounded)
{
    struct Case
    {
        const char* typed;
        int spaces;
        const char* boxText; // "" when the typed text stands
    };
    // The rows show these rules. A decimal number, or a hexadecimal one after $, is read; leading
    // spaces are allowed but trailing ones are not, so "$10" gives 16. Below 2, or not a number,
    // gives 3 and resets the box to "3". Above 32 gives 32 and shows "32", so "$7FFFFFFF" is
    // clamped, while "99999999999" does not fit 32 bits and counts as no number.
    const Case cases[] = {
        {"3", 3, ""},
        {"8", 8, ""},
        {"2", 2, ""},
        {"32", 32, ""},
        {"$10", 16, ""},
        {" 8", 8, ""},
        {"0", 3, "3"},
        {"1", 3, "3"},
        {"-4", 3, "3"},
        {".", 3, "3"},
        {"8.", 3, "3"},
        {"8 ", 3, "3"},
        {"'5", 3, "3"},
        {"", 3, "3"},
        {"$", 3, "3"},
        {"33", 32, "32"},
        {"99999999999", 3, "3"}, // beyond 32 bits: not a number
        {"$7FFFFFFF", 32, "32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TabWidthCheck check = CheckTabWidth(QString::fromLatin1(c.typed));
        EXPECT_EQ(check.spaces, c.spaces);
        EXPECT_EQ(check.boxText, QString::fromLatin1(c.boxText));
    }
    EXPECT_EQ(TabWidthStatus(8), "! tab = 8 spaces");
}

TEST(NumberBoxes, OnlyDigitsAndFiveMarksPass)
{
    // Besides digits, the percent sign, apostrophe, full stop, backspace and carriage return pass
    // unchanged. Every other character, a full-width digit included, maps to a null character.
    for (const QChar c : QStringLiteral("0123456789%'.\b\r"))
        EXPECT_EQ(NumericKeyFilter(c), c) << int(c.unicode());
    for (const QChar c : QStringLiteral("aZ $-+,/:\t\n\x7f０あ"))
        EXPECT_TRUE(NumericKeyFilter(c).isNull()) << int(c.unicode());
    EXPECT_TRUE(PassesNumericKeyFilter(u"120"));
    EXPECT_TRUE(PassesNumericKeyFilter(u"1.5%"));
    EXPECT_FALSE(PassesNumericKeyFilter(u"12a"));
    EXPECT_FALSE(PassesNumericKeyFilter(u"１２"));
}

TEST(FontNames, EachFamilyOnceWithoutItsMaker)
{
    const QStringList families = {"C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "IPAGothic",
        "Nimbus Mono PS [UKWN]", "Nimbus Mono PS [urw]", "Odd [name] Sans", "[bracketed]"};
    // A trailing bracketed maker is removed and the duplicates merge at the first one's place.
    // Brackets elsewhere in a name, or a name made only of a bracketed word, are kept.
    EXPECT_EQ(FontFamilyEntries(families),
        QStringList({"C059", "DejaVu Sans", "IPAGothic", "Nimbus Mono PS", "Odd [name] Sans",
            "[bracketed]"}));
    EXPECT_EQ(FamilyWithoutFoundry("Noto Sans CJK JP"), "Noto Sans CJK JP");
}
