/*
 * Drives the hover fade of a button and the blending of its two pictures without a window or a
 * real timer: the tests call tick() themselves. Entering or leaving starts the fade, and each tick
 * first takes the current alpha as the one to draw and then moves alpha by 10, stopping at 0 or
 * 255. A blendAlpha read after a tick is therefore one step behind alpha. Pressing, disabling or
 * leaving ani off bypasses the fade and selects a picture at once.
 */
#include "app/widgets/KvoButtonLogic.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

using namespace lumigraf;
using Picture = KvoButtonLogic::Picture;

namespace {

KvoButtonLogic animated() {
    KvoButtonLogic logic;
    logic.setAni(true);
    return logic;
}

// Ticks until the fade stops; the number of ticks it took.
int runFade(KvoButtonLogic& logic, int limit = 100) {
    int ticks = 0;
    // The limit keeps a fade that never stops from hanging the test run; the count then comes out
    // wrong and the comparison fails.
    while (logic.timerRunning() && ticks < limit) {
        logic.tick();
        ++ticks;
    }
    return ticks;
}

TEST(KvoButtonFade, FullFadeInAndOutTake26TicksEach) {
    KvoButtonLogic logic = animated();
    logic.enter();
    ASSERT_TRUE(logic.timerRunning());
    logic.tick();
    EXPECT_EQ(logic.picture(), Picture::Blend);
    EXPECT_EQ(logic.blendAlpha(), 0);
    // The 1 added is the tick made by hand above. Fading in draws 0, 10, ..., 250, which is 26
    // values, and the last tick stops alpha at 255 where a full step would give 260. Fading out
    // draws 255, 245, ..., 5, again 26.
    EXPECT_EQ(runFade(logic) + 1, 26);
    EXPECT_EQ(logic.picture(), Picture::Hover);
    EXPECT_EQ(logic.alpha(), 255);
    EXPECT_FALSE(logic.fadingIn());

    logic.leave();
    logic.tick();
    EXPECT_EQ(logic.blendAlpha(), 255);
    EXPECT_EQ(runFade(logic) + 1, 26);
    EXPECT_EQ(logic.picture(), Picture::Normal);
    EXPECT_EQ(logic.alpha(), 0);
}

TEST(KvoButtonFade, LeavingHalfWayReversesFromTheAlphaReached) {
    KvoButtonLogic logic = animated();
    logic.enter();
    for (int i = 0; i < 13; ++i) {
        logic.tick();
    }
    EXPECT_EQ(logic.alpha(), 130);
    EXPECT_EQ(logic.blendAlpha(), 120);

    logic.leave();
    EXPECT_TRUE(logic.fadingOut());
    EXPECT_FALSE(logic.fadingIn());
    logic.tick();
    EXPECT_EQ(logic.blendAlpha(), 130) << "no jump back to full hover";
    // 130, 120, ..., 0 drawn: 14 ticks in all, the last one ending the fade.
    EXPECT_EQ(runFade(logic) + 1, 14);
    EXPECT_EQ(logic.picture(), Picture::Normal);
}

TEST(KvoButtonFade, PressStopsTheFadeAndReleaseShowsHover) {
    KvoButtonLogic logic = animated();
    logic.enter();
    logic.tick();
    logic.press();
    EXPECT_FALSE(logic.timerRunning());
    EXPECT_EQ(logic.picture(), Picture::Pressed);
    EXPECT_EQ(logic.alpha(), 255);
    logic.release();
    EXPECT_EQ(logic.picture(), Picture::Hover);
    // Leaving now fades out from full hover.
    logic.leave();
    logic.tick();
    EXPECT_EQ(logic.blendAlpha(), 255);
}

TEST(KvoButtonFade, WithoutAniHoverSwitchesAtOnce) {
    KvoButtonLogic logic;
    logic.enter();
    EXPECT_FALSE(logic.timerRunning());
    EXPECT_EQ(logic.picture(), Picture::Hover);
    logic.leave();
    EXPECT_EQ(logic.picture(), Picture::Normal);
}

TEST(KvoButtonFade, DisabledShowsItsOwnPictureAndIgnoresHover) {
    KvoButtonLogic logic = animated();
    logic.setEnabled(false);
    EXPECT_EQ(logic.picture(), Picture::Disabled);
    logic.enter();
    logic.press();
    EXPECT_FALSE(logic.timerRunning());
    EXPECT_EQ(logic.picture(), Picture::Disabled);
}

TEST(KvoButtonBlend, EachChannelMovesByTheFlooredTableStep) {
    QImage normal(3, 1, QImage::Format_RGB888);
    QImage hover(3, 1, QImage::Format_RGB888);
    // The three pixels cover the full range in both directions, equal colours, which must stay as
    // they are, and differences of a single step.
    normal.setPixelColor(0, 0, QColor(0, 100, 255));
    hover.setPixelColor(0, 0, QColor(255, 99, 0));
    normal.setPixelColor(1, 0, QColor(10, 20, 30));
    hover.setPixelColor(1, 0, QColor(10, 20, 30));
    normal.setPixelColor(2, 0, QColor(200, 0, 1));
    hover.setPixelColor(2, 0, QColor(0, 255, 0));
    for (const int alpha : {0, 1, 10, 128, 250, 255}) {
        const QImage out = blendPictures(normal, hover, alpha);
        for (int x = 0; x < 3; ++x) {
            const QColor n = normal.pixelColor(x, 0);
            const QColor h = hover.pixelColor(x, 0);
            const QColor o = out.pixelColor(x, 0);
            const auto expected = [&](int from, int to) {
                // The step is rounded down, not towards zero, which matters when a channel falls:
                // from 100 to 99 at alpha 1 the step is -1 / 256, floored to -1, so the result is
                // already 99. Rising from 0 to 255 at alpha 255 gives 254, so a blend need not
                // reach the hover colour.
                return from + static_cast<int>(std::floor(alpha * (to - from) / 256.0));
            };
            EXPECT_EQ(o.red(), expected(n.red(), h.red())) << alpha << " x" << x;
            EXPECT_EQ(o.green(), expected(n.green(), h.green())) << alpha << " x" << x;
            EXPECT_EQ(o.blue(), expected(n.blue(), h.blue())) << alpha << " x" << x;
        }
    }
}

} // namespace
