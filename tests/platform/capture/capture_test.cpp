// Screen capture: the stand-in without a display, the scripted backend, and the X11
// backend on a private virtual screen (a window of a known colour, a drag, a click on a
// window, Escape). The X11 images are saved as PNGs in the test's output folder for a look.
#include <gtest/gtest.h>

// After the test headers: X11's macros (None, Bool) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/capture/screen_capture.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"

using namespace platform::capture;
namespace fs = std::filesystem;

TEST(ScreenCapture, WithoutADisplayEveryCaptureSaysSoAndGivesNothing) {
    setScreenCaptureBackend(nullptr);
    platform::LogCapture log;
    EXPECT_FALSE(captureScreen(false));
    EXPECT_FALSE(captureSelection(true));
    EXPECT_FALSE(captureWindow(true));
    EXPECT_EQ(log.text(),
              "Screen capture needs an X11 display\nScreen capture needs an X11 display\n"
              "Screen capture needs an X11 display\n");
}

TEST(ScreenCapture, ScriptedBackendHandsOutItsResultsInOrderAndRecordsRequests) {
    auto scripted = std::make_unique<ScriptedCapture>();
    ScriptedCapture& s = *scripted;
    s.pushColour(4, 3, 10, 20, 30);
    s.pushCancel();
    setScreenCaptureBackend(std::move(scripted));
    auto first = captureWindow(false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->at(3, 2), (std::array<uint8_t, 4>{10, 20, 30, 255}));
    EXPECT_FALSE(captureSelection(true));
    EXPECT_FALSE(captureScreen(true));  // ran out: cancelled
    ASSERT_EQ(s.requests().size(), 3u);
    EXPECT_EQ(s.requests()[0].kind, CaptureKind::Window);
    EXPECT_FALSE(s.requests()[0].silent);
    EXPECT_EQ(s.requests()[1].kind, CaptureKind::Selection);
    EXPECT_TRUE(s.requests()[1].silent);
    setScreenCaptureBackend(nullptr);
}

// ---- X11 on a private virtual screen ---------------------------------------------------

namespace {

constexpr unsigned long kBlue = 0x3366cc;
constexpr int kWinX = 100, kWinY = 80, kWinW = 200, kWinH = 120;

class X11CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Bare X clients: the test itself plays the compositing manager where it needs one.
        server_ = std::make_unique<VirtualDisplay>(640, 480, false);
        if (!server_->running()) GTEST_SKIP() << "Xvfb is not available";
        client_ = XOpenDisplay(server_->name().c_str());
        ASSERT_TRUE(client_);
        // Another client's window of a known colour.
        window_ =
            XCreateSimpleWindow(client_, DefaultRootWindow(client_), kWinX, kWinY, kWinW, kWinH, 0, 0, kBlue);
        XSelectInput(client_, window_, StructureNotifyMask | ExposureMask);
        XMapWindow(client_, window_);
        for (XEvent e;;) {
            XNextEvent(client_, &e);
            if (e.type == MapNotify) break;
        }
        XSync(client_, False);
        capture_ = X11Capture::open(server_->name());
        ASSERT_TRUE(capture_);
    }
    void TearDown() override {
        capture_.reset();
        if (client_) XCloseDisplay(client_);
    }
    // Acts as the user on a connection of its own once the capture says it waits for the user
    // (it holds the pointer and the keyboard then).
    std::optional<platform::ImageRGBA> captureWhile(CaptureKind kind,
                                                    const std::function<void(Display*)>& user) {
        platform::LogCapture log;
        std::jthread actor([&, name = server_->name()] {
            Display* d = XOpenDisplay(name.c_str());
            if (!d) return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (log.text().find("Screen capture: ") == std::string::npos &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            user(d);
            XCloseDisplay(d);
        });
        return capture_->capture(kind, true);
    }
    static void key(Display* d, KeySym sym) {
        const KeyCode code = XKeysymToKeycode(d, sym);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XSync(d, False);
    }
    static void save(const platform::ImageRGBA& image, const char* name) {
        platform::writePNG(image, (testOutputFolder("platform-capture") / name).string());
    }

    std::unique_ptr<VirtualDisplay> server_;
    Display* client_ = nullptr;
    Window window_ = 0;
    std::unique_ptr<X11Capture> capture_;
};

void expectBlue(const platform::ImageRGBA& image, int x, int y) {
    EXPECT_EQ(image.at(x, y), (std::array<uint8_t, 4>{0x33, 0x66, 0xcc, 255})) << "at " << x << ", " << y;
}

}  // namespace

TEST_F(X11CaptureTest, WholeScreenShowsTheOtherClientsWindow) {
    auto image = capture_->capture(CaptureKind::Screen, true);
    ASSERT_TRUE(image);
    save(*image, "x11-screen.png");
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    expectBlue(*image, kWinX, kWinY);
    expectBlue(*image, kWinX + kWinW - 1, kWinY + kWinH - 1);
    EXPECT_NE(image->at(kWinX - 1, kWinY), image->at(kWinX, kWinY));
    EXPECT_NE(image->at(kWinX + kWinW, kWinY + kWinH), image->at(kWinX, kWinY));
}

TEST_F(X11CaptureTest, ClickPicksTheWindowUnderThePointer) {
    auto image = captureWhile(CaptureKind::Window, [](Display* d) {
        XTestFakeMotionEvent(d, -1, kWinX + 50, kWinY + 30, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    });
    ASSERT_TRUE(image);
    save(*image, "x11-window.png");
    EXPECT_EQ(image->width, kWinW);
    EXPECT_EQ(image->height, kWinH);
    expectBlue(*image, 0, 0);
    expectBlue(*image, kWinW - 1, kWinH - 1);
}

TEST_F(X11CaptureTest, ClickedWindowKeptOffscreenByACompositorGivesItsWholeContents) {
    // The test acts as the compositing manager: the window's contents live in a pixmap,
    // and another window covers half of it on the screen.
    XCompositeRedirectWindow(client_, window_, CompositeRedirectManual);
    GC gc = XCreateGC(client_, window_, 0, nullptr);
    XSetForeground(client_, gc, 0x11aa22);
    XFillRectangle(client_, window_, gc, 0, 0, kWinW, kWinH);
    XFreeGC(client_, gc);
    Window cover = XCreateSimpleWindow(client_, DefaultRootWindow(client_), kWinX + 150, kWinY, 100, 100, 0,
                                       0, 0xffffff);
    XMapWindow(client_, cover);
    XSync(client_, False);
    auto image = captureWhile(CaptureKind::Window, [](Display* d) {
        XTestFakeMotionEvent(d, -1, kWinX + 20, kWinY + 110, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    });
    ASSERT_TRUE(image);
    save(*image, "x11-window-composited.png");
    ASSERT_EQ(image->width, kWinW);
    EXPECT_EQ(image->at(kWinW - 10, 10), (std::array<uint8_t, 4>{0x11, 0xaa, 0x22, 255}));  // under the cover
    EXPECT_EQ(image->at(10, kWinH - 10), (std::array<uint8_t, 4>{0x11, 0xaa, 0x22, 255}));
}

TEST_F(X11CaptureTest, DragTakesTheRectangle) {
    auto image = captureWhile(CaptureKind::Selection, [](Display* d) {
        XTestFakeMotionEvent(d, -1, kWinX - 10, kWinY - 10, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeMotionEvent(d, -1, kWinX + 40, kWinY + 20, CurrentTime);
        XTestFakeMotionEvent(d, -1, kWinX + 90, kWinY + 50, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    });
    ASSERT_TRUE(image);
    save(*image, "x11-selection.png");
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 60);
    expectBlue(*image, 10, 10);
    expectBlue(*image, 99, 59);
    EXPECT_NE(image->at(9, 9), image->at(10, 10));  // the rubber band is gone
    EXPECT_NE(image->at(0, 0), image->at(10, 10));
}

TEST_F(X11CaptureTest, EscapeCancelsASelectionAndAWindowPick) {
    EXPECT_FALSE(captureWhile(CaptureKind::Selection, [](Display* d) { key(d, XK_Escape); }));
    EXPECT_FALSE(captureWhile(CaptureKind::Window, [](Display* d) { key(d, XK_Escape); }));
    // Nothing held afterwards: a screen grab still works.
    EXPECT_TRUE(capture_->capture(CaptureKind::Screen, true));
}

TEST_F(X11CaptureTest, ClickOnTheBareScreenPicksNoWindow) {
    EXPECT_FALSE(captureWhile(CaptureKind::Window, [](Display* d) {
        XTestFakeMotionEvent(d, -1, 600, 440, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    }));
}
