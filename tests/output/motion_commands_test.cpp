// The motions on port 2: their commands, waits, state and floor patterns, and how
// presses from the main thread and the rule thread take turns.
#include <future>

#include "tests/output/motion_fixture.h"

using Commands = MotionTest;

TEST_F(Commands, FrontWhileBackSwitchesBackOffFirst) {
    BackState = 1;
    StopSate = 1;
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setFrontButton(1); }), "pi3\rcolor\r");
    EXPECT_EQ(waits, (std::vector<int>{50, 100, 50}));
    EXPECT_EQ(patterns, (std::vector<int>{1, 9}));
    EXPECT_EQ(BackState, 0);
    EXPECT_EQ(FrontState, 1);
    EXPECT_EQ(StopSate, 0);
    EXPECT_EQ(moveModeSelect, 2);
    EXPECT_EQ(ButtonON, 10);
    EXPECT_EQ(pauses.size(), 2u) << "the send pause after each text";
}

TEST_F(Commands, SwitchOffsShowAMotionStillOn) {
    struct Case {
        Controller::MotionButton button;
        int front, back, left, right, fly;  // states before the off press
        const char* text;
        int pattern, mode;
    };
    const Case cases[] = {
        {Controller::kLeft, 0, 0, 1, 0, 0, "pi2\r", 1, 5},
        {Controller::kLeft, 1, 0, 1, 0, 0, "pi2\r", 9, 2},
        {Controller::kRight, 0, 1, 0, 1, 0, "pi1\r", 6, 4},
        {Controller::kFront, 1, 0, 0, 0, 1, "color\r", 2, 0},
        {Controller::kFront, 1, 0, 0, 1, 0, "color\r", 7, 3},
        {Controller::kBack, 0, 1, 1, 0, 0, "pi3\r", 1, 5},
        {Controller::kFrontT, 1, 0, 1, 0, 0, "ALB\r", 10, 1},
        {Controller::kRightT, 0, 0, 0, 1, 0, "ALD\r", 1, 5},
    };
    for (const Case& c : cases) {
        FrontState = c.front, BackState = c.back, LeftState = c.left, RightState = c.right, FlyState = c.fly;
        patterns.clear();
        EXPECT_EQ(pressOffMain([&](Controller& ctl) { ctl.pressMotion(c.button, 0); }), c.text) << c.button;
        EXPECT_EQ(patterns.front(), c.pattern) << c.button;
        EXPECT_EQ(moveModeSelect, c.mode) << c.button;
    }
}

TEST_F(Commands, FlyTogglesAndStopKeepsIt) {
    EXPECT_EQ(pressOffMain([](Controller& c) {
                  c.setFlyButton(1);
                  c.setFlyTButton(0);
              }),
              "AHF50000\rAHF50000\r");
    EXPECT_EQ(FlyState, 0);
    EXPECT_EQ(patterns, (std::vector<int>{2, 1}));

    FlyState = 1;
    FrontState = 1;
    waits.clear();
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setStopButton(0); }), "off\r");
    EXPECT_TRUE(waits.empty()) << "Stop does not wait";
    EXPECT_EQ(FlyState, 1);
    EXPECT_EQ(FrontState, 0);
    EXPECT_EQ(StopSate, 1);
    EXPECT_EQ(moveModeSelect, 5);
}

TEST_F(Commands, ResetSendsTheFourOffsThenFly) {
    LeftState = 1;
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setResetTButton(1); }), "ALB\rALC\rALD\rALE\rAHF50000\r");
    EXPECT_EQ(waits, (std::vector<int>{50, 100, 100, 100, 100, 50}));
    EXPECT_EQ(LeftState, 0);
    EXPECT_EQ(StopSate, 1);
    EXPECT_EQ(patterns, std::vector<int>{1});
}

TEST_F(Commands, TSetUsesItsOwnVocabulary) {
    EXPECT_EQ(pressOffMain([](Controller& c) {
                  c.setLeftTButton(1);
                  c.setRightTButton(1);
                  c.setBackTButton(1);
              }),
              "AHC\rALC\rAHD\rAHE\r");
    EXPECT_EQ(moveModeSelect, 4);
}

TEST_F(Commands, LineEndsFollowTheReturnAndNewLineSwitches) {
    struct Case {
        int cr, lf;
        const char* text;
    };
    for (const Case& c :
         {Case{1, 0, "pi1\r"}, Case{0, 1, "pi1\n"}, Case{1, 1, "pi1\r\n"}, Case{0, 0, "pi1"}}) {
        setReturnCharPXZ = c.cr;
        setNewLineCharPXZ = c.lf;
        EXPECT_EQ(pressOffMain([](Controller& ctl) { ctl.setRightButton(0); }), c.text);
    }
}

TEST_F(Commands, MainThreadPressesRunOnAWorkerAndShowTheirButtonsOff) {
    Controller panel;
    platform::Button fly, right;
    fly.setState(1);
    right.setState(1);
    panel.motionButtons[Controller::kFly] = &fly;
    panel.motionButtons[Controller::kRight] = &right;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    setMotionWait([released](int) { released.wait(); });
    RightState = 1;
    panel.setLeftButton(1);  // waits for the release: it must not hold the main thread
    release.set_value();
    Controller::waitForPresses();
    EXPECT_EQ(written(1), "pi1\rpi2\r");
    panel.setStopButton(1);
    Controller::waitForPresses();
    EXPECT_EQ(fly.state(), 1) << "shown on the main thread";
    for (int i = 0; i < 10; ++i) platform::RunLoop::main().runOnce();
    EXPECT_EQ(fly.state(), 0);
    EXPECT_EQ(right.state(), 0);
}

TEST_F(Commands, PressesFromTwoThreadsTakeTurns) {
    Controller& c = Controller::sharedVUdedadazeveAppController();
    setMotionWait([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    std::thread rule([&] { c.setResetTButton(1); });
    c.setFlyButton(1);
    rule.join();
    Controller::waitForPresses();
    const std::string out = written(1);
    const std::string reset = "ALB\rALC\rALD\rALE\rAHF50000\r", fly = "AHF50000\r";
    EXPECT_TRUE(out == reset + fly || out == fly + reset) << out;
}

TEST_F(Commands, StoppedPressWorkerDropsWaitingPressesAndStartsAgain) {
    Controller& c = Controller::sharedVUdedadazeveAppController();
    c.setFlyButton(1);
    Controller::waitForPresses();
    Controller::stopPresses();
    EXPECT_EQ(written(1), "AHF50000\r");
    c.setFlyButton(1);  // a later press starts the worker again
    Controller::waitForPresses();
    EXPECT_EQ(written(1), "AHF50000\r");
    EXPECT_EQ(FlyState, 0);
}
