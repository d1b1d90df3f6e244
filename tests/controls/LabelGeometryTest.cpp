/*
 * Unit tests for the pure layout helpers behind the label: splitting the caption into lines,
 * placing each line, the text clip, the width of each row of the shape and the auto-size width. No
 * widget is involved; each case feeds fixed sizes and widths and compares exact results.
 */
#include "controls/LabelGeometry.h"

#include <gtest/gtest.h>

TEST(LabelGeometry, SplitsCaptionAtCarriageReturns)
{
    EXPECT_EQ(SplitLabelCaption("Ab\r\nCd"), QStringList({"Ab", "Cd"}));
    EXPECT_EQ(SplitLabelCaption("Ab\nCd"), QStringList({"AbCd"}));
    // Line feeds are dropped and each carriage return ends a line: "Ab\rCd\r" gives "Ab", "Cd" and
    // a final empty line.
    EXPECT_EQ(SplitLabelCaption("Ab\n\rCd\r"), QStringList({"Ab", "Cd", ""}));
    // An empty caption still yields one empty line.
    EXPECT_EQ(SplitLabelCaption(""), QStringList({""}));
}

TEST(LabelGeometry, LinePositions)
{
    struct Case
    {
        const char* name;
        QSize size;
        QList<int> widths;
        int lineHeight;
        LabelAlignment alignment;
        QList<QPoint> expected;
    };
    // The expected values fit x = (W - H - w - 2) / 2 for centring, with H the label height, and y
    // starting at (H - lines * lineHeight) / 2. For two lines in 84 x 40: (84 - 40 - 30 - 2) / 2 =
    // 6 and (40 - 26) / 2 = 7; for the wide line, -15 / 2 = -7. Results can be negative.
    const Case cases[] = {
        {"centre", {84, 17}, {40}, 13, LabelAlignment::Center, {{12, 2}}},
        {"right", {84, 17}, {40}, 13, LabelAlignment::Right, {{25, 2}}},
        {"left", {84, 17}, {40}, 13, LabelAlignment::Left, {{0, 2}}},
        {"two lines centred as a block", {84, 40}, {30, 10}, 13, LabelAlignment::Center,
            {{6, 7}, {16, 20}}},
        {"line wider than the shape", {84, 17}, {80}, 13, LabelAlignment::Center, {{-7, 2}}},
        {"block taller than the label", {84, 17}, {1, 1}, 13, LabelAlignment::Left,
            {{0, -4}, {0, 9}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelLinePositions(c.size, c.widths, c.lineHeight, c.alignment), c.expected)
            << c.name;
}

TEST(LabelGeometry, ClipAndAutoWidth)
{
    // From (1, 1) up to, not including, (66, 16).
    EXPECT_EQ(LabelTextClip(QSize(84, 17)), QRect(1, 1, 65, 15));
    // 50 + 2 * 17 = 84: the text width plus twice the height.
    EXPECT_EQ(LabelAutoWidth(50, 17), 84);
    // Row 0 is 84 - 17 = 67 wide and each row below is one pixel wider, so row 16 is 83.
    EXPECT_EQ(LabelShapeRowWidth(QSize(84, 17), 0), 67);
    EXPECT_EQ(LabelShapeRowWidth(QSize(84, 17), 16), 83);
    EXPECT_EQ(LabelShapeRowWidth(QSize(10, 17), 3), 0) << "narrower than high";
    EXPECT_EQ(LabelAutoWidth(0, 16), 32);
}
