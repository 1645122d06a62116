// The six touch screens on the virtual clock with a capturing link: what touching, dragging
// and releasing their pieces sends, the dead band and limits, taps, the notifications from
// the tilt and the desktop, screen 1's tilt emphasis, the transport bar, the control
// screen's commands and sliders, the views they build, and pictures of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/screens/TouchScreen.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
using touch::Coord;

namespace {

// A record as the desktop reads it.
struct Sent {
    int mode, index, value;
    bool press;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << "(" << s.mode << ", " << s.index << ", " << s.value << (s.press ? ", press)" : ", release)");
}

std::shared_ptr<TouchScreenViewController> makeScreen(int number) {
    switch (number) {
        case 1: return std::make_shared<PulviTouch1ViewController>();
        case 2: return std::make_shared<PulviTouch2ViewController>();
        case 3: return std::make_shared<PulviTouch3ViewController>();
        case 4: return std::make_shared<PulviTouch4ViewController>();
        case 8: return std::make_shared<PulviTouch8ViewController>();
        default: return std::make_shared<PulviTouch10ViewController>();
    }
}

phone::Touch at(phone::Point p, int taps = 1) {
    phone::Touch t;
    t.location = p;
    t.tapCount = taps;
    return t;
}

}  // namespace

class TouchScreensTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        AppDelegate::sharedAppDelegate().setLinkOutput(&out_);
        sound1ON = 1;
        animationSpeed = 2;
        WifiONX = WifiONX2 = WifiONX3 = WifiONX4 = 0;
    }
    void TearDown() override {
        screen_.reset();
        nav_.reset();
        window_.reset();
        AppDelegate::sharedAppDelegate().setLinkOutput(nullptr);
        WifiONX = WifiONX2 = WifiONX3 = WifiONX4 = 0;
        PhoneTest::TearDown();
    }
    // The screen pushed on a navigation controller in a window, as the menu shows it.
    TouchScreenViewController& show(int number) {
        // The screen before goes (and stops listening) first.
        if (window_) window_->removeFromSuperview();
        window_.reset();
        nav_.reset();
        screen_ = makeScreen(number);
        auto root = std::make_shared<phone::ViewController>();
        root->setTitle("Pulvane");
        nav_ = std::make_shared<phone::NavigationController>(root);
        window_ = phone::make<phone::Window>(phone::Screen::main().bounds());
        window_->addSubview(nav_->viewShared());
        nav_->view()->setFrame(window_->bounds());
        window_->makeKeyAndVisible();
        nav_->pushViewController(screen_, false);
        return *screen_;
    }
    std::vector<Sent> sent() {
        std::vector<Sent> out;
        for (const auto& r : out_.records) out.push_back({(r[1] >> 4) - 1, r[1] & 15, r[2], r[3] == 255});
        out_.records.clear();
        return out;
    }
    void down(phone::Point p, int taps = 1) { screen_->touchesBegan({at(p, taps)}); }
    void move(phone::Point p) { screen_->touchesMoved({at(p)}); }
    void up(phone::Point p) { screen_->touchesEnded({at(p)}); }
    phone::Point centre(int k) const { return screen_->piece(k)->center(); }
    void post(const std::string& name) { platform::NotificationCenter::defaultCenter().post(name); }

    CapturingLinkOutput out_;
    std::shared_ptr<TouchScreenViewController> screen_;
    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

// ---- Touch, drag, release -----------------------------------------------------------------------

TEST_F(TouchScreensTest, EveryMemberSendsItsFirstTouchDragAndReleaseRecords) {
    struct Case {
        int screen, piece;
        phone::Point first, drag, release;
        std::vector<Sent> onTouch, onDrag, onRelease;
        int sound;
    };
    // Mode 6 (BSModeA 1, BSModeB 2) on every value; the control screen's commands carry 0.
    const Case cases[] = {
        {1, 1, {160, 195}, {170, 200}, {170, 200},
         {{6, 1, 130, true}, {6, 2, 125, true}}, {{6, 1, 125, true}, {6, 2, 135, true}},
         {{6, 1, 125, true}, {6, 2, 135, true}}, 1},
        {2, 2, {220, 180}, {230, 190}, {230, 190},
         {{6, 2, 145, true}, {6, 4, 220, true}}, {{6, 2, 135, true}, {6, 4, 230, true}},
         {{6, 2, 135, true}, {6, 4, 230, true}}, 2},
        {3, 2, {157.5, 175}, {160, 200}, {160, 200},
         {{6, 2, 150, true}}, {{6, 2, 125, true}}, {{6, 2, 125, true}, {6, 5, 0, false}}, 2},
        {4, 4, {267.5, 170}, {270, 200}, {270, 200},
         {{6, 4, 155, true}}, {{6, 4, 125, true}}, {{6, 4, 125, true}, {6, 8, 0, false}}, 4},
        {8, 3, {102.5, 120}, {130, 120}, {130, 115},
         {{6, 3, 67, true}}, {{6, 3, 95, true}}, {{6, 3, 0, false}}, 3},
        {10, 5, {222.5, 210}, {240, 220}, {222.5, 210}, {}, {}, {{0, 13, 4, true}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen));
        BSModeA = 1;
        BSModeB = 2;
        TouchScreenViewController& s = show(c.screen);
        sent();
        const touch::Piece* spec = nullptr;
        for (const auto& p : s.row().pieces)
            if (p.number == c.piece) spec = &p;
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(s.piece(c.piece)->center(), c.first);

        down(c.first);
        EXPECT_EQ(sent(), c.onTouch);
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->scale(), s.row().touchScale);
        EXPECT_EQ(s.soundsPlayed(), std::vector<int>{c.sound});
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->animationDuration(), 3.0 * spec->interaction);
        EXPECT_TRUE(s.piece(c.piece)->isAnimating());

        move(c.drag);
        EXPECT_EQ(sent(), c.onDrag);
        up(c.release);
        EXPECT_EQ(sent(), c.onRelease);
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->scale(), spec->scale);
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->animationDuration(), 2.0 * spec->interaction);
        if (c.screen == 10) {
            EXPECT_EQ(s.piece(c.piece)->center(), c.first);  // buttons stay put
        }
    }
}

TEST_F(TouchScreensTest, TheConversionsTakeTheWholePartInRangeTimesTheGain) {
    struct Case {
        float c, gain;
        int vertical, horizontal;
    };
    const Case cases[] = {{0, 1, 255, 0},      {0.9f, 1, 255, 0},    {-0.5f, 1, 255, 0},   {-40, 1, 255, 0},
                          {135.5f, 1, 120, 135}, {254.9f, 1, 1, 254}, {255, 1, 0, 255},     {1e12f, 1, 0, 255},
                          {255, 0.25f, 0, 63},   {0, 0.25f, 63, 0},   {135.5f, 0.25f, 30, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c) + " at gain " + std::to_string(c.gain));
        BSoutGain = c.gain;
        EXPECT_EQ(TouchScreenViewController::verticalValue(c.c), c.vertical);
        EXPECT_EQ(TouchScreenViewController::horizontalValue(c.c), c.horizontal);
    }
}

TEST_F(TouchScreensTest, ScreenThreeKeepsTheDeadBandAndTheVerticalRange) {
    TouchScreenViewController& s = show(3);
    const double x = 57.5;
    down({x, 175});
    move({x, 200});
    sent();
    // Within 5 points of the last value sent nothing goes; 5 or more sends and moves the mark.
    move({x, 203});
    EXPECT_TRUE(sent().empty());
    move({x, 205.5});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 120, true}}));
    EXPECT_FLOAT_EQ(s.lastSent(1, Coord::Y), 205.5f);
    BSoutGain = 0.25f;
    move({x, 210.5});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 28, true}}));
    move({x, 205.5});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 30, true}}));
    BSoutGain = 1;

    // Up to the top in 6-point steps; a finger above y 70 leaves the piece at 70, sending nothing.
    for (double y = 199.5; y >= 73.5; y -= 6) move({x, y});
    sent();
    move({x, 60});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(centre(1), (phone::Point{x, 70}));
    up({x, 70});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 255, true}}));

    // Down to the bottom: a finger at 325 still in the piece sends 0, the piece stops at 305,
    // and a release there sends 20.
    down({x, 70});
    sent();
    for (double y = 76; y <= 304; y += 6) move({x, y});
    sent();
    move({x, 325});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 0, true}}));
    EXPECT_EQ(centre(1), (phone::Point{x, 305}));
    up({x, 305});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 20, true}}));

    // A release with the finger past the piece sends nothing and leaves it grown.
    down({x, 305});
    sent();
    up({x, 420});
    EXPECT_TRUE(sent().empty());
    EXPECT_DOUBLE_EQ(s.piece(1)->scale(), 1.2);
}

TEST_F(TouchScreensTest, AFirstDragOnANewScreenSendsAtOnceAndTheFirstTouchKeepsTheMarks) {
    TouchScreenViewController& s = show(2);
    down({90, 180});
    EXPECT_FLOAT_EQ(s.lastSent(1, Coord::Y), 0);
    EXPECT_FLOAT_EQ(s.lastSent(1, Coord::X), 0);
    sent();
    move({91, 181});  // 5 or more away from 0 on both axes
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 144, true}, {0, 3, 91, true}}));
}

TEST_F(TouchScreensTest, TheGridSwitchSetsTheHorizontalLimitsOfEachPiece) {
    struct Case {
        int screen, piece;
        double dx;
        bool grid;
        double x;
    };
    const Case cases[] = {
        {2, 1, 40, true, 100},  {2, 1, 40, false, 130},   {2, 1, -40, true, 70},   {2, 2, 40, true, 260},
        {3, 1, 40, true, 70},   {3, 3, -40, true, 250},   {3, 3, -40, false, 217.5}, {3, 3, 40, false, 290},
        {4, 1, 30, true, 72.5}, {4, 1, -30, true, 70},    {4, 1, -30, false, 35},  {4, 3, 30, true, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + "/" + std::to_string(c.piece) + " dx " + std::to_string(c.dx) +
                     (c.grid ? " grid" : ""));
        horizontalgridON = c.grid ? 1 : 0;
        show(c.screen);
        const phone::Point p = centre(c.piece);
        down(p);
        move({p.x + c.dx, p.y});
        EXPECT_DOUBLE_EQ(centre(c.piece).x, c.x);
    }
}

TEST_F(TouchScreensTest, ScreenEightMovesAlongItsBands) {
    TouchScreenViewController& s = show(8);
    // A finger at x 300 sends 255 and the piece stops at 290; at 35 it sends 0.
    down(centre(1));
    for (double x = 110; x <= 290; x += 10) move({x, 30});
    sent();
    move({300, 30});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 255, true}}));
    EXPECT_EQ(centre(1), (phone::Point{290, 25}));
    for (double x = 280; x >= 40; x -= 10) move({x, 20});
    sent();
    move({35, 20});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 1, 0, true}}));
    up({35, 20});
    // Every piece keeps to its band of 10 points: 15..25, 60..70, ... 330..340.
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const phone::Point c = centre(k);
        const double low = 15 + 45.0 * (k - 1);
        down(c);
        move({c.x, c.y - 20});
        EXPECT_DOUBLE_EQ(centre(k).y, low);
        move({centre(k).x, centre(k).y + 25});
        EXPECT_DOUBLE_EQ(centre(k).y, low + 10);
        up(centre(k));
    }
    // A triple tap puts piece 1 at (100, 30), out of its band; the next drag puts it back.
    s.touchesBegan({at({5, 440}, 3)});
    EXPECT_EQ(centre(1), (phone::Point{100, 30}));
    down({100, 30});
    move({101, 31});
    EXPECT_EQ(centre(1), (phone::Point{101, 25}));
}

TEST_F(TouchScreensTest, ScreenOneMovesItsTwoPiecesAsOne) {
    TouchScreenViewController& s = show(1);
    EXPECT_DOUBLE_EQ(s.piece(1)->scale(), 0.9);
    EXPECT_DOUBLE_EQ(s.piece(2)->scale(), 0.1);
    down({160, 195});
    move({200, 230});
    EXPECT_EQ(centre(1), (phone::Point{200, 230}));
    EXPECT_EQ(centre(2), centre(1));
    // x left of 35 is limited; the finger above 70 leaves them at 70.
    move({170, 230});
    move({140, 230});
    move({110, 230});
    move({80, 230});
    move({50, 230});
    move({20, 230});
    EXPECT_EQ(centre(1), (phone::Point{35, 230}));
    EXPECT_EQ(centre(2), centre(1));
    up({35, 230});
    EXPECT_DOUBLE_EQ(s.piece(1)->scale(), 0.9);
    EXPECT_DOUBLE_EQ(s.piece(2)->scale(), 0.1);
    EXPECT_DOUBLE_EQ(s.piece(2)->animationDuration(), 1.0);
    // A triple tap puts both at (150, 200); a double tap never moves them apart.
    s.touchesBegan({at({300, 400}, 3)});
    EXPECT_EQ(centre(1), (phone::Point{150, 200}));
    EXPECT_EQ(centre(2), (phone::Point{150, 200}));
    s.touchesBegan({at({300, 400}, 2)});
    EXPECT_EQ(centre(2), centre(1));
}

// ---- Taps ---------------------------------------------------------------------------------------

TEST_F(TouchScreensTest, ADoubleTapMovesStackedPiecesApartAndATripleTapResetsThem) {
    struct Case {
        int screen;
        std::vector<phone::Point> apart;  // pieces 1.. after the double tap, all stacked at (150, 225)
    };
    const Case cases[] = {
        {2, {{150, 225}, {105, 180}}},
        {3, {{150, 225}, {105, 180}, {195, 270}}},
        {4, {{150, 225}, {105, 180}, {195, 270}, {240, 315}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TouchScreenViewController& s = show(c.screen);
        const int n = s.row().pieceCount;
        for (int k = 1; k <= n; ++k) {
            bY[k - 1] = 100;   // y = 255 − 100 + 70
            bY[n + k - 1] = 150;  // x = 150
            post(selectNotificationName(k));
            post(selectNotificationName(n + k));
        }
        s.touchesBegan({at({5, 440}, 2)});
        EXPECT_EQ(centre(2), (phone::Point{150, 225})) << "nothing moves before a release saw them stacked";
        up({5, 440});  // a release anywhere checks
        EXPECT_TRUE(s.piecesOnTop());
        s.touchesBegan({at({5, 440}, 2)});
        for (int k = 1; k <= n; ++k) EXPECT_EQ(centre(k), c.apart[static_cast<size_t>(k - 1)]) << k;
        up({5, 440});
        EXPECT_FALSE(s.piecesOnTop());
        s.touchesBegan({at({5, 440}, 2)});
        for (int k = 1; k <= n; ++k) EXPECT_EQ(centre(k), c.apart[static_cast<size_t>(k - 1)]) << k;
        // The triple tap's reset centres.
        s.touchesBegan({at({5, 440}, 3)});
        for (int k = 1; k <= n; ++k) {
            const auto& spec = *std::find_if(s.row().pieces.begin(), s.row().pieces.end(),
                                             [k](const touch::Piece& p) { return p.number == k; });
            EXPECT_EQ(centre(k), (phone::Point{spec.resetX, spec.resetY})) << k;
        }
    }
    // The control screen's buttons stay where they are.
    TouchScreenViewController& control = show(10);
    const phone::Point play = centre(5);
    control.touchesBegan({at({5, 440}, 3)});
    EXPECT_EQ(centre(5), play);
}

// ---- Notifications ------------------------------------------------------------------------------

TEST_F(TouchScreensTest, SelectsMoveAndGrowPiecesAndUnselectsTakeThemToFullSize) {
    AccelBS = 0;
    struct Case {
        int screen, k, value;
        int piece;
        Coord coord;
        double to;
    };
    const Case cases[] = {
        {1, 1, 100, 1, Coord::Y, 225}, {1, 2, 50, 1, Coord::X, 85},  {2, 2, 0, 2, Coord::Y, 325},
        {2, 3, 120, 1, Coord::X, 120},   {3, 6, 200, 3, Coord::X, 200}, {4, 3, 255, 3, Coord::Y, 70},
        {4, 8, 40, 4, Coord::X, 40},   {8, 5, 100, 5, Coord::X, 135}, {8, 8, 0, 8, Coord::X, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " select " + std::to_string(c.k));
        TouchScreenViewController& s = show(c.screen);
        sent();
        const phone::Point before = centre(c.piece);
        bY[c.k - 1] = c.value;
        post(selectNotificationName(c.k));
        const phone::Point after = centre(c.piece);
        EXPECT_DOUBLE_EQ(c.coord == Coord::X ? after.x : after.y, c.to);
        EXPECT_DOUBLE_EQ(c.coord == Coord::X ? after.y : after.x, c.coord == Coord::X ? before.y : before.x);
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->scale(), s.row().touchScale);
        if (c.screen == 1) {
            EXPECT_EQ(centre(2), after);
        }
        EXPECT_TRUE(sent().empty());
        // The desktop's release for index k: the same piece to full size, once.
        buY[c.k - 1] = 0;
        post(unselectNotificationName(c.k));
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->scale(), s.row().touchScale);
        buY[c.k - 1] = 1;
        post(unselectNotificationName(c.k));
        EXPECT_DOUBLE_EQ(s.piece(c.piece)->scale(), 1.0);
        EXPECT_EQ(buY[c.k - 1], 0);
    }
    // Screen 1's select 3 moves nothing outside tilt mode; the control screen follows nothing.
    TouchScreenViewController& one = show(1);
    const phone::Point c1 = centre(1);
    post(selectNotificationName(3));
    EXPECT_EQ(centre(1), c1);
    TouchScreenViewController& control = show(10);
    const phone::Point up1 = centre(1);
    bY[0] = 0;
    post(selectNotificationName(1));
    buY[0] = 1;
    post(unselectNotificationName(1));
    EXPECT_EQ(centre(1), up1);
    EXPECT_DOUBLE_EQ(control.piece(1)->scale(), 0.55);
    EXPECT_EQ(buY[0], 1);
    (void)one;
}

TEST_F(TouchScreensTest, ANeverShownScreenDoesNotFollowAndAGoneOneStopsListening) {
    auto unseen = makeScreen(2);
    bY[0] = 10;
    post(selectNotificationName(1));  // would reach it only after its view was built
    EXPECT_FALSE(unseen->isViewLoaded());
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(selectNotificationName(1)), 0u);
    {
        TouchScreenViewController& s = show(2);
        (void)s;
        EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(selectNotificationName(1)), 1u);
    }
    nav_.reset();
    window_.reset();
    screen_.reset();
    phone::Screen::main().reset();
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(selectNotificationName(1)), 0u);
    post(selectNotificationName(1));  // no one left to call
}

TEST_F(TouchScreensTest, ScreenOneInTiltModeShiftsTheEmphasisByZone) {
    AccelBS = 1;
    struct Case {
        const char* zone;
        float e, c;
        double one, two;          // durations
        double scaleOne, scaleTwo;
        bool tock;
    };
    const Case cases[] = {
        {"c and e above 155", 200, 160, 2.6, 4.6, 0.9, 0.1, false},
        {"e above 155, c below 108: no negative duration", 200, 100, 0, 4.6, 0.9, 0.1, false},
        {"below 95", 110, 80, 1.9, 3.4, 0.9, 0.1, false},
        {"e 150 with c 80: no negative duration", 150, 80, 0, 3.4, 0.9, 0.1, false},
        {"95..155", 120, 120, 1.0, 1.0, 0.1, 1.9, true},
        {"on a zone's edge: no change", 155, 120, 7, 7, 0.5, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TouchScreenViewController& s = show(1);
        for (int k = 1; k <= 2; ++k) {
            s.piece(k)->setAnimationDuration(7);
            s.piece(k)->setScale(0.5);
        }
        s.setAnimationSpeedYINPUT(c.e + 30, 255 - c.c);
        EXPECT_NEAR(s.piece(1)->animationDuration(), c.one, 1e-9);
        EXPECT_NEAR(s.piece(2)->animationDuration(), c.two, 1e-9);
        EXPECT_DOUBLE_EQ(s.piece(1)->scale(), c.scaleOne);
        EXPECT_DOUBLE_EQ(s.piece(2)->scale(), c.scaleTwo);
        EXPECT_EQ(s.soundsPlayed(), c.tock ? std::vector<int>{1} : std::vector<int>{});
    }

    // The tilt arriving as selects: 1 and 3 set y, 2 sets x; the middle zone plays the tock
    // every time.
    TouchScreenViewController& s = show(1);
    sent();
    bY[0] = 128;
    bY[1] = 130;
    bY[2] = 0;
    post(selectNotificationName(1));
    EXPECT_EQ(centre(1), (phone::Point{160, 198}));
    EXPECT_DOUBLE_EQ(s.piece(1)->scale(), 1.3);
    EXPECT_DOUBLE_EQ(s.piece(2)->scale(), 1.3);
    post(selectNotificationName(1));
    EXPECT_EQ(s.soundsPlayed(), (std::vector<int>{1, 1}));
    post(selectNotificationName(2));
    EXPECT_EQ(centre(1), (phone::Point{166, 198}));
    EXPECT_EQ(centre(2), centre(1));
    bY[2] = 50;
    s.piece(1)->setScale(0.9);
    post(selectNotificationName(3));
    EXPECT_EQ(centre(1), (phone::Point{166, 158}));
    EXPECT_DOUBLE_EQ(s.piece(1)->scale(), 0.9) << "select 3 does not grow the pieces";
    EXPECT_TRUE(sent().empty());
}

TEST_F(TouchScreensTest, TheSpeedSliderNotificationSetsNewDurations) {
    TouchScreenViewController& s = show(4);
    animationSpeed = 3;
    post("needUpdatSliderNotification");
    EXPECT_DOUBLE_EQ(s.piece(3)->animationDuration(), 3 * 0.225);
    TouchScreenViewController& one = show(1);
    one.piece(2)->setAnimationDuration(9);
    post("needUpdatSliderNotification");
    EXPECT_DOUBLE_EQ(one.piece(1)->animationDuration(), 1.5);
    EXPECT_DOUBLE_EQ(one.piece(2)->animationDuration(), 9) << "piece 2 keeps its own";
}

// ---- Transport bar ------------------------------------------------------------------------------

TEST_F(TouchScreensTest, EveryAppearanceSendsGoToBeginningAndLeavesOneBar) {
    for (int wifi : {0, 1}) {
        for (int number : {1, 2, 3, 4}) {
            SCOPED_TRACE("screen " + std::to_string(number) + (wifi ? " with the link" : " without"));
            useWifiONX = wifi;
            TouchScreenViewController& s = show(number);
            EXPECT_EQ(sent(), (std::vector<Sent>{{0, 13, 6, true}}));
            EXPECT_EQ(s.buttonBar() != nullptr, wifi == 1);
            EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Black);
            EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::BlackOpaque);
            // The link opens: the bar is built (again), and every appearance rebuilds it.
            post(std::string(s.row().barNotification));
            nav_->popViewControllerAnimated(false);
            EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Default);
            EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::Default);
            EXPECT_FALSE(s.piece(1)->isAnimating());
            nav_->pushViewController(screen_, false);
            EXPECT_TRUE(s.piece(1)->isAnimating());
            EXPECT_EQ(sent(), (std::vector<Sent>{{0, 13, 6, true}}));
            int bars = 0;
            for (const auto& v : s.view()->subviews()) bars += dynamic_cast<phone::Toolbar*>(v.get()) != nullptr;
            EXPECT_EQ(bars, 1);
            EXPECT_EQ(s.buttonBar()->frame(), (phone::Rect{{0, 2}, {320, 44}}));
            ASSERT_EQ(s.buttonBarSegmentedControl()->numberOfSegments(), 6);
        }
    }
    EXPECT_EQ(WifiONX, 1);
    EXPECT_EQ(WifiONX4, 1);
    // Screen 8 and the control screen have no bar and send nothing on appearing.
    for (int number : {8, 10}) {
        TouchScreenViewController& s = show(number);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(s.buttonBar(), nullptr);
    }
}

TEST_F(TouchScreensTest, TheSegmentsSendTheTransportCommandsOnAChangeOnly) {
    useWifiONX = 1;
    TouchScreenViewController& s = show(3);
    sent();
    phone::ImageSegmentedControl& bar = *s.buttonBarSegmentedControl();
    const phone::Rect f = bar.frameOnScreen();
    const double w = f.size.width / 6;
    for (int i : {1, 2, 3, 4, 5, 5, 0}) phone::Screen::main().tap({f.origin.x + w * (i + 0.5), f.origin.y + 15});
    EXPECT_EQ(sent(), (std::vector<Sent>{{0, 13, 2, true}, {0, 13, 7, true}, {0, 13, 4, true}, {0, 13, 3, true},
                                         {0, 13, 5, true}, {0, 13, 6, true}}));
    s.togglePickers(6);
    EXPECT_TRUE(sent().empty());
}

// ---- Control screen -----------------------------------------------------------------------------

TEST_F(TouchScreensTest, TheControlScreensButtonsAndSliders) {
    BSModeB = 3;
    TouchScreenViewController& s = show(10);
    const char* labels[9] = {nullptr, "Up", "Down", "Previous", "Next", "Play", "Menu", "Begin", "Stop"};
    const double tops[9] = {0, 50, 95, 221, 221, 221, 140, 221, 221};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(labels[k]);
        ASSERT_NE(s.trackingLabel(k), nullptr);
        EXPECT_EQ(s.trackingLabel(k)->text(), labels[k]);
        EXPECT_DOUBLE_EQ(s.trackingLabel(k)->frame().origin.y, tops[k]);
        // Its text is centred under the piece.
        EXPECT_NEAR(s.trackingLabel(k)->center().x, centre(k).x, 0.5);
        down(centre(k));
        up(centre(k));
        EXPECT_EQ(sent(), (std::vector<Sent>{{0, 13, k - 1, true}}));
    }
    // Releasing away from the piece sends nothing.
    down(centre(5));
    up({centre(5).x, 440});
    EXPECT_TRUE(sent().empty());
    // The sliders send their whole values on every change, with the mode.
    EXPECT_FLOAT_EQ(s.sliderA()->value(), 127.5f);
    EXPECT_EQ(s.sliderA()->frame(), (phone::Rect{{20, 250}, {280, 7}}));
    EXPECT_EQ(s.sliderB()->frame(), (phone::Rect{{20, 285}, {280, 7}}));
    s.sliderA()->slideTo(200.7f);
    s.sliderB()->slideTo(3.2f);
    s.sliderB()->slideTo(300);
    EXPECT_EQ(sent(), (std::vector<Sent>{{3, 14, 200, true}, {3, 15, 3, true}, {3, 15, 255, true}}));
    EXPECT_EQ(s.piece(9), nullptr);
    EXPECT_EQ(s.trackingLabel(9), nullptr);
}

// ---- Sounds -------------------------------------------------------------------------------------

TEST_F(TouchScreensTest, SoundsPlayByTypeWhenTheScreenHasThemAndTheSwitchIsOn) {
    struct Case {
        int screen, type;
        bool on;
        bool plays;
    };
    const Case cases[] = {{2, 1, true, true},  {2, 2, true, true},  {2, 3, true, false}, {3, 3, true, true},
                          {3, 4, true, false}, {8, 4, true, true},  {8, 0, true, false}, {8, 5, true, false},
                          {10, 4, true, true}, {4, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " type " + std::to_string(c.type));
        sound1ON = c.on ? 1 : 0;
        TouchScreenViewController& s = show(c.screen);
        s.playSound(c.type);
        EXPECT_EQ(s.soundsPlayed().size(), c.plays ? 1u : 0u);
    }
}

// ---- View build ---------------------------------------------------------------------------------

TEST_F(TouchScreensTest, EachScreenBuildsItsPiecesFromItsRow) {
    struct Case {
        int screen;
        const char* title;
        phone::Size size;
        std::vector<int> frames;  // per piece k
    };
    const Case cases[] = {
        {1, "Tesmo 1 Touch", {120, 110}, {39, 25}},
        {2, "Tesmo 2 Touch", {80, 80}, {25, 14}},
        {3, "Tesmo 3 Touch", {75, 70}, {10, 14, 25}},
        {4, "Tesmo 4 Touch", {65, 60}, {14, 15, 9, 25}},
        {8, "Tesmo 8 Touch", {65, 60}, {14, 16, 9, 26, 10, 17, 14, 13}},
        {10, "Control", {65, 60}, {14, 16, 8, 8, 5, 8, 16, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto s = makeScreen(c.screen);
        EXPECT_EQ(s->title(), c.title);
        EXPECT_EQ(s->ImageIndexN(), 23);
        animationSpeed = 0;
        s->view();
        for (int k = 1; k <= static_cast<int>(c.frames.size()); ++k) {
            const touch::Piece& spec = *std::find_if(s->row().pieces.begin(), s->row().pieces.end(),
                                                     [k](const touch::Piece& p) { return p.number == k; });
            phone::AnimatedImageView& v = *s->piece(k);
            EXPECT_EQ(v.frame(), (phone::Rect{{spec.x, spec.y}, c.size})) << k;
            EXPECT_EQ(v.animationImages().size(), static_cast<size_t>(c.frames[static_cast<size_t>(k - 1)])) << k;
            EXPECT_DOUBLE_EQ(v.scale(), spec.scale) << k;
            EXPECT_EQ(v.animationDuration(), 0) << "animationSpeed 0 gives 0";
            EXPECT_FALSE(v.isAnimating());
        }
    }
    // Piece k's durations follow the build factor, not the interaction factor.
    animationSpeed = 2;
    auto eight = makeScreen(8);
    eight->view();
    EXPECT_DOUBLE_EQ(eight->piece(4)->animationDuration(), 1.3);
    EXPECT_DOUBLE_EQ(eight->piece(1)->animationDuration(), 0.75);
}

TEST_F(TouchScreensTest, FrameListsKeepTheirIrregularitiesAndStopAtAMissingImage) {
    const auto pa = frameNames(touch::rows::kPA);
    EXPECT_EQ(pa.size(), 25u);
    EXPECT_EQ(std::count(pa.begin(), pa.end(), "pA16"), 0);
    EXPECT_EQ(frameNames(touch::rows::kPA27).back(), "pC40");
    const auto c = frameNames("pC1-pC9 pC33 pC43 pC34-pC37");
    EXPECT_EQ(c[9], "pC33");
    EXPECT_EQ(c[10], "pC43");
    EXPECT_EQ(c[11], "pC34");
    EXPECT_EQ(frameNames("pC17-pC20 pC25 pC26 pC28 pC48 pA8 pA9 pA12-pA15 pA20 pA22-pA24 M26").size(), 19u);
    EXPECT_EQ(frameImages("pA1 pA2 pX404 pA3").size(), 2u);
    EXPECT_TRUE(frameImages("pX404 pA1").empty());
}

// ---- Pictures -----------------------------------------------------------------------------------

TEST_F(TouchScreensTest, PicturesOfEveryScreenAtRestAndWithAPieceHeld) {
    useWifiONX = 1;
    animationSpeed = 1;
    const struct {
        int screen, piece;
        const char* name;
    } shots[] = {{1, 1, "touch1"}, {2, 2, "touch2"}, {3, 2, "touch3"}, {4, 3, "touch4"}, {8, 5, "touch8"}, {10, 5, "control"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        TouchScreenViewController& s = show(shot.screen);
        platform::RunLoop::main().advance(0.2);
        EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", std::string(shot.name) + "-rest.png"), 2.0));
        // A finger on the piece through the screen: the piece grows and stays held.
        const phone::Point c = s.piece(shot.piece)->convertToScreen({s.piece(shot.piece)->bounds().size.width / 2,
                                                                      s.piece(shot.piece)->bounds().size.height / 2});
        phone::Screen::main().touch(c, phone::TouchPhase::Began);
        phone::Screen::main().touch({c.x + 12, c.y + 12}, phone::TouchPhase::Moved);
        platform::RunLoop::main().advance(0.3);
        EXPECT_DOUBLE_EQ(s.piece(shot.piece)->presentedScale(), s.row().touchScale);
        EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", std::string(shot.name) + "-held.png"), 2.0));
        phone::Screen::main().touch({c.x + 12, c.y + 12}, phone::TouchPhase::Ended);
    }
}
