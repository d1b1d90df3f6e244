/*
 * Checks the byte arithmetic between JIS X 0208 row/cell pairs and Shift_JIS pairs. It also covers
 * the table that maps half-width katakana bytes to JIS cells, and the two readers that turn a
 * half-width katakana in Shift_JIS or EUC-JP into a JIS pair. The readers take the text and a
 * position that they advance past what they consumed, so each test checks both the returned pair
 * and how far the position moved. A voiced or semi-voiced mark is joined to the kana before it
 * only when that kana takes it, and anything unreadable comes back as the pair 0x22 0x2E.
 */
#include "jconvert/JConvert.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

TEST(JisPairToSjis, Examples)
{
    EXPECT_EQ(JisPairToSjis(0x30, 0x21), (BytePair {0x88, 0x9F})); // 亜
    EXPECT_EQ(JisPairToSjis(0x24, 0x22), (BytePair {0x82, 0xA0})); // あ
    EXPECT_EQ(JisPairToSjis(0x21, 0x21), (BytePair {0x81, 0x40})); // ideographic space
    EXPECT_EQ(JisPairToSjis(0x21, 0x60), (BytePair {0x81, 0x80})); // ÷: odd row, cell above 0x5F
    EXPECT_EQ(JisPairToSjis(0x5F, 0x21), (BytePair {0xE0, 0x40})); // row 0x5F uses the upper offset
    EXPECT_EQ(JisPairToSjis(0x74, 0x26), (BytePair {0xEA, 0xA4})); // 熙, last row of JIS X 0208
}

// Each case here inverts the matching case of JisPairToSjis above.
TEST(SjisPairToJis, Examples)
{
    EXPECT_EQ(SjisPairToJis(0x88, 0x9F), (BytePair {0x30, 0x21}));
    EXPECT_EQ(SjisPairToJis(0x82, 0xA0), (BytePair {0x24, 0x22}));
    EXPECT_EQ(SjisPairToJis(0x81, 0x40), (BytePair {0x21, 0x21}));
    EXPECT_EQ(SjisPairToJis(0x81, 0x80), (BytePair {0x21, 0x60}));
    EXPECT_EQ(SjisPairToJis(0xE0, 0x40), (BytePair {0x5F, 0x21}));
    EXPECT_EQ(SjisPairToJis(0xEA, 0xA4), (BytePair {0x74, 0x26}));
}

// Covers all 94 by 94 = 8836 rows and cells from 0x21 to 0x7E. Each must land on a lead byte in
// 0x81..0x9F or 0xE0..0xEF and a trail byte in 0x40..0xFC other than 0x7F, and must convert back
// to the same pair.
TEST(PairArithmetic, RoundTripsOverEveryJisX0208Cell)
{
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            const BytePair s = JisPairToSjis(j1, j2);
            ASSERT_TRUE((s[0] >= 0x81 && s[0] <= 0x9F) || (s[0] >= 0xE0 && s[0] <= 0xEF)) << j1;
            ASSERT_TRUE(s[1] >= 0x40 && s[1] <= 0xFC && s[1] != 0x7F) << j1 << ' ' << j2;
            ASSERT_EQ(SjisPairToJis(s[0], s[1]),
                (BytePair {static_cast<unsigned char>(j1), static_cast<unsigned char>(j2)}));
        }
    }
}

TEST(PairArithmetic, WrapsModulo256)
{
    // No undefined behaviour and a defined result for bytes outside the ranges.
    EXPECT_EQ(JisPairToSjis(0xFF, 0xFF), (BytePair {0xB0, 0x1F}));
    // The reverse direction likewise gives the fixed pair 0x1F 0xE1 for two zero bytes.
    EXPECT_EQ(SjisPairToJis(0x00, 0x00), (BytePair {0x1F, 0xE1}));
}

TEST(HalfKanaTable, Contents)
{
    // There is one entry for each byte 0xA1..0xDF (0xDF - 0xA1 + 1 = 63), indexed by the byte
    // minus 0xA1. The entries equal the cells SjisKanaToJis returns below, which puts punctuation
    // and marks in row 0x21 and katakana in row 0x25.
    ASSERT_EQ(HalfKanaTable.size(), 63u);
    EXPECT_EQ(HalfKanaTable[0xA1 - 0xA1], 0x23); // ｡ -> 。
    EXPECT_EQ(HalfKanaTable[0xA6 - 0xA1], 0x72); // ｦ -> ヲ
    EXPECT_EQ(HalfKanaTable[0xB0 - 0xA1], 0x3C); // ｰ -> ー
    EXPECT_EQ(HalfKanaTable[0xB1 - 0xA1], 0x22); // ｱ -> ア
    EXPECT_EQ(HalfKanaTable[0xDD - 0xA1], 0x73); // ﾝ -> ン
    EXPECT_EQ(HalfKanaTable[0xDE - 0xA1], 0x2B); // ﾞ -> ゛
    EXPECT_EQ(HalfKanaTable[0xDF - 0xA1], 0x2C); // ﾟ -> ゜
}

TEST(SjisKanaToJis, RowsAndCells)
{
    const std::string text = Bytes({0xA1, 0xA5, 0xA6, 0xB0, 0xB1, 0xDD, 0xDE, 0xDF});
    const BytePair expected[] = {
        {0x21, 0x23},
        {0x21, 0x26},
        {0x25, 0x72},
        {0x21, 0x3C},
        {0x25, 0x22},
        {0x25, 0x73},
        {0x21, 0x2B},
        {0x21, 0x2C},
    };
    // No byte in this text is followed by a mark its kana takes (ﾝ before ﾞ does not join), so the
    // position moves by exactly one per call.
    std::size_t pos = 0;
    for (const BytePair& e : expected) {
        const std::size_t before = pos;
        EXPECT_EQ(SjisKanaToJis(text, pos), e) << before;
        EXPECT_EQ(pos, before + 1);
    }
}

TEST(SjisKanaToJis, JoinsVoicedMarks)
{
    struct Case
    {
        int kana, mark, row, cell;
        std::size_t consumed;
    };
    // Each case gives the two bytes, the expected row and cell, and the bytes consumed: 2 when the
    // mark is joined, 1 when it is left for the next call. A joined mark moves the cell up, so ｶ
    // 0x2B becomes ガ 0x2C and ﾊ 0x4F becomes パ 0x51.
    const Case cases[] = {
        {0xB3, 0xDE, 0x25, 0x74, 2}, // ｳﾞ -> ヴ
        {0xB6, 0xDE, 0x25, 0x2C, 2}, // ｶﾞ -> ガ
        {0xC4, 0xDE, 0x25, 0x49, 2}, // ﾄﾞ -> ド
        {0xC5, 0xDE, 0x25, 0x4A, 1}, // ﾅ does not take ﾞ
        {0xCA, 0xDE, 0x25, 0x50, 2}, // ﾊﾞ -> バ
        {0xCA, 0xDF, 0x25, 0x51, 2}, // ﾊﾟ -> パ
        {0xCE, 0xDF, 0x25, 0x5D, 2}, // ﾎﾟ -> ポ
        {0xB6, 0xDF, 0x25, 0x2B, 1}, // ｶﾟ is not joined
        {0xB3, 0xDF, 0x25, 0x26, 1}, // ｳﾟ is not joined
        {0xB5, 0xDE, 0x25, 0x2A, 1}, // ｵﾞ is not joined
    };
    for (const Case& c : cases) {
        const std::string text = Bytes({c.kana, c.mark});
        std::size_t pos = 0;
        EXPECT_EQ(SjisKanaToJis(text, pos),
            (BytePair {static_cast<unsigned char>(c.row), static_cast<unsigned char>(c.cell)}))
            << c.kana << ' ' << c.mark;
        EXPECT_EQ(pos, c.consumed) << c.kana;
    }
}

TEST(SjisKanaToJis, MarkMustLieInTheText)
{
    const std::string text = Bytes({0xB6, 0xDE});
    std::size_t pos = 0;
    // The mark is only looked for inside the string passed in, so cutting it off leaves plain ｶ
    // and a consumption of one byte.
    EXPECT_EQ(SjisKanaToJis(text.substr(0, 1), pos), (BytePair {0x25, 0x2B}));
    EXPECT_EQ(pos, 1u);
}

TEST(EucKanaToJis, JoinsAMarkWithItsPrefix)
{
    // In EUC-JP each half-width kana carries its own 0x8E prefix, so a joined mark consumes four
    // bytes and moves the position from 1 to 5.
    const std::string text = Bytes({'a', 0x8E, 0xB6, 0x8E, 0xDE, 'b'});
    std::size_t pos = 1;
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x25, 0x2C}));
    EXPECT_EQ(pos, 5u);
}

TEST(EucKanaToJis, MarkWithoutPrefixIsNotJoined)
{
    // A mark byte not preceded by 0x8E is not read as a mark; only the prefix and the kana are
    // consumed.
    const std::string text = Bytes({0x8E, 0xB6, 0xDE, 'b'});
    std::size_t pos = 0;
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x25, 0x2B}));
    EXPECT_EQ(pos, 2u);
}

TEST(EucKanaToJis, PrefixWithoutMarkAtTheEnd)
{
    // A trailing 0x8E with nothing after it is not taken as the start of a mark, so ﾊ comes back
    // unjoined.
    const std::string text = Bytes({0x8E, 0xCA, 0x8E});
    std::size_t pos = 0;
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x25, 0x4F}));
    EXPECT_EQ(pos, 2u);
}

TEST(EucKanaToJis, PrefixAtTheEndGivesGeta)
{
    // A prefix with no kana byte after it yields the pair 0x22 0x2E and still moves the position
    // past the prefix.
    const std::string text = Bytes({'a', 0x8E});
    std::size_t pos = 1;
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x22, 0x2E}));
    EXPECT_EQ(pos, 2u);
}

TEST(EucKanaToJis, ByteWithoutTableEntryGivesGeta)
{
    // The low seven bits of each of these bytes fall outside 0x21..0x5F, the span the table
    // covers. The prefix and the byte are still consumed.
    for (int k : {0x00, 0x20, 0x60, 0x7F, 0x80, 0xA0, 0xE0, 0xFF}) {
        const std::string text = Bytes({0x8E, k, 'z'});
        std::size_t pos = 0;
        EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x22, 0x2E})) << k;
        EXPECT_EQ(pos, 2u) << k;
    }
}

TEST(EucKanaToJis, LooksUpByTheLowSevenBits)
{
    // 0x31 has the same low seven bits as 0xB1, so it reads as ｱ.
    const std::string text = Bytes({0x8E, 0x31});
    std::size_t pos = 0;
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x25, 0x22})); // as 0xB1
    EXPECT_EQ(pos, 2u);
}

TEST(KanaToJis, PositionAtOrPastTheEndConsumesNothing)
{
    // For both readers, a position at the end of the text gives 0x22 0x2E and leaves the position
    // where it was.
    const std::string text = "ab";
    std::size_t pos = 2;
    EXPECT_EQ(SjisKanaToJis(text, pos), (BytePair {0x22, 0x2E}));
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(EucKanaToJis(text, pos), (BytePair {0x22, 0x2E}));
    EXPECT_EQ(pos, 2u);
}
