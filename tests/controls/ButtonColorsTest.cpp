#include "controls/ButtonColors.h"

#include <gtest/gtest.h>

TEST(ButtonColors, ChannelsWrapInEightBits)
{
    struct Case
    {
        QColor in;
        // Each channel is shifted by delta modulo 256: 240 + 25 = 265 gives 9, and 10 - 25 = -15
        // gives 241. The down face of 239 grey is 239 + 25 wrapped, 8.
        int delta;
        QColor out;
    };
    const Case cases[] = {
        {QColor(100, 150, 200), 25, QColor(125, 175, 225)},
        {QColor(240, 231, 230), 25, QColor(9, 0, 255)},
        {QColor(10, 25, 30), -25, QColor(241, 0, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftChannelsWrapped(c.in, c.delta), c.out) << c.in.name().toStdString();
    EXPECT_EQ(DownFaceColor(QColor(239, 239, 239)), QColor(8, 8, 8));
}
