/*
 * Checks the whole-text converters among Shift_JIS, EUC-JP and JIS, and the two dispatchers that
 * pick a converter by the detected code. Converters into JIS wrap each run of two-byte characters
 * in Open and Close, closing before ASCII and line breaks but not at the end of the text.
 * Converters out of JIS follow the escape sequences to switch between single-byte and two-byte
 * mode. Malformed input is not rejected: a pair cut by the end takes 0x00 as its second byte and
 * unknown escapes are dropped, so the tests pin down exactly which bytes come out.
 */
#include "jconvert/JConvert.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

namespace {
// Open switches into two-byte mode, and Close, as the converters write it, switches back. The
// readers also accept ESC $ @ and ESC ( B or ESC ( I, as tested below.
const std::string Open = "\x1B$B";
const std::string Close = "\x1B(J";
}

TEST(SjisToJis, JoinedAndUnjoinedKana)
{
    EXPECT_EQ(SjisToJis(Bytes({0xB6, 0xDE})), Open + Bytes({0x25, 0x2C}));
    EXPECT_EQ(SjisToJis(Bytes({0xCA, 0xDF})), Open + Bytes({0x25, 0x51}));
    // ｶﾟ is not joined, so both pairs, ｶ and the mark 0x21 0x2C, share one run.
    EXPECT_EQ(SjisToJis(Bytes({0xB6, 0xDF})), Open + Bytes({0x25, 0x2B, 0x21, 0x2C}));
}

TEST(EucToJis, JoinedKana)
{
    EXPECT_EQ(EucToJis(Bytes({0x8E, 0xB6, 0x8E, 0xDE})), Open + Bytes({0x25, 0x2C}));
    EXPECT_EQ(EucToJis(Bytes({0x8E, 0xCA, 0x8E, 0xDF})), Open + Bytes({0x25, 0x51}));
    EXPECT_EQ(EucToJis(Bytes({0x8E, 0xB6, 0x8E, 0xDF})), Open + Bytes({0x25, 0x2B, 0x21, 0x2C}));
}

TEST(SjisToJis, ClosesBeforeLineBreaks)
{
    // Close comes before CR LF, so the line break and the ASCII after it are written in
    // single-byte mode.
    EXPECT_EQ(SjisToJis(Bytes({0x88, 0x9F, '\r', '\n', 'a', 'b', 'c'})),
        Open + Bytes({0x30, 0x21}) + Close + "\r\nabc");
}

TEST(SjisToJis, RunsOpenAndCloseAroundAscii)
{
    EXPECT_EQ(SjisToJis(Bytes({'x', 0x82, 0xA0, 0x82, 0xA2, 'y', 0x88, 0x9F, '\n'})),
        "x" + Open + Bytes({0x24, 0x22, 0x24, 0x24}) + Close + "y" + Open + Bytes({0x30, 0x21})
            + Close + "\n");
}

TEST(SjisToJis, NoCloseAtTheEndOfTheText)
{
    EXPECT_EQ(SjisToJis(Bytes({0x82, 0xA0})), Open + Bytes({0x24, 0x22}));
    EXPECT_EQ(EucToJis(Bytes({0xA4, 0xA2})), Open + Bytes({0x24, 0x22}));
}

TEST(SjisToJis, PairCutByTheEnd)
{
    // The lead byte 0x88 meets a missing trail byte read as 0x00, giving 0x2F 0xE1, which lies
    // outside the JIS range. SjisToEuc gives the same pair with the high bit set, 0xAF 0xE1.
    EXPECT_EQ(SjisToJis(Bytes({'a', 0x88})), "a" + Open + Bytes({0x2F, 0xE1}));
}

TEST(EucToJis, Pairs)
{
    EXPECT_EQ(EucToJis(Bytes({0xB0, 0xA1, '\n'})), Open + Bytes({0x30, 0x21}) + Close + "\n");
    // 0x8F has no special meaning: an ordinary first byte.
    EXPECT_EQ(EucToJis(Bytes({0x8F, 0xB0, 0xA1})), Open + Bytes({0x0F, 0x30, 0x21, 0x00}));
    EXPECT_EQ(EucToJis(Bytes({'a', 0xB0})), "a" + Open + Bytes({0x30, 0x00}));
}

TEST(EucToJis, PrefixAtTheEnd)
{
    // A trailing kana prefix becomes the pair 0x22 0x2E, the same pair EucKanaToJis returns for
    // it.
    EXPECT_EQ(EucToJis(Bytes({'a', 0x8E})), "a" + Open + Bytes({0x22, 0x2E}));
}

TEST(JisToEuc, TwoByteRuns)
{
    const std::string jis = "a" + Open + Bytes({0x30, 0x21, 0x24, 0x22}) + Close + "\r\nb";
    EXPECT_EQ(JisToEuc(jis), "a" + Bytes({0xB0, 0xA1, 0xA4, 0xA2}) + "\r\nb");
}

TEST(JisToSjis, TwoByteRuns)
{
    const std::string jis = "a" + Open + Bytes({0x30, 0x21, 0x24, 0x22}) + Close + "\r\nb";
    EXPECT_EQ(JisToSjis(jis), "a" + Bytes({0x88, 0x9F, 0x82, 0xA0}) + "\r\nb");
}

TEST(JisToEuc, OldEscapeAndAnyCloseAreEquivalent)
{
    const std::string body = Bytes({0x30, 0x21});
    for (const std::string open : {"\x1B$B", "\x1B$@"}) {
        for (const std::string close : {"\x1B(J", "\x1B(B", "\x1B(I"}) {
            // Both opening escapes select two-byte mode, and each of the three closing escapes
            // returns to single-byte mode.
            EXPECT_EQ(JisToEuc(open + body + close + "x"), Bytes({0xB0, 0xA1, 'x'}));
            EXPECT_EQ(JisToSjis(open + body + close + "x"), Bytes({0x88, 0x9F, 'x'}));
        }
    }
}

TEST(JisToEuc, ControlsInTwoByteModePassUnchanged)
{
    // Bytes below 0x21 are copied as they are, while 0x30 and 0x21 each get their high bit set one
    // by one, even with controls between them.
    EXPECT_EQ(JisToEuc(Open + Bytes({0x30, '\n', ' ', 0x21})), Bytes({0xB0, '\n', ' ', 0xA1}));
}

TEST(JisToSjis, EveryByteInTwoByteModeIsPaired)
{
    // The line break becomes half of a pair: nothing closed the run.
    EXPECT_EQ(JisToSjis(Open + Bytes({'\r', '\n'})), Bytes(JisPairToSjis('\r', '\n')));
    // A pair cut by the end of the text takes 0x00 as its second byte.
    EXPECT_EQ(JisToSjis(Open + Bytes({0x30})), Bytes(JisPairToSjis(0x30, 0x00)));
}

TEST(JisToEuc, ByteAfterAnEscapeIsNotCheckedForAnotherEscape)
{
    // The second ESC is handled as data in two-byte mode.
    EXPECT_EQ(JisToEuc(Open + Close + "a"), Bytes({0x1B, 0xA8, 0xCA, 0xE1}));
}

TEST(JisToEuc, UnknownEscapeKeepsTheMode)
{
    // ESC A B is dropped along with its two following bytes, and the mode stays as it was:
    // two-byte in the first case, single-byte in the second.
    EXPECT_EQ(JisToEuc(Open + Bytes({0x30, 0x21})
                  + "\x1B"
                    "AB"
                  + Bytes({0x30, 0x21})),
        Bytes({0xB0, 0xA1, 0xB0, 0xA1}));
    EXPECT_EQ(JisToEuc("\x1B"
                       "AB"
                  + Bytes({0x30, 0x21})),
        Bytes({0x30, 0x21}));
}

TEST(JisConverters, TextEndingInsideOrRightAfterAnEscape)
{
    // An escape cut short, or complete but followed by nothing, adds no bytes to either output.
    for (const std::string tail : {"\x1B", "\x1B$", "\x1B$B", "\x1B(", "\x1B(J"}) {
        EXPECT_EQ(JisToEuc("ab" + tail), "ab") << tail.size();
        EXPECT_EQ(JisToSjis("ab" + tail), "ab") << tail.size();
        EXPECT_EQ(JisToEuc(Open + Bytes({0x30, 0x21}) + tail), Bytes({0xB0, 0xA1})) << tail.size();
        EXPECT_EQ(JisToSjis(Open + Bytes({0x30, 0x21}) + tail), Bytes({0x88, 0x9F})) << tail.size();
    }
}

TEST(EucToSjis, PairsAndKana)
{
    // The 0x8E prefix is dropped, leaving the half-width byte as Shift_JIS writes it, and 0x80 and
    // 0xFF pass through unchanged.
    EXPECT_EQ(EucToSjis(Bytes({0x8E, 0xB1})), Bytes({0xB1}));
    EXPECT_EQ(EucToSjis(Bytes({'a', 0xB0, 0xA1, '\n'})), Bytes({'a', 0x88, 0x9F, '\n'}));
    EXPECT_EQ(EucToSjis(Bytes({0x80, 0xFF})), Bytes({0x80, 0xFF}));
    // The missing second byte counts as 0x00.
    EXPECT_EQ(EucToSjis(Bytes({'a', 0x8E})), Bytes({'a', 0x00}));
    EXPECT_EQ(EucToSjis(Bytes({'a', 0xB0})), "a" + Bytes(JisPairToSjis(0x30, 0x00)));
}

TEST(SjisToEuc, PairsAndKana)
{
    EXPECT_EQ(SjisToEuc(Bytes({0xB1})), Bytes({0x8E, 0xB1}));
    EXPECT_EQ(SjisToEuc(Bytes({'a', 0x88, 0x9F, '\n'})), Bytes({'a', 0xB0, 0xA1, '\n'}));
    // A cut lead byte again takes 0x00 as its trail byte.
    EXPECT_EQ(SjisToEuc(Bytes({0x88})), Bytes({0xAF, 0xE1}));
}

TEST(FromJis, NeverProducesHalfWidthKana)
{
    // Every byte 0x21..0x7E in two-byte mode becomes half of a full-width pair.
    std::string body;
    // In two-byte mode each of these 94 bytes gains its high bit, so every output byte lies in
    // 0xA1..0xFE and none can be 0x8E, which would need the byte 0x0E.
    for (int c = 0x21; c <= 0x7E; ++c)
        body.push_back(static_cast<char>(c));
    const std::string euc = JisToEuc(Open + body);
    for (unsigned char c : euc)
        EXPECT_NE(c, 0x8E);
}

TEST(ConvertJapaneseCode, ShortTextsAreUnchanged)
{
    // Texts of fewer than two bytes are returned as they are for every target.
    for (JapaneseCode target : {CodeJis, CodeEuc, CodeSjis}) {
        EXPECT_EQ(ConvertJapaneseCode("", target), "");
        EXPECT_EQ(ConvertJapaneseCode(Bytes({0x82}), target), Bytes({0x82}));
    }
}

TEST(ConvertJapaneseCode, SameEncodingIsUnchanged)
{
    const std::string sjis = Bytes({0x82, 0xA0, 0xB1, '\n'});
    EXPECT_EQ(ConvertJapaneseCode(sjis, CodeSjis), sjis);
    const std::string euc = Bytes({0xC6, 0xFC, 0x8E, 0xB1, '\n'});
    ASSERT_EQ(DetectJapaneseCode(euc), CodeEuc);
    EXPECT_EQ(ConvertJapaneseCode(euc, CodeEuc), euc);
    const std::string jis = Open + Bytes({0x30, 0x21}) + Close + "\n";
    EXPECT_EQ(ConvertJapaneseCode(jis, CodeJis), jis);
    const std::string jisOld = "\x1B$@" + Bytes({0x30, 0x21}) + Close + "\n";
    EXPECT_EQ(ConvertJapaneseCode(jisOld, CodeJis), jisOld);
}

TEST(ConvertJapaneseCode, AmbiguousAsciiAndBinaryAreUnchanged)
{
    // Ambiguous, plain ASCII and binary texts are left alone for every target value from 0 to 7.
    const std::string texts[] = {
        Bytes({0xA4, 0xA2, 0xA4, 0xA4}),
        Bytes({0xB1, 0xB2, 0xB3}),
        "plain ascii\n",
        Bytes({'a', 0x00, 0x82, 0xA0}),
    };
    for (const std::string& t : texts) {
        for (int target = 0; target <= 7; ++target)
            EXPECT_EQ(ConvertJapaneseCode(t, static_cast<JapaneseCode>(target)), t);
    }
}

TEST(ConvertJapaneseCode, Dispatch)
{
    const std::string sjis = Bytes({0x93, 0xFA, 0x96, 0x7B, '\n'}); // 日本
    const std::string euc = Bytes({0xC6, 0xFC, 0xCB, 0xDC, '\n'});
    const std::string jis = Open + Bytes({0x46, 0x7C, 0x4B, 0x5C}) + Close + "\n";
    const std::string jisOld = "\x1B$@" + Bytes({0x46, 0x7C, 0x4B, 0x5C}) + Close + "\n";
    ASSERT_EQ(DetectJapaneseCode(sjis), CodeSjis);
    ASSERT_EQ(DetectJapaneseCode(euc), CodeEuc);

    EXPECT_EQ(ConvertJapaneseCode(sjis, CodeEuc), euc);
    EXPECT_EQ(ConvertJapaneseCode(sjis, CodeJis), jis);
    EXPECT_EQ(ConvertJapaneseCode(euc, CodeSjis), sjis);
    EXPECT_EQ(ConvertJapaneseCode(euc, CodeJis), jis);
    EXPECT_EQ(ConvertJapaneseCode(jis, CodeSjis), sjis);
    EXPECT_EQ(ConvertJapaneseCode(jis, CodeEuc), euc);
    EXPECT_EQ(ConvertJapaneseCode(jisOld, CodeSjis), sjis);
    EXPECT_EQ(ConvertJapaneseCode(jisOld, CodeEuc), euc);

    // Only CodeJis, CodeEuc and CodeSjis are targets. Any other value, inside or outside the
    // enumeration, returns the text unchanged.
    for (JapaneseCode other :
        {CodeAscii, CodeBinary, CodeJisOld, CodeAmbiguous, static_cast<JapaneseCode>(42)}) {
        EXPECT_EQ(ConvertJapaneseCode(sjis, other), sjis);
        EXPECT_EQ(ConvertJapaneseCode(euc, other), euc);
        EXPECT_EQ(ConvertJapaneseCode(jis, other), jis);
    }
}

TEST(Converters, AsciiIsUnchanged)
{
    std::string ascii;
    // ESC is left out because the JIS readers would take it as the start of an escape.
    for (int c = 0x00; c <= 0x7F; ++c) {
        if (c != 0x1B)
            ascii.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(SjisToJis(ascii), ascii);
    EXPECT_EQ(EucToJis(ascii), ascii);
    EXPECT_EQ(SjisToEuc(ascii), ascii);
    EXPECT_EQ(EucToSjis(ascii), ascii);
    EXPECT_EQ(JisToEuc(ascii), ascii);
    EXPECT_EQ(JisToSjis(ascii), ascii);
}

TEST(OpeningConverter, FollowsTheClassification)
{
    struct Case {
        JapaneseCode code;
        SjisConverter expected;
    };
    // ASCII, binary and Shift_JIS texts need no converter and give nullptr, while both JIS forms
    // share JisToSjis.
    const Case cases[] = {
        {CodeAscii, nullptr},
        {CodeBinary, nullptr},
        {CodeJis, JisToSjis},
        {CodeJisOld, JisToSjis},
        {CodeEuc, EucToSjis},
        {CodeSjis, nullptr},
        {CodeAmbiguous, EucToSjis}, // ambiguous text reads as EUC-JP
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpeningConverter(c.code), c.expected) << c.code;
}
