#include "jconvert/JConvert.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

TEST(DetectJapaneseCode, CodeValuesAreFixed)
{
    EXPECT_EQ(CodeAscii, 0);
    EXPECT_EQ(CodeBinary, 1);
    EXPECT_EQ(CodeJis, 2);
    EXPECT_EQ(CodeJisOld, 3);
    EXPECT_EQ(CodeEuc, 4);
    EXPECT_EQ(CodeSjis, 5);
    EXPECT_EQ(CodeAmbiguous, 6);
}

TEST(DetectJapaneseCode, EmptyAndOneByteTextsAreAscii)
{
    EXPECT_EQ(DetectJapaneseCode(""), CodeAscii);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(DetectJapaneseCode(Bytes({b})), CodeAscii) << b;
}

TEST(DetectJapaneseCode, LastByteIsNeverAFirstByte)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 'b', 'c', 0xFF})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 'b', 'c', 0x00})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 'b', 'c', 0x82})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 'b', 'c', 0xF0})), CodeAscii);
}

TEST(DetectJapaneseCode, BinaryBytesInThePreCheckWindow)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x00, 'a'})), CodeBinary);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0x07, 'b'})), CodeBinary);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0xFF, 'b'})), CodeBinary);
    // The pre-check wins over a decisive byte before the binary one.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x82, 0xA0, 0x01, 'b'})), CodeBinary);
    // 0x08 and above are text controls (backspace, tab, ...).
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x08, 0x09, 0x0A, 0x0D, 0x1A, 'x'})), CodeAscii);
}

TEST(DetectJapaneseCode, ZeroPastThePreCheckIsFoundByTheMainScan)
{
    std::string text(600, 'a');
    text.push_back('\0');
    text += "more text";
    EXPECT_EQ(DetectJapaneseCode(text), CodeBinary);
}

TEST(DetectJapaneseCode, ZeroPastThePreCheckAfterADecisiveByteIsNotSeen)
{
    std::string text(600, 'a');
    text += Bytes({0x82, 0xA0});
    text.push_back('\0');
    text += "more";
    EXPECT_EQ(DetectJapaneseCode(text), CodeSjis);
}

TEST(DetectJapaneseCode, PreCheckWindowIs512Bytes)
{
    std::string inside(511, 'a');
    inside += Bytes({0xFF, 0x82, 0xA0});
    EXPECT_EQ(DetectJapaneseCode(inside), CodeBinary);
    std::string outside(512, 'a');
    outside += Bytes({0x82, 0xA0, 0xFF, 'a'});
    EXPECT_EQ(DetectJapaneseCode(outside), CodeSjis);
}

TEST(DetectJapaneseCode, EucHiraganaIsAmbiguous)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 0xA4, 0xA4})), CodeAmbiguous);
}

TEST(DetectJapaneseCode, EucKanjiWithHighFirstByteIsEuc)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 0xF0, 0xA1, 'x'})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xFE, 0xA1})), CodeEuc);
}

TEST(DetectJapaneseCode, EucSecondByteF0ToFEIsEuc)
{
    // 日 in EUC-JP is 0xC6 0xFC.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xC6, 0xFC})), CodeEuc);
}

TEST(DetectJapaneseCode, SjisHiraganaIsSjis)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x82, 0xA0, 0x82, 0xA2})), CodeSjis);
}

TEST(DetectJapaneseCode, SjisHalfWidthKatakanaIsAmbiguous)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB1, 0xB2, 0xB3})), CodeAmbiguous);
}

TEST(DetectJapaneseCode, JisEscapes)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0x1B, '$', 'B', 0x30, 0x21})), CodeJis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0x1B, '$', '@', 0x30, 0x21})), CodeJisOld);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x1B, '(', 'B', 'a', 'b'})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x1B, '(', 'J', 'a', 'b'})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x1B, '$', 'A', 'a', 'b'})), CodeAscii);
}

TEST(DetectJapaneseCode, JisEscapeAfterAmbiguousPairsDecides)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 0x1B, '$', 'B', 0x30, 0x21})), CodeJis);
}

TEST(DetectJapaneseCode, JisEscapeAfterADecisiveByteIsNotSeen)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x82, 0xA0, 0x1B, '$', 'B', 0x30, 0x21})), CodeSjis);
}

TEST(DetectJapaneseCode, EscapeCutByTheEndOfTheText)
{
    // The byte after "ESC $" lies past the end and counts as 0x00.
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0x1B, '$'})), CodeAscii);
    // "ESC $ B" with B as the last byte is still seen.
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0x1B, '$', 'B'})), CodeJis);
}

TEST(DetectJapaneseCode, BytesReadByAnEscapeArePassedOver)
{
    // ESC followed by 0x82: the 0x82 is passed over, not a first byte.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x1B, 0x82, 'a', 'b'})), CodeAscii);
    // ESC $ 0x82: same for the third byte.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x1B, '$', 0x82, 'a', 'b'})), CodeAscii);
}

TEST(DetectJapaneseCode, PrefixEightE)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0x40})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0xA0})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0xFC})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0xB1})), CodeAmbiguous);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0x7F, 'a'})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x8E, 0xFD, 'a'})), CodeAscii);
}

TEST(DetectJapaneseCode, FirstBytesA1ToDF)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xF0})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xFE})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xDF})), CodeAmbiguous);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0x9F})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB1, 'a'})), CodeSjis); // half-width kana then ASCII
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xA0, 'a'})), CodeAscii);
    // 0xFF as the second byte is passed over (past the binary pre-check).
    EXPECT_EQ(DetectJapaneseCode(std::string(BinaryScanLimit, ' ') + Bytes({0xB0, 0xFF, 'a'})),
        CodeAscii);
}

TEST(DetectJapaneseCode, RunCheckAfterA1ToDFThenE0ToEF)
{
    // A run that ends on a byte below 0x40 stays ambiguous.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0xA1, 0xA2, ' ', 'a'})), CodeAmbiguous);
    // 0x81..0x8D, 0x8F..0x9C in the run decide Shift_JIS.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0xA1, 0x81})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0x9C})), CodeSjis);
    // 0x9D..0x9F decide nothing there, unlike elsewhere.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0x9D, 0x9E, 0x9F})), CodeAmbiguous);
    // 0xFD and 0xFE decide EUC-JP.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0xFD})), CodeEuc);
    // The run reaches the last byte.
    EXPECT_EQ(DetectJapaneseCode(Bytes({'a', 0xB0, 0xE0, 0x41, 0xFE})), CodeEuc);
    // The byte that ends the run is passed over: 0x82 after it is a first byte.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0x20, 0x82, 0xA0})), CodeSjis);
    // ... but the byte ending the run is never a first byte itself.
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xB0, 0xE0, 0x3F, 'a'})), CodeAmbiguous);
}

TEST(DetectJapaneseCode, FirstBytesE0ToEF)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0x40})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0x80})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0xA0})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xEF, 0xFD})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xEF, 0xFE})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0xA1})), CodeAmbiguous);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0xFC})), CodeAmbiguous);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0x7F, 'a'})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(std::string(BinaryScanLimit, ' ') + Bytes({0xE0, 0xFF, 'a'})),
        CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xE0, 0x3F, 'a'})), CodeAscii);
}

TEST(DetectJapaneseCode, SingleHighBytes)
{
    for (int c = 0x81; c <= 0x9F; ++c) {
        if (c != 0x8E) {
            EXPECT_EQ(DetectJapaneseCode(Bytes({c, 'a'})), CodeSjis) << c;
        }
    }
    for (int c = 0xF0; c <= 0xFE; ++c)
        EXPECT_EQ(DetectJapaneseCode(Bytes({c, 'a'})), CodeEuc) << c;
    EXPECT_EQ(DetectJapaneseCode(Bytes({0x80, 'a'})), CodeAscii);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA0, 'a'})), CodeAscii);
}

TEST(DetectJapaneseCode, AmbiguousGoesOnUntilDecided)
{
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 'x', 0xA4, 0xA4, 0x82, 0xA0})), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 'x', 0xA4, 0xA4, 0xF0, 0xA1})), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Bytes({0xA4, 0xA2, 0x00, 'x'})), CodeBinary);
}
