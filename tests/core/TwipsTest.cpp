// Twips to pixels and back at 15 twips a pixel.
#include "core/Twips.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(Twips, ToTheNearestPixelOnBothSidesOfZero) {
    for (int twips = -3000; twips <= 3000; ++twips)
        ASSERT_EQ(TwipsToPixels(twips), std::lround(twips / 15.0)) << twips;
    // The design sizes of the debug, help and settings windows.
    static_assert(TwipsToPixels(13155) == 877 && TwipsToPixels(5400) == 360 && TwipsToPixels(4680) == 312);
}

TEST(Twips, NoOverflowAtTheEndsOfTheRange) {
    EXPECT_EQ(TwipsToPixels(INT_MAX), std::lround(INT_MAX / 15.0));
    EXPECT_EQ(TwipsToPixels(INT_MIN), std::lround(INT_MIN / 15.0));
}

TEST(Twips, TruncatedDropsTheRestAndPixelsGoBackExactly) {
    struct Case {
        int twips, truncated;
    } cases[] = {{100, 6}, {114, 7}, {2300, 153}, {1635, 109}, {14, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TwipsToPixelsTruncated(c.twips), c.truncated) << c.twips;
    for (int pixels : {0, 1, 312, -4})
        EXPECT_EQ(TwipsToPixels(PixelsToTwips(pixels)), pixels);
}
