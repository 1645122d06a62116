// The program itself: a headless run writes the settings file and ends cleanly on SIGTERM;
// on a display (a private Xvfb) a mouse click lands on the phone's screen as a touch.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "phone/core/globals.h"
#include "phone/core/settings.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"

namespace {

const std::string kProgram = std::string(XELO_BINARY_DIR) + "/phone/pulvane";

// The program running in a private configuration folder, its output in a file.
class Pulvane {
  public:
    Pulvane(const std::filesystem::path& folder, const std::vector<std::string>& args, const std::string& display)
        : out_(folder / "out.txt") {
        std::filesystem::create_directories(folder / "config");
        // The phone publishes itself at launch: in a service folder of this run alone.
        std::filesystem::create_directories(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
            setenv("XELO_AUDIO", "null", 1);
            setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
            setenv("XELO_SERVICE_DIRECTORY", "loopback", 1);
            if (display.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", display.c_str(), 1);
            // No leak check: a library the phone companion's screens load is unloaded before
            // its exit, and the blocks only that library held are then reported as leaks
            // that no suppression can name (their frames show as "<unknown module>"; with
            // unloading turned off there is none).
            setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
            setenv("LSAN_OPTIONS", lsanOptions().c_str(), 1);
            const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Pulvane() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string output() const {
        std::ifstream in(out_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool waitFor(const std::string& text, double seconds) const {
        for (double t = 0; t < seconds; t += 0.05) {
            if (output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Sends SIGTERM and waits for the end; the exit status, or -1 when it did not end.
    int terminate(double seconds = 20) {
        kill(pid_, SIGTERM);
        for (double t = 0; t < seconds; t += 0.05) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                done_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

  private:
    std::filesystem::path out_;
    pid_t pid_ = -1;
    bool done_ = false;
};

// The settings file of a run in `folder`: the first-start values as `change` leaves them.
bool writeSettings(const std::filesystem::path& folder, const std::function<void()>& change) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    pulvane::resetGlobals();
    change();
    const bool written = pulvane::settings::write("Pulvane.txt");
    pulvane::resetGlobals();
    if (old)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    return written;
}

std::filesystem::path freshFolder() { return testFolder("pulvane program"); }

}  // namespace

TEST(PulvaneProgram, HeadlessRunWritesTheSettingsAndEndsOnSigterm) {
    const std::filesystem::path folder = freshFolder();
    {
        Pulvane program(folder, {"--headless"}, "");
        const std::filesystem::path file = folder / "config" / "Pulvane" / "Pulvane.txt";
        bool written = false;
        for (int i = 0; i < 400 && !written; ++i) {
            written = std::filesystem::exists(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(written) << program.output();
        ASSERT_TRUE(program.waitFor("Pulvane starts", 120)) << program.output();
        EXPECT_EQ(program.terminate(), 0) << program.output();
        EXPECT_NE(program.output().find("Pulvane ends"), std::string::npos) << program.output();
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("CH4SoundSWKey = 1;"), std::string::npos) << text.str();
    }
    std::filesystem::remove_all(folder);
}

// The phone's screen as the X server shows it in the window.
platform::ImageRGBA grab(const std::string& displayName, ::Window w) {
    platform::ImageRGBA image;
    Display* d = XOpenDisplay(displayName.c_str());
    if (!d) return image;
    XWindowAttributes a;
    // A window not yet shown has no image to get (the request would fail and end the test).
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        if (XImage* x = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                                  ZPixmap)) {
            image.resize(a.width, a.height);
            for (int yy = 0; yy < a.height; ++yy)
                for (int xx = 0; xx < a.width; ++xx) {
                    const unsigned long p = XGetPixel(x, xx, yy);
                    uint8_t* out = &image.pixels[static_cast<size_t>((yy * a.width + xx) * 4)];
                    out[0] = static_cast<uint8_t>((p >> 16) & 0xff);
                    out[1] = static_cast<uint8_t>((p >> 8) & 0xff);
                    out[2] = static_cast<uint8_t>(p & 0xff);
                    out[3] = 255;
                }
            XDestroyImage(x);
        }
    }
    XCloseDisplay(d);
    return image;
}

class PulvaneOnScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PulvaneOnScreen, AClickOnTheScreenWindowLandsAsATouch) {
    VirtualDisplay display(GetParam().width, GetParam().height);
    if (!display.running()) GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder = freshFolder();
    {
        Pulvane program(folder, {"--trace-touches"}, display.name());
        XUser user(display.name());
        ASSERT_TRUE(user.connected());
        ::Window w = user.findWindow("Pulvane", 30);
        ASSERT_NE(w, 0u) << program.output();
        // Wait for the screen to be drawn (the navigation bar and the board's pieces on it)
        // before looking at it and clicking it: a loaded machine draws the first frame late.
        auto drawn = [](const platform::ImageRGBA& s) {
            return s.width == 320 && s.height == 480 && s.at(5, 30)[2] > s.at(5, 30)[0] && s.at(160, 354)[0] > 100;
        };
        platform::ImageRGBA shot = grab(display.name(), w);
        for (int tries = 0; tries < 300 && !drawn(shot); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        ASSERT_EQ(shot.width, 320);
        ASSERT_EQ(shot.height, 480);
        platform::writePNG(shot, testOutputPath("phone", "pulvane-on-" + GetParam().name() + ".png"));
        // Where the window stands once the window manager placed it.
        int x = 0, y = 0;
        user.origin(w, x, y);
        // The status bar dark, the navigation bar's title band blue-grey, the main screen
        // black with the board's pieces on it (a first start shows the board).
        EXPECT_LT(shot.at(160, 3)[0], 60);
        EXPECT_GT(shot.at(5, 30)[2], shot.at(5, 30)[0]);
        EXPECT_EQ(shot.at(5, 250), (std::array<uint8_t, 4>{0, 0, 0, 255}));
        EXPECT_GT(shot.at(160, 354)[0], 100);
        user.click(x + 160, y + 240);
        EXPECT_TRUE(program.waitFor("Touch began at 160 240", 120)) << program.output();
        EXPECT_TRUE(program.waitFor("Touch ended at 160 240", 120)) << program.output();
        EXPECT_EQ(program.terminate(), 0) << program.output();
    }
    std::filesystem::remove_all(folder);
}

// A drag with Shift held puts a second finger down that moves as the pointer's mirror image
// about the point the press began at: the main screen takes the two as a pinch.
TEST_P(PulvaneOnScreen, AShiftDragIsASecondFingerMirroredAboutThePress) {
    VirtualDisplay display(GetParam().width, GetParam().height);
    if (!display.running()) GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder = freshFolder();
    {
        Pulvane program(folder, {"--trace-touches"}, display.name());
        XUser user(display.name());
        ASSERT_TRUE(user.connected());
        ::Window w = user.findWindow("Pulvane", 30);
        ASSERT_NE(w, 0u) << program.output();
        int x = 0, y = 0;
        user.origin(w, x, y);
        platform::ImageRGBA shot = grab(display.name(), w);
        for (int tries = 0; tries < 300 && !(shot.width == 320 && shot.at(160, 354)[0] > 100); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        // The window manager may still be placing the window: its origin once it stays put.
        for (int tries = 0; tries < 100; ++tries) {
            int x2 = 0, y2 = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            user.origin(w, x2, y2);
            if (x2 == x && y2 == y) break;
            x = x2;
            y = y2;
        }
        Display* d = XOpenDisplay(display.name().c_str());
        ASSERT_NE(d, nullptr);
        const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
        XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeMotionEvent(d, -1, x + 160, y + 240, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        for (int step = 1; step <= 10; ++step) {
            XTestFakeMotionEvent(d, -1, x + 160 + 4 * step, y + 240 + 3 * step, CurrentTime);
            XSync(d, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XTestFakeKeyEvent(d, shift, False, CurrentTime);
        XSync(d, False);
        XCloseDisplay(d);
        EXPECT_TRUE(program.waitFor("Touch began at 160 240 (finger 2)", 20)) << program.output();
        EXPECT_TRUE(program.waitFor("Touch ended at 200 270\n", 20)) << program.output();
        EXPECT_TRUE(program.waitFor("Touch ended at 120 210 (finger 2)", 20)) << program.output();
        EXPECT_NE(program.output().find("Touch moved at 120 210 (finger 2)"), std::string::npos) << program.output();
        // A plain click afterwards is one finger again.
        user.click(x + 100, y + 300);
        EXPECT_TRUE(program.waitFor("Touch ended at 100 300\n", 20)) << program.output();
        EXPECT_EQ(program.output().find("at 220 180 (finger 2)"), std::string::npos) << program.output();
        EXPECT_EQ(program.terminate(), 0) << program.output();
        // The main screen turned the two fingers' travel into the scene's scale.
        EXPECT_NE(program.output().find("sizex = "), std::string::npos) << program.output();
    }
    std::filesystem::remove_all(folder);
}

// With the "Touch" picker on its last row, a click on the board's piece 1 opens the "Brain
// Rhythm" drawing screen: its blue background and green bands in the program's window.
TEST_P(PulvaneOnScreen, TheBrainRhythmDrawingOpensFromTheBoard) {
    VirtualDisplay display(GetParam().width, GetParam().height);
    if (!display.running()) GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder = freshFolder();
    {
        ASSERT_TRUE(writeSettings(folder, [] { pulvane::customPickerViewSelect = 7; }));

        Pulvane program(folder, {}, display.name());
        XUser user(display.name());
        ASSERT_TRUE(user.connected());
        ::Window w = user.findWindow("Pulvane", 30);
        ASSERT_NE(w, 0u) << program.output();
        auto board = [](const platform::ImageRGBA& s) { return s.width == 320 && s.at(160, 354)[0] > 100; };
        platform::ImageRGBA shot = grab(display.name(), w);
        for (int tries = 0; tries < 300 && !board(shot); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        // Where the window stands once the window manager placed it.
        int x = 0, y = 0;
        user.origin(w, x, y);
        user.click(x + 160, y + 134);  // piece 1, centred 70 points into the main view (below the bar)
        EXPECT_TRUE(program.waitFor("tableView ndexPath.row = 13", 120)) << program.output();
        // The screen's background below the bands (a stand-in blue of 0.0067, 0.0079, 1.0).
        auto drawing = [](const platform::ImageRGBA& s) {
            return s.width == 320 && s.at(300, 300)[2] > 240 && s.at(300, 300)[0] < 10 && s.at(100, 100)[1] > 200;
        };
        for (int tries = 0; tries < 300 && !drawing(shot); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        platform::writePNG(shot, testOutputPath("phone", "brain-rhythm-on-" + GetParam().name() + ".png"));
        EXPECT_TRUE(drawing(shot));
        EXPECT_EQ(program.terminate(), 0) << program.output();
    }
    std::filesystem::remove_all(folder);
}

// Display mode 0: the mesh's OpenGL ES view draws on the main thread at 30 frames a second
// beside the window's own context, which must keep showing the phone's screen.
TEST_P(PulvaneOnScreen, TheMeshViewDrawsBesideTheScreenWindow) {
    VirtualDisplay display(GetParam().width, GetParam().height);
    if (!display.running()) GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder = freshFolder();
    {
        ASSERT_TRUE(writeSettings(folder, [] {
            pulvane::sound2ON = 1;
            pulvane::sound4ON = 0;
        }));
        Pulvane program(folder, {}, display.name());
        XUser user(display.name());
        ASSERT_TRUE(user.connected());
        ::Window w = user.findWindow("Pulvane", 30);
        ASSERT_NE(w, 0u) << program.output();
        EXPECT_TRUE(program.waitFor("OpenGLESon in the PulviView initGLES 1", 120)) << program.output();
        EXPECT_TRUE(program.waitFor("applicationRunPulvi", 120)) << program.output();
        auto drawn = [](const platform::ImageRGBA& s) {
            return s.width == 320 && s.height == 480 && s.at(5, 30)[2] > s.at(5, 30)[0] && s.at(160, 3)[0] < 60;
        };
        platform::ImageRGBA shot = grab(display.name(), w);
        for (int tries = 0; tries < 300 && !drawn(shot); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        // Still drawn a second later, after some 30 frames of the mesh.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        shot = grab(display.name(), w);
        platform::writePNG(shot, testOutputPath("phone", "mesh-mode0-on-" + GetParam().name() + ".png"));
        EXPECT_TRUE(drawn(shot));
        EXPECT_EQ(program.terminate(), 0) << program.output();
    }
    std::filesystem::remove_all(folder);
}

// Menu entry 3 opens the "Xelo4 web" screen in the program's window; with its pages on a
// local port where nothing listens, the red error page shows under the address field.
TEST_P(PulvaneOnScreen, AWebScreenShowsTheRedErrorPageForAPageThatCannotLoad) {
    VirtualDisplay display(GetParam().width, GetParam().height);
    if (!display.running()) GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder = freshFolder();
    {
        const char* old = std::getenv("PULVANE_WEB_BASE");
        const std::string kept = old ? old : "";
        setenv("PULVANE_WEB_BASE", "http://127.0.0.1:1/pages/", 1);
        const std::filesystem::path script = folder / "open web.txt";
        std::filesystem::create_directories(folder);
        std::ofstream(script) << "wait 1\nopen 3\n";
        Pulvane program(folder, {"--drive", script.string()}, display.name());
        if (old)
            setenv("PULVANE_WEB_BASE", kept.c_str(), 1);
        else
            unsetenv("PULVANE_WEB_BASE");
        XUser user(display.name());
        ASSERT_TRUE(user.connected());
        ::Window w = user.findWindow("Pulvane", 30);
        ASSERT_NE(w, 0u) << program.output();
        EXPECT_TRUE(program.waitFor("tableView ndexPath.row = 3", 120)) << program.output();
        // Some of the page's red letters below the address field.
        auto redPage = [](const platform::ImageRGBA& s) {
            if (s.width != 320 || s.height != 480) return false;
            int red = 0;
            for (int y = 115; y < 220; ++y)
                for (int x = 20; x < 300; ++x) {
                    const auto p = s.at(x, y);
                    if (p[0] > 200 && p[1] < 80 && p[2] < 80) ++red;
                }
            return red > 100;
        };
        platform::ImageRGBA shot = grab(display.name(), w);
        for (int tries = 0; tries < 300 && !redPage(shot); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = grab(display.name(), w);
        }
        platform::writePNG(shot, testOutputPath("phone", "web-error-on-" + GetParam().name() + ".png"));
        EXPECT_TRUE(redPage(shot)) << program.output();
        EXPECT_EQ(program.terminate(), 0) << program.output();
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Screens, PulvaneOnScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
