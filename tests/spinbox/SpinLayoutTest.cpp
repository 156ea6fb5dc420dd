/*
 * Pins down the arithmetic that places the frame, the text and the arrows of a spin box, in twips.
 * Box builds an input without borders, LayOut turns it into a Placement, and the tests compare its
 * rectangles with worked numbers. A placement may also lack a text rectangle or ask for a larger
 * control. The last test covers the step from twips to pixels.
 */
#include "spinbox/SpinLayout.h"
#include "core/Twips.h"

#include <gtest/gtest.h>

using namespace SpinLayout;

namespace {

// Control and inner area are equal here, so nothing is taken off for a border; tests that need one
// change the result afterwards.
Input Box(ArrowSide side, int width, int height, int arrowWidth) {
    Input in;
    in.side = side;
    in.control = {width, height};
    in.controlInner = {width, height};
    in.frame = {0, 0};
    in.arrowWidth = arrowWidth;
    return in;
}

} // namespace

TEST(SpinLayout, ArrowsRightOfTheTextUseTheirOldWidthForTheText) {
    const Placement first = LayOut(Box(ArrowSide::Right, 1500, 300, FirstArrowWidth));
    EXPECT_EQ(first.frame, (TwipRect{0, 0, 1500, 300}));
    // The text width is the inner width less the arrow width passed in, plus 40. The arrows start
    // 35 before that width, 1300 - 35 = 1265, and are 260 wide whatever width was passed in.
    EXPECT_EQ(first.text, (TwipRect{-10, -10, 1300, 325}));
    EXPECT_EQ(first.arrows, (TwipRect{1265, -10, 260, 330}));
    EXPECT_FALSE(first.enlargeTo);

    const Placement later = LayOut(Box(ArrowSide::Right, 1500, 300, ArrowWidth));
    EXPECT_EQ(later.text, (TwipRect{-10, -10, 1280, 325}));
    EXPECT_EQ(later.arrows, (TwipRect{1245, -10, 260, 330}));
}

TEST(SpinLayout, ArrowsLeftOfTheText) {
    const Placement first = LayOut(Box(ArrowSide::Left, 1500, 300, FirstArrowWidth));
    EXPECT_EQ(first.text, (TwipRect{210, -10, 1300, 325}));
    EXPECT_EQ(first.arrows, (TwipRect{-5, -10, 260, 330}));
    const Placement later = LayOut(Box(ArrowSide::Left, 1500, 300, ArrowWidth));
    EXPECT_EQ(later.text, (TwipRect{230, -10, 1280, 325}));
}

TEST(SpinLayout, PartsFollowTheInnerAreasOfControlAndFrame) {
    Input in = Box(ArrowSide::Right, 1530, 330, ArrowWidth);
    in.controlInner = {1500, 300}; // a border of 15 twips
    in.frameBorder = 30;
    const Placement p = LayOut(in);
    EXPECT_EQ(p.frame, (TwipRect{0, 0, 1500, 300}));
    // A frame border of 30 on both sides leaves 1500 - 60 = 1440 by 300 - 60 = 240. The text is
    // then 1440 - 260 + 40 = 1220 wide, and the arrows start at 1220 - 35 = 1185.
    EXPECT_EQ(p.text, (TwipRect{-10, -10, 1500 - 60 - 260 + 40, 240 + 25}));
    EXPECT_EQ(p.arrows, (TwipRect{1220 - 35, -10, 260, 240 + 30}));
}

// Width and height are raised separately, so a control that is only too low keeps its width.
// Exactly 495 by 285 is large enough and asks for nothing.
TEST(SpinLayout, TooSmallControlsGrowToTheMinimum) {
    const struct {
        int width, height;
        std::optional<TwipSize> enlargeTo;
    } cases[] = {
        {300, 200, TwipSize{495, 285}},
        {600, 200, TwipSize{600, 285}},
        {300, 400, TwipSize{495, 400}},
        {495, 285, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayOut(Box(ArrowSide::Right, c.width, c.height, ArrowWidth)).enlargeTo, c.enlargeTo)
            << c.width << "x" << c.height;
}

TEST(SpinLayout, APartThatWouldGetANegativeSizeKeepsItsPlace) {
    Input in = Box(ArrowSide::Right, 150, 300, ArrowWidth);
    // The text keeps this width because the computed one is negative, and the arrows are placed
    // from it.
    in.textWidth = 400;
    const Placement p = LayOut(in);
    EXPECT_FALSE(p.text);                                     // 150 - 260 + 40 < 0
    EXPECT_EQ(p.arrows, (TwipRect{400 - 35, -10, 260, 330})); // beside the text as it is
    EXPECT_EQ(p.enlargeTo, (TwipSize{495, 300}));
}

TEST(SpinLayout, TwipsBecomeTheNearestPixel) {
    EXPECT_EQ(TwipsToPixels(285), 19);
    EXPECT_EQ(TwipsToPixels(495), 33);
    EXPECT_EQ(TwipsToPixels(260), 17);
    EXPECT_EQ(TwipsToPixels(240), 16);
    EXPECT_EQ(TwipsToPixels(-10), -1);
    EXPECT_EQ(TwipsToPixels(-5), 0);
}
