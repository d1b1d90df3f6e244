#include "documents/DragScrollMath.h"

#include <gtest/gtest.h>

using namespace DragScrollMath;

TEST(DragScrollMath, ThumbFollowsTheScrollPosition)
{
    // 20 of 100 lines visible in a 400-pixel control: a 20% thumb, half of it 40.
    EXPECT_EQ(ThumbHalfHeight(20, 100, 400), 40);
    // Fewer lines than fit: the thumb covers everything.
    EXPECT_EQ(ThumbHalfHeight(20, 5, 400), 200);
    EXPECT_EQ(ThumbHalfHeight(0, 0, 400), 0);

    EXPECT_EQ(ThumbPointerY(0, 100, 400, 40), 41);
    EXPECT_EQ(ThumbPointerY(50, 100, 400, 40), 241);
    EXPECT_EQ(ThumbPointerY(3, 0, 400, 40), 1241) << "no lines counts as one";

    EXPECT_EQ(LineForPointer(41, 40, 100, 400), 0);
    EXPECT_EQ(LineForPointer(240, 40, 100, 400), 50);
    EXPECT_EQ(LineForPointer(10, 40, 100, 400), 0) << "above the thumb's centre is the top";
    EXPECT_EQ(LineForPointer(100, 40, 100, 0), 0) << "a control without height";
}
