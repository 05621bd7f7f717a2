/*
 * Steps the splash window's fade by hand, calling its two timer ticks directly so that no real
 * time passes. A step tick changes the alpha; a hold tick ends a pause. Left alone, the splash
 * fades in, holds twice, fades out and closes, and the click tests show how a press or release
 * shortens that path, depending on the phase it falls in.
 */
#include "app/SplashFade.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lumigraf;

namespace {

// Window alphas shown by step ticks until the step timer stops or the splash closes.
std::vector<int> stepsUntilPause(SplashFade& fade) {
    std::vector<int> shown;
    // The limit of 100 ends the loop if the step timer never stops, so a mistake shows up as a
    // wrong list rather than a hang.
    while (fade.stepTimerRunning() && shown.size() < 100) {
        fade.stepTick();
        shown.push_back(fade.windowAlpha());
    }
    return shown;
}

std::vector<int> range(int from, int to, int step) {
    std::vector<int> values;
    // The sign of the step picks the direction, and the end value is included: 245 down to 5 by 10
    // gives 25 values.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) {
        values.push_back(v);
    }
    return values;
}

TEST(SplashFade, LeftAloneFadesInOver18StepsHoldsTwiceAndFadesOut) {
    SplashFade fade;
    fade.show();
    std::vector<int> fadeIn = stepsUntilPause(fade);
    // 18 steps show 0, 15, ..., 255; the 19th finds 270, clamps and starts the hold.
    ASSERT_EQ(fadeIn.size(), 19u);
    EXPECT_EQ(std::vector<int>(fadeIn.begin(), fadeIn.begin() + 18), range(0, 255, 15));
    EXPECT_EQ(fadeIn.back(), 255);
    EXPECT_TRUE(fade.holdTimerRunning());
    // The counter stays at 270 while the window shows 255; that excess is what leads to the second
    // hold.
    EXPECT_EQ(fade.SplashAlpha, 270);

    fade.holdTick();
    EXPECT_EQ(fade.SplashFadingOut, 1);
    EXPECT_EQ(stepsUntilPause(fade), std::vector<int>{255}) << "second hold";
    EXPECT_TRUE(fade.holdTimerRunning());
    EXPECT_FALSE(fade.closed());

    fade.holdTick();
    // The tick that shows 5 also closes the splash, so no 0 is seen.
    EXPECT_EQ(stepsUntilPause(fade), range(245, 5, -10));
    EXPECT_TRUE(fade.closed());
    EXPECT_FALSE(fade.holdTimerRunning());
}

TEST(SplashFade, ClickDuringFadeInJumpsToFullAndHoldsOnce) {
    SplashFade fade;
    fade.show();
    for (int i = 0; i < 5; ++i) {
        fade.stepTick();
    }
    fade.press();
    fade.release();
    EXPECT_EQ(fade.windowAlpha(), 255);
    EXPECT_FALSE(fade.stepTimerRunning());
    EXPECT_TRUE(fade.holdTimerRunning());

    fade.holdTick();
    // The click leaves no excess in the counter, so the fade-out follows the single hold at once
    // and starts with 255 itself, giving 26 values.
    std::vector<int> expected = range(255, 5, -10);
    EXPECT_EQ(stepsUntilPause(fade), expected);
    EXPECT_TRUE(fade.closed());
}

TEST(SplashFade, ClickDuringTheFirstHoldStillHoldsOnceMore) {
    SplashFade fade;
    fade.show();
    stepsUntilPause(fade);
    ASSERT_TRUE(fade.holdTimerRunning());
    fade.press();
    fade.release();
    EXPECT_TRUE(fade.stepTimerRunning());
    EXPECT_EQ(fade.SplashFadingOut, 1);
    // The hold began with the counter above 255: one more step, one more hold.
    EXPECT_EQ(stepsUntilPause(fade), std::vector<int>{255});
    EXPECT_TRUE(fade.holdTimerRunning());
}

TEST(SplashFade, ClickDuringTheSecondHoldFadesOutAtOnce) {
    SplashFade fade;
    fade.show();
    stepsUntilPause(fade);
    fade.holdTick();
    stepsUntilPause(fade);
    ASSERT_TRUE(fade.holdTimerRunning());
    // The press alone is enough to start the fade-out; no release is sent.
    fade.press();
    EXPECT_EQ(stepsUntilPause(fade), range(245, 5, -10));
    EXPECT_TRUE(fade.closed());
}

TEST(SplashFade, ClicksDuringTheFadeOutChangeNothing) {
    SplashFade fade;
    fade.show();
    stepsUntilPause(fade);
    fade.holdTick();
    stepsUntilPause(fade);
    fade.holdTick();
    fade.stepTick();
    fade.stepTick();
    // The value is taken in the middle of the fade-out, so any jump caused by the click would
    // show.
    const int alpha = fade.SplashAlpha;
    fade.press();
    fade.release();
    EXPECT_EQ(fade.SplashAlpha, alpha);
    EXPECT_TRUE(fade.stepTimerRunning());
    EXPECT_FALSE(fade.holdTimerRunning());
}

TEST(SplashFade, AReleaseWhosePressWasNotSeenCountsAsAClick) {
    SplashFade fade;
    fade.show();
    fade.stepTick();
    fade.release();
    EXPECT_EQ(fade.windowAlpha(), 255);
    EXPECT_TRUE(fade.holdTimerRunning());
}

} // namespace
