// kivoconv's conversion of one text: which converter each pair of
// encodings uses, UTF-8 through Windows-31J, and where a failure is found.
#include "Conversion.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

namespace {

// The same kanji in four forms. The JIS form runs from ESC $ B through the pair 0x30 0x21 to ESC (
// J and ends with a newline, because converted JIS closes a two-byte run before a line end; the
// "--from sjis" case below shows that text ending without a newline gets no closing escape.
const std::string SjisKanji = Bytes({0x88, 0x9F}); // 亜
const std::string EucKanji = Bytes({0xB0, 0xA1});
const std::string JisKanji = Bytes({0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'J'}) + "\n";
const std::string Utf8Kanji = "\xE4\xBA\x9C";
// EUC-JP hiragana: ambiguous between EUC-JP and Shift_JIS.
const std::string Ambiguous = Bytes({0xA4, 0xA2});

// A failed conversion is reported with DescribeFailure's text, but its bytes are still returned,
// so the comparison in the caller also shows what came out.
std::string Converted(const std::string& text, std::optional<Encoding> from, Encoding to)
{
    const CodingResult r = Convert(text, from, to);
    EXPECT_EQ(r.status, CodingResult::Ok) << DescribeFailure(r);
    return r.bytes;
}

} // namespace

TEST(KivoconvConvert, ChoosesTheConverter)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::optional<Encoding> from;
        Encoding to;
        std::string expected;
    };
    // 亜 and a kanji whose EUC-JP first byte is 0xF0, which decides EUC-JP.
    const std::string sjisLine = SjisKanji + Bytes({0xE8, 0x9F}) + "\n";
    const std::string eucLine = EucKanji + Bytes({0xF0, 0xA1}) + "\n";
    // Both kanji share one ESC $ B run. The second pair is the EUC-JP bytes minus 0x80 each: 0xF0
    // 0xA1 becomes 0x70 0x21.
    const std::string jisLine
        = Bytes({0x1B, '$', 'B', 0x30, 0x21, 0x70, 0x21, 0x1B, '(', 'J'}) + "\n";
    // An empty from means detection. Detected ambiguous or binary text comes back unchanged rather
    // than guessed. An explicit from overrides detection: the Ambiguous bytes read as EUC-JP give
    // Shift_JIS 0x82 0xA0, and read as Shift_JIS they give two half-width katakana in UTF-8. When
    // from equals to, the bytes are copied even if they are invalid.
    const Case cases[] = {
        {"detected Shift_JIS to EUC-JP", sjisLine, {}, Encoding::Euc, eucLine},
        {"detected EUC-JP to JIS", eucLine, {}, Encoding::Jis, jisLine},
        {"detected JIS to Shift_JIS", jisLine, {}, Encoding::Sjis, sjisLine},
        {"detected JIS to EUC-JP", jisLine, {}, Encoding::Euc, eucLine},
        {"detected already the target", sjisLine, {}, Encoding::Sjis, sjisLine},
        {"detected ambiguous is left alone", Ambiguous, {}, Encoding::Sjis, Ambiguous},
        {"detected binary is left alone", Bytes({0x01, 0x88, 0x9F}), {}, Encoding::Euc,
            Bytes({0x01, 0x88, 0x9F})},
        {"--from euc converts ambiguous text", Ambiguous, Encoding::Euc, Encoding::Sjis,
            Bytes({0x82, 0xA0})},
        {"--from sjis without detecting", "a" + SjisKanji, Encoding::Sjis, Encoding::Jis,
            "a" + Bytes({0x1B, '$', 'B', 0x30, 0x21})},
        {"same encoding copies", Bytes({0xFF, 0x00, 0x88}), Encoding::Jis, Encoding::Jis,
            Bytes({0xFF, 0x00, 0x88})},
        {"utf8 to utf8 copies", "\xFF", Encoding::Utf8, Encoding::Utf8, "\xFF"},
        {"detected Shift_JIS to UTF-8", SjisKanji, {}, Encoding::Utf8, Utf8Kanji},
        {"detected JIS to UTF-8", JisKanji, {}, Encoding::Utf8, Utf8Kanji + "\n"},
        {"ambiguous to UTF-8 reads as EUC-JP", Ambiguous, {}, Encoding::Utf8, "\xE3\x81\x82"},
        {"ASCII to UTF-8", "plain\n", {}, Encoding::Utf8, "plain\n"},
        {"--from sjis to UTF-8 takes ambiguous bytes as Shift_JIS", Ambiguous, Encoding::Sjis,
            Encoding::Utf8, "\xEF\xBD\xA4\xEF\xBD\xA2"},
        {"--from jis to UTF-8", JisKanji, Encoding::Jis, Encoding::Utf8, Utf8Kanji + "\n"},
        {"UTF-8 to Shift_JIS is Windows-31J", "\xE2\x91\xA0\\~", Encoding::Utf8, Encoding::Sjis,
            Bytes({0x87, 0x40, '\\', '~'})},
        {"UTF-8 to EUC-JP", Utf8Kanji, Encoding::Utf8, Encoding::Euc, EucKanji},
        {"UTF-8 to JIS", Utf8Kanji + "\n", Encoding::Utf8, Encoding::Jis, JisKanji},
        {"UTF-8 half-width katakana to JIS turn full-width", "\xEF\xBD\xB6\xEF\xBE\x9E",
            Encoding::Utf8, Encoding::Jis, Bytes({0x1B, '$', 'B', 0x25, 0x2C})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Converted(c.text, c.from, c.to), c.expected);
    }
}

// The editor's UTF-8 rule comes first: such text is neither detected nor
// converted as Shift_JIS, whose detector would claim most of it.
TEST(KivoconvConvert, TellsUtf8AsTheEditorDoes)
{
    const std::string bom = "\xEF\xBB\xBF";
    // IsUtf8Text must be true exactly for the UTF8 rows: a byte order mark alone or a single
    // two-byte character is enough. A cut sequence, a surrogate or an overlong form is not UTF-8
    // and falls through to the Japanese detector, which names it CodeSjis or CodeAmbiguous; empty
    // text is CodeAscii.
    const std::pair<std::string, const char*> detected[] = {
        {Utf8Kanji + "\n", "UTF8"}, {"abc\xC3\xA9", "UTF8"}, // one two-byte character is enough
        {"\xEF\xBD\xB1", "UTF8"}, // half-width katakana ｱ
        {bom, "UTF8"}, {bom + "plain", "UTF8"}, {"plain\n", "CodeAscii"}, {"", "CodeAscii"},
        {SjisKanji, "CodeSjis"}, {"ab\xE3\x81", "CodeSjis"}, // cut short: not UTF-8
        {"\xED\xA0\x80", "CodeSjis"}, // a surrogate: not UTF-8
        {"\xC0\xAF", "CodeAmbiguous"}, // overlong: not UTF-8
    };
    for (const auto& [text, name] : detected) {
        SCOPED_TRACE(text);
        EXPECT_STREQ(DetectedName(text), name);
        EXPECT_EQ(IsUtf8Text(text), std::string(name) == "UTF8");
    }

    struct Case
    {
        const char* what;
        std::string text;
        Encoding to;
        std::string expected;
    };
    // Detected UTF-8 goes out through Windows-31J. The byte order mark is dropped for every other
    // target but kept when copying to UTF-8, and half-width katakana reach EUC-JP as 0x8E followed
    // by their single byte.
    const Case cases[] = {
        {"to Shift_JIS", Utf8Kanji, Encoding::Sjis, SjisKanji},
        {"to EUC-JP", Utf8Kanji, Encoding::Euc, EucKanji},
        {"to JIS", Utf8Kanji + "\n", Encoding::Jis, JisKanji},
        {"byte order mark dropped", bom + Utf8Kanji, Encoding::Sjis, SjisKanji},
        {"to UTF-8 copied as it is", bom + Utf8Kanji, Encoding::Utf8, bom + Utf8Kanji},
        {"half-width katakana stays half-width", "\xEF\xBD\xB1", Encoding::Euc,
            Bytes({0x8E, 0xB1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Converted(c.text, {}, c.to), c.expected);
    }
    // A character outside Windows-31J is reported, not turned into mojibake.
    const CodingResult r = Convert("a\xF0\x9F\x98\x80", {}, Encoding::Sjis);
    EXPECT_EQ(r.status, CodingResult::Unencodable);
    // The offset is 1, where the emoji's first byte follows 'a', and not a position in any
    // converted text.
    EXPECT_EQ(r.offset, 1u);
}

TEST(KivoconvConvert, FailureOffsetsCountInputBytes)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::optional<Encoding> from;
        Encoding to;
        CodingResult::Status status;
        std::size_t offset;
        const char* message;
    };
    // Offsets count bytes of the input even when the failure is named in Shift_JIS terms. In the
    // JIS case, JisKanji's 9 bytes plus ESC $ B's 3 give 12; in the EUC-JP case, the two-byte kana
    // 0x8E 0xB1 put the bad pair at 2.
    const Case cases[] = {
        {"Shift_JIS", "ab" + SjisKanji + Bytes({0x85, 0x40}), {}, Encoding::Utf8,
            CodingResult::Undecodable, 4, "byte offset 4: Shift_JIS 0x85 0x40 is no Windows-31J"},
        // The pair 0x29 0x21 (an empty row) is 0x85 0x40 in Shift_JIS.
        {"JIS after escapes", JisKanji + Bytes({0x1B, '$', 'B', 0x29, 0x21}), Encoding::Jis,
            Encoding::Utf8, CodingResult::Undecodable, 12, "byte offset 12: Shift_JIS 0x85 0x40"},
        {"EUC-JP after half-width katakana", Bytes({0x8E, 0xB1, 0xA9, 0xA1}), Encoding::Euc,
            Encoding::Utf8, CodingResult::Undecodable, 2, "byte offset 2: Shift_JIS 0x85 0x40"},
        {"EUC-JP kana prefix before 0xFF", Bytes({0xA4, 0xA2, 0x8E, 0xFF}), {}, Encoding::Utf8,
            CodingResult::Undecodable, 2, "byte offset 2: Shift_JIS 0xFF is no"},
        {"UTF-8 to EUC-JP", "abc\xE2\x80\x94", Encoding::Utf8, Encoding::Euc,
            CodingResult::Unencodable, 3,
            "byte offset 3: U+2014 (\xE2\x80\x94) has no Windows-31J"},
        {"invalid UTF-8", "abc\xFF", Encoding::Utf8, Encoding::Jis, CodingResult::InvalidUtf8, 3,
            "byte offset 3: 0xFF is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodingResult r = Convert(c.text, c.from, c.to);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.offset, c.offset);
        // A failed conversion yields no bytes at all, not the text converted up to the bad
        // sequence.
        EXPECT_TRUE(r.bytes.empty());
        // The message is matched as a substring, so each case gives only the start it relies on,
        // such as "byte offset 12: Shift_JIS 0x85 0x40".
        EXPECT_NE(DescribeFailure(r).find(c.message), std::string::npos) << DescribeFailure(r);
    }
}

TEST(KivoconvConvert, NamesEncodingsAndCodes)
{
    EXPECT_EQ(ParseEncoding("sjis"), Encoding::Sjis);
    EXPECT_EQ(ParseEncoding("euc"), Encoding::Euc);
    EXPECT_EQ(ParseEncoding("jis"), Encoding::Jis);
    EXPECT_EQ(ParseEncoding("utf8"), Encoding::Utf8);
    // Only the short names shown are accepted; "utf-8" with a hyphen gives nullopt.
    EXPECT_EQ(ParseEncoding("utf-8"), std::nullopt);
    EXPECT_STREQ(CodeName(CodeAscii), "CodeAscii");
    EXPECT_STREQ(CodeName(CodeJisOld), "CodeJisOld");
    EXPECT_STREQ(CodeName(CodeAmbiguous), "CodeAmbiguous");
    // A value without a name gets "unknown" instead of failing.
    EXPECT_STREQ(CodeName(static_cast<JapaneseCode>(9)), "unknown");
}
