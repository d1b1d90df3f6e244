// The pieces of kivoconv that are not the converters themselves.
#include "Conversion.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

TEST(KivoconvConversion, ParsesEncodingNames)
{
    // Names are accepted in several spellings and cases, none included, while an unknown or empty
    // name gives nullopt.
    EXPECT_EQ(ParseEncoding("sjis"), Encoding::Sjis);
    EXPECT_EQ(ParseEncoding("Shift_JIS"), Encoding::Sjis);
    EXPECT_EQ(ParseEncoding("EUC-JP"), Encoding::Euc);
    EXPECT_EQ(ParseEncoding("euc"), Encoding::Euc);
    EXPECT_EQ(ParseEncoding("ISO-2022-JP"), Encoding::Jis);
    EXPECT_EQ(ParseEncoding("utf-8"), Encoding::Utf8);
    EXPECT_EQ(ParseEncoding("none"), Encoding::None);
    EXPECT_EQ(ParseEncoding("latin1"), std::nullopt);
    EXPECT_EQ(ParseEncoding(""), std::nullopt);
}

TEST(KivoconvConversion, ReadsCodesAsTheEditorDoes)
{
    // Ascii and Binary texts map to None, both JIS forms map to Jis, and an ambiguous text is read
    // as EUC.
    EXPECT_EQ(EncodingForCode(CodeAscii), Encoding::None);
    EXPECT_EQ(EncodingForCode(CodeBinary), Encoding::None);
    EXPECT_EQ(EncodingForCode(CodeJis), Encoding::Jis);
    EXPECT_EQ(EncodingForCode(CodeJisOld), Encoding::Jis);
    EXPECT_EQ(EncodingForCode(CodeEuc), Encoding::Euc);
    EXPECT_EQ(EncodingForCode(CodeAmbiguous), Encoding::Euc);
    EXPECT_EQ(EncodingForCode(CodeSjis), Encoding::Sjis);
    EXPECT_STREQ(EncodingName(EncodingForCode(CodeAmbiguous)), "EUC");
    EXPECT_STREQ(CodeName(CodeAmbiguous), "CodeAmbiguous");
    // A value outside the enumeration is named unknown rather than rejected.
    EXPECT_STREQ(CodeName(static_cast<JapaneseCode>(9)), "unknown");
}

TEST(KivoconvConversion, NoneKeepsTheBytes)
{
    const std::string bytes = Bytes({ 0x82, 0xA0, 0x00, 0xFF });
    // When either side is None the bytes pass through untouched, even 0x00 and 0xFF.
    EXPECT_EQ(Convert(bytes, Encoding::None, Encoding::Euc).bytes, bytes);
    EXPECT_EQ(Convert(bytes, Encoding::Sjis, Encoding::None).bytes, bytes);
}

TEST(KivoconvConversion, Utf8GoesThroughWindows31J)
{
    // Backslash and tilde stay single bytes, and a character the target has needs no substitution.
    const Converted sjis = Convert("\xE2\x91\xA0\\~", Encoding::Utf8, Encoding::Sjis);
    EXPECT_EQ(sjis.bytes, Bytes({ 0x87, 0x40, '\\', '~' }));
    EXPECT_EQ(sjis.substituted, 0);
    const Converted euc = Convert("\xE3\x81\x82", Encoding::Utf8, Encoding::Euc);
    EXPECT_EQ(euc.bytes, Bytes({ 0xA4, 0xA2 }));
    const Converted back = Convert(Bytes({ 0xA4, 0xA2 }), Encoding::Euc, Encoding::Utf8);
    EXPECT_EQ(back.bytes, "\xE3\x81\x82");
}

TEST(KivoconvConversion, CountsSubstitutions)
{
    // Two characters with no Shift_JIS form each count as one substitution.
    EXPECT_EQ(Convert("a\xF0\x9F\x98\x80"
                      "b\xE2\x80\x94",
                  Encoding::Utf8, Encoding::Sjis)
                  .substituted,
        2);
    // A 0x1A byte of the input is a character, not a substitute.
    EXPECT_EQ(Convert(Bytes({ 0x1A, 0x82, 0xA0 }), Encoding::Sjis, Encoding::Utf8).substituted, 0);
    // An invalid byte such as 0xFD counts at least once, while the 0x1A before it does not.
    EXPECT_GE(Convert(Bytes({ 0x1A, 'a', 0xFD }), Encoding::Sjis, Encoding::Utf8).substituted, 1);
}
