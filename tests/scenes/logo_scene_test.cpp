// The letter logo's fly-in step by step, and its window headless: the buttons, the
// background choice, the restart, and the timer of a closed window.
#include <gtest/gtest.h>

#include <memory>

#include "desktop/scenes/AMPirowlogo.h"
#include "desktop/scenes/AMPirowlogoGLView.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/scenes/logo_fixture.h"

TEST_F(LogoTest, FlyInHoldsTheCapThenLandsExactlyOnStep237) {
    ASSERT_EQ(progressa, 1.0f) << "the first window flies in without a button";
    ASSERT_EQ(speeda, 0.0f);
    int step = 0;
    for (; step < 62; ++step) {
        Animatea();
        ASSERT_EQ(speeda, 0.01f) << step + 1;
    }
    EXPECT_NEAR(progressa, 0.38f, 1e-6);
    Animatea();
    ++step;
    EXPECT_LT(speeda, 0.01f) << "below the cap the speed follows the progress";
    for (; step < 236; ++step) {
        Animatea();
        ASSERT_GT(progressa, 0.0f) << step + 1;
        ASSERT_GE(speeda, 0.0003f);
        ASSERT_LE(speeda, 0.0257f * progressa + 0.0003f) << step + 1;
    }
    EXPECT_EQ(speeda, 0.0003f) << "the floor at the end";
    Animatea();
    EXPECT_EQ(progressa, 0.0f) << "step 237";
    EXPECT_EQ(speeda, 0.0f);
    for (int i = 0; i < 10; ++i) Animatea();
    EXPECT_EQ(progressa, 0.0f);
    EXPECT_EQ(speeda, 0.0f);
}

TEST_F(LogoTest, RestartFliesInAgainWithTheSpeedItHad) {
    for (int i = 0; i < 100; ++i) Animatea();
    const float speed = speeda;
    std::srand(3);
    restretOpen();
    EXPECT_EQ(progressa, 1.0f);
    EXPECT_EQ(speeda, speed);
    // A new scatter was drawn.
    const float scatter = TRANS[0][0];
    restretOpen();
    bool changed = scatter != TRANS[0][0];
    for (int i = 0; i < 5 && !changed; ++i) {
        restretOpen();
        changed = scatter != TRANS[0][0];
    }
    EXPECT_TRUE(changed);
}

TEST_F(LogoTest, EveryLoadMakesANewWindowThatTheTimerRedraws) {
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    ASSERT_EQ(openLetterLogoWindowCount(), 2u);
    AMPirowlogoAppController* a = openLetterLogoWindow(0);
    AMPirowlogoAppController* b = openLetterLogoWindow(1);
    EXPECT_NE(a->_glView, b->_glView);
    EXPECT_TRUE(a->Window->isVisible());
    EXPECT_EQ(a->Window->title(), "Letter Logo");
    EXPECT_TRUE(b->Window->isKeyWindow());
    a->_glView->setNeedsDisplay(false);
    platform::RunLoop::main().advance(0.011);
    EXPECT_TRUE(a->_glView->needsDisplay());
    EXPECT_DOUBLE_EQ(a->timer->interval(), 0.01);
    EXPECT_TRUE(a->timer->repeats());
    // The view takes the pointer and keys without touching the scene.
    EXPECT_TRUE(a->_glView->acceptsFirstResponder());
}

TEST_F(LogoTest, ButtonsChooseTheBackgroundAndTagOneRestarts) {
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    AMPirowlogoAppController* c = openLetterLogoWindow(0);
    platform::View& content = c->Window->contentView();
    struct Case {
        const char* button;
        int row;
        bool restarts;
    };
    const Case cases[] = {{"Green", 2, false}, {"Blue", 3, false}, {"Black", 0, false}, {"Red", 1, true}};
    for (const Case& k : cases) {
        progressa = 0.25f;
        speeda = 0.002f;
        auto* b = content.find<platform::Button>(k.button);
        ASSERT_NE(b, nullptr) << k.button;
        EXPECT_EQ(b->tag(), k.row);
        platform::LogCapture log;
        b->performClick();
        EXPECT_NE(log.text().find("Button " + std::to_string(k.row) + "!"), std::string::npos) << log.text();
        EXPECT_EQ(clear_rgbaLogo, rgba_colorsLogo[k.row]) << k.button;
        EXPECT_EQ(progressa, k.restarts ? 1.0f : 0.25f) << k.button;
        EXPECT_EQ(speeda, 0.002f) << k.button;
        EXPECT_EQ(openLetterLogoWindowCount(), 1u) << k.button << " is a choice in this window, not a new one";
    }
    for (const auto& row : rgba_colorsLogo) EXPECT_EQ(row[3], 0.0f) << "every background has alpha 0";
    // A tag the colour table has no row for keeps the background.
    platform::Button seven({}, "Seven");
    seven.setTag(7);
    platform::Button minus({}, "Minus");
    minus.setTag(-1);
    platform::LogCapture log;
    c->button(&seven);
    c->button(&minus);
    EXPECT_EQ(clear_rgbaLogo, rgba_colorsLogo[1]);
    EXPECT_NE(log.text().find("Button 7!"), std::string::npos);
}

TEST_F(LogoTest, AClosedWindowsTimerStopsBeforeItsViewGoes) {
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    AMPirowlogoAppController* c = openLetterLogoWindow(0);
    const std::shared_ptr<platform::Timer> timer = c->timer;
    const size_t timers = platform::RunLoop::main().timerCount();
    c->Window->close();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(openLetterLogoWindowCount(), 0u);
    // The controller, window and view go at the next turn; later ticks reach none of them
    // (a tick on a destroyed view is a use after free under the sanitizer).
    platform::RunLoop::main().advance(0.5);
    EXPECT_LT(platform::RunLoop::main().timerCount(), timers);
}
