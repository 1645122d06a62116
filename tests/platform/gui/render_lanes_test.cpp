// A frame's OpenGL views rendered by lanes through the offscreen GUI: the lanes side by side
// on threads of their own, a lane's views in order on one thread, every prepare on the main
// thread before the first render, the views without a lane on the main thread after the
// lanes, and the frames that render everything in order on the main thread (one lane, the
// serial setting); the pictures reach the windows either way.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/gl/opengl_view.h"
#include "platform/gui/gui.h"
#include "tests/support/offscreen_gui.h"

using namespace platform;
using namespace platform::gui;

namespace {

// What the probes did, in order, and on which thread.
struct Journal {
    struct Entry {
        std::string view;
        bool draw;  // else a prepare
        std::thread::id thread;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
    void note(const std::string& view, bool draw) {
        std::lock_guard lock(mutex);
        entries.push_back({view, draw, std::this_thread::get_id()});
    }
    // Index of the view's first entry of the kind; -1 when there is none.
    int at(const std::string& view, bool draw) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].view == view && entries[i].draw == draw) return static_cast<int>(i);
        return -1;
    }
    std::thread::id threadOf(const std::string& view) const {
        const int i = at(view, true);
        return i < 0 ? std::thread::id() : entries[static_cast<size_t>(i)].thread;
    }
};

// Draws until every member has come: rendering them one after another leaves the first
// alone, and it gives up (and says so) after a long while rather than hang.
struct Meeting {
    std::mutex mutex;
    std::condition_variable cv;
    int expected = 0, arrived = 0;
    bool met = false;
    void arrive() {
        std::unique_lock lock(mutex);
        ++arrived;
        cv.notify_all();
        if (cv.wait_for(lock, std::chrono::seconds(60), [&] { return arrived >= expected; })) met = true;
    }
};

// A view of a flat colour in a lane of the test's choosing.
struct Probe : gl::OpenGLView {
    Probe(Rect frame, std::string name, const void* lane, Color colour, Journal& journal)
        : OpenGLView(frame), name_(std::move(name)), lane_(lane), colour_(colour), journal_(journal) {}
    const void* renderLane() const override { return lane_; }
    void prepareContent() override { journal_.note(name_, false); }
    void drawRect(Rect) override {
        journal_.note(name_, true);
        if (meeting) meeting->arrive();
        glClearColor(static_cast<float>(colour_.red), static_cast<float>(colour_.green),
                     static_cast<float>(colour_.blue), 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Meeting* meeting = nullptr;

  private:
    std::string name_;
    const void* lane_;
    Color colour_;
    Journal& journal_;
};

const char laneA = 0, laneB = 0;

struct RenderLanesTest : OffscreenGuiFixture {
    Journal journal;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<Probe*> probes;
    void TearDown() override {
        gl::setSerialViews(false);
        windows.clear();
        OffscreenGuiFixture::TearDown();
    }
    // A window of its own for each probe, side by side along the screen.
    Probe& add(const std::string& name, const void* lane, Color colour) {
        const double x = 20 + 190.0 * static_cast<double>(windows.size());
        auto& w = windows.emplace_back(std::make_unique<Window>(NSMakeRect(x, 200, 180, 180), NSTitledWindowMask, name));
        Probe* p = w->contentView().add<Probe>(NSMakeRect(20, 20, 100, 100), name, lane, colour, journal);
        w->orderFront();
        probes.push_back(p);
        return *p;
    }
    // The probes' names in the order the next frame takes their windows.
    static std::vector<std::string> frameOrder() {
        std::vector<std::string> names;
        for (Window* w : Application::shared().visibleWindows()) names.push_back(w->title());
        return names;
    }
    // The screen's pixel at the centre of the probe.
    std::array<uint8_t, 4> shown(const Probe& p) {
        double x = 0, y = 0;
        EXPECT_TRUE(gui->screenCenterOf(p, x, y));
        ImageRGBA shot = gui->screenshot();
        const uint8_t* px = shot.row(static_cast<int>(y)) + 4 * static_cast<int>(x);
        return {px[0], px[1], px[2], px[3]};
    }
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
constexpr std::array<uint8_t, 4> kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255}, kBluePx{0, 0, 255, 255},
    kWhitePx{255, 255, 255, 255};

}  // namespace

TEST_F(RenderLanesTest, LanesRenderAtTheSameTimeEachViewOnItsLanesThreadAfterEveryPrepare) {
    Meeting meeting;
    meeting.expected = 2;
    Probe& first = add("first", &laneA, kRed);
    Probe& second = add("second", &laneB, kGreen);
    add("third", &laneA, kBlue);
    add("own", nullptr, kWhite);
    first.meeting = second.meeting = &meeting;
    const std::vector<std::string> order = frameOrder();
    gui->frame();
    EXPECT_TRUE(meeting.met) << "the two lanes' first views never drew at the same time";

    // Every lane's view prepared on the main thread before any drew.
    const std::thread::id main = std::this_thread::get_id();
    int lastPrepare = -1, firstDraw = static_cast<int>(journal.entries.size());
    for (const char* name : {"first", "second", "third"}) {
        const int p = journal.at(name, false), d = journal.at(name, true);
        ASSERT_GE(p, 0) << name;
        ASSERT_GE(d, 0) << name;
        EXPECT_EQ(journal.entries[static_cast<size_t>(p)].thread, main) << name;
        lastPrepare = std::max(lastPrepare, p);
        firstDraw = std::min(firstDraw, d);
    }
    EXPECT_LT(lastPrepare, firstDraw);
    // A lane's views in order on one thread, the other lane on another.
    EXPECT_EQ(journal.threadOf("first"), journal.threadOf("third"));
    const bool firstFirst =
        std::find(order.begin(), order.end(), "first") < std::find(order.begin(), order.end(), "third");
    EXPECT_EQ(journal.at("first", true) < journal.at("third", true), firstFirst);
    EXPECT_NE(journal.threadOf("first"), journal.threadOf("second"));
    // The view without a lane on the main thread, after the lanes, its prepare just before.
    EXPECT_EQ(journal.threadOf("own"), main);
    EXPECT_EQ(journal.at("own", false) + 1, journal.at("own", true));
    EXPECT_GT(journal.at("own", true), journal.at("third", true));
    EXPECT_GT(journal.at("own", true), journal.at("second", true));

    for (auto [probe, colour] : {std::pair{probes[0], kRedPx}, {probes[1], kGreenPx}, {probes[2], kBluePx},
                                 {probes[3], kWhitePx}})
        EXPECT_EQ(shown(*probe), colour);
}

TEST_F(RenderLanesTest, FramesWithoutTwoLanesOrSetSerialRenderInOrderOnTheMainThread) {
    struct Case {
        const char* what;
        bool serial;
        std::vector<const void*> lanes;  // of the views, in their windows' order
        std::vector<bool> changed;       // which views need drawing in the measured frame
    };
    const Case cases[] = {
        {"serial views", true, {&laneA, &laneB, nullptr}, {true, true, true}},
        {"one lane", false, {&laneA, &laneA, nullptr}, {true, true, true}},
        {"one changed view of two lanes", false, {&laneA, &laneB, nullptr}, {false, true, false}},
    };
    const Color colours[] = {kRed, kGreen, kBlue};
    const std::array<uint8_t, 4> pixels[] = {kRedPx, kGreenPx, kBluePx};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows.clear();
        probes.clear();
        for (size_t i = 0; i < c.lanes.size(); ++i) add("view" + std::to_string(i), c.lanes[i], colours[i]);
        gl::setSerialViews(c.serial);
        gui->frame();  // every view's first picture
        journal.entries.clear();
        for (size_t i = 0; i < probes.size(); ++i) probes[i]->setNeedsDisplay(c.changed[i]);
        const std::vector<std::string> order = frameOrder();
        gui->frame();
        // Each changed view prepared and drawn right after, in the frame's order; no other.
        std::vector<std::string> expected;
        for (const std::string& name : order)
            if (c.changed[static_cast<size_t>(std::stoi(name.substr(4)))]) expected.push_back(name);
        ASSERT_EQ(journal.entries.size(), 2 * expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            for (int step = 0; step < 2; ++step) {
                const Journal::Entry& e = journal.entries[2 * i + static_cast<size_t>(step)];
                EXPECT_EQ(e.view, expected[i]);
                EXPECT_EQ(e.draw, step == 1);
                EXPECT_EQ(e.thread, std::this_thread::get_id());
            }
        }
        for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(shown(*probes[i]), pixels[i]) << i;
        gl::setSerialViews(false);
    }
}
