// A text's own statement of its encoding: the forms it takes, the names it
// uses, and when it is believed.
#include "jconvert/DeclaredEncoding.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// "ｱｲｳ" in Shift_JIS: three half-width katakana, which the detector alone
// takes for EUC-JP pairs.
const std::string kSjisKana = "\xB1\xB2\xB3";
// "あ" in EUC-JP and in UTF-8.
const std::string kEucA = "\xA4\xA2";
const std::string kUtf8A = "\xE3\x81\x82";

} // namespace

TEST(DeclaredEncoding, TrustedWhenTheBytesAgree)
{
    using E = DeclaredEncoding;
    struct Case
    {
        const char* name;
        std::string text;
        std::optional<E> declared; // what the text says
        std::optional<E> trusted; // what counts
    };
    const std::string pad(1100, ' ');
    const Case cases[] = {
        {"meta charset", "<meta charset=\"Shift_JIS\"><p>" + kSjisKana, E::Sjis, E::Sjis},
        {"meta charset without quotes", "<META CHARSET=x-sjis>" + kSjisKana, E::Sjis, E::Sjis},
        {"http-equiv",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">" + kEucA,
            E::Euc, E::Euc},
        {"xml declaration", "<?xml version=\"1.0\" encoding='windows-31j'?>" + kSjisKana, E::Sjis,
            E::Sjis},
        {"editor line", "#!/usr/bin/perl\n# -*- coding: euc-jp -*-\nprint \"" + kEucA + "\";",
            E::Euc, E::Euc},
        {"python style", "# coding=utf-8\n" + kUtf8A, E::Utf8, E::Utf8},
        {"ISO-2022-JP", "<meta charset=ISO-2022-JP>\x1B$B$\"\x1B(B", E::Jis, E::Jis},
        {"cp932", "<meta charset=\"cp932\">" + kSjisKana, E::Sjis, E::Sjis},
        {"a lie: UTF-8 bytes said to be EUC-JP", "<meta charset=euc-jp>" + kUtf8A, E::Euc,
            std::nullopt},
        {"a lie: 8-bit bytes said to be JIS", "<meta charset=iso-2022-jp>" + kSjisKana, E::Jis,
            std::nullopt},
        {"a lie: Shift_JIS said to be UTF-8", "<meta charset=utf-8>" + kSjisKana, E::Utf8,
            std::nullopt},
        {"a name we do not know", "<meta charset=\"iso-8859-1\">", std::nullopt, std::nullopt},
        {"past the first kilobyte", pad + "<meta charset=\"Shift_JIS\">" + kSjisKana, std::nullopt,
            std::nullopt},
        {"an editor line below the second line", "a\nb\n# coding: euc-jp\n" + kEucA, std::nullopt,
            std::nullopt},
        {"charset outside a meta tag", "<p>charset=Shift_JIS</p>" + kSjisKana, std::nullopt,
            std::nullopt},
        {"after a byte-order mark", "\xEF\xBB\xBF<meta charset=shift_jis>", E::Sjis, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindDeclaredEncoding(c.text), c.declared);
        EXPECT_EQ(TrustedDeclaration(c.text), c.trusted);
    }
}

TEST(DeclaredEncoding, WhichBytesAreValidInWhichEncoding)
{
    using E = DeclaredEncoding;
    struct Case
    {
        std::string text;
        E encoding;
        bool valid;
    };
    const Case cases[] = {
        {kSjisKana, E::Sjis, true}, {"\x82\xA0", E::Sjis, true}, // あ
        {"\x82", E::Sjis, false}, // a lead byte cut by the end
        {"\x82\x20", E::Sjis, false}, // no trail byte
        {"\xFD", E::Sjis, false}, {kEucA, E::Euc, true},
        {"\x8E\xB1", E::Euc, true}, // half-width katakana
        {"\x8F\xB0\xA1", E::Euc, true}, // JIS X 0212
        {"\xA4", E::Euc, false}, {"\x8E\x41", E::Euc, false}, {"\x1B$B$\"\x1B(B", E::Jis, true},
        {"\xA4\xA2", E::Jis, false}, {kUtf8A, E::Utf8, true},
        {"\xC0\x80", E::Utf8, false}, // overlong
        {"\xED\xA0\x80", E::Utf8, false}, // a surrogate
        {"\xE3\x81", E::Utf8, false}, // cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesValidIn(c.text, c.encoding), c.valid) << c.text;
}
