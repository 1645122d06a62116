// The grab controller headless: the auto-save tick on the virtual clock, the numbering, the
// transport around a capture, the file types and names, saving read back by each format's
// library, the HTML reference, the folder panel, the grab window's frame and the notices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "desktop/acquisition/globals.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_encode.h"
#include "tests/screen-grab/fixture.h"

namespace fs = std::filesystem;

namespace {

// The ticks (counted from 1) on which the auto-save asked for a capture.
std::vector<int> captureTicks(platform::capture::ScriptedCapture& capture, int ticks) {
    std::vector<int> at;
    size_t seen = capture.requests().size();
    for (int t = 1; t <= ticks; ++t) {
        platform::RunLoop::main().advance(1.0);
        if (capture.requests().size() != seen) {
            at.push_back(t);
            seen = capture.requests().size();
        }
    }
    return at;
}

void runAutoSave(int period) {
    timerX = period;
    AutoSaveImageTimer = 0;
    TimerStop = 0;
    TimerPause = 0;
}

}  // namespace

TEST_F(GrabTest, AutoSavePeriodsFirstSaveAndInterval) {
    struct Case {
        int period, first, every;
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, 1}, {5, 4, 3}, {10, 9, 8}, {20, 19, 18}, {600, 599, 598}};
    openGrabWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        for (int i = 0; i < 3; ++i) capture_->pushColour(20, 10, 1, 2, 3);
        runAutoSave(c.period);
        const auto at = captureTicks(*capture_, c.first + c.every);
        ASSERT_GE(at.size(), 2u);
        EXPECT_EQ(at[0], c.first);
        EXPECT_EQ(at[1], c.first + c.every);
        TimerStop = 1;
    }
}

TEST_F(GrabTest, StoppedOrPausedHoldTheCountAndACancelledCaptureRestartsThePeriod) {
    openGrabWindow();
    runAutoSave(5);
    EXPECT_TRUE(captureTicks(*capture_, 2).empty());
    EXPECT_EQ(AutoSaveImageTimer, 2);
    TimerPause = 1;
    EXPECT_TRUE(captureTicks(*capture_, 20).empty());
    EXPECT_EQ(AutoSaveImageTimer, 2);
    TimerPause = 0;
    TimerStop = 1;
    EXPECT_TRUE(captureTicks(*capture_, 20).empty());
    TimerStop = 0;
    // Two more ticks reach the save; the capture is cancelled, so no file, and the period
    // starts again from there.
    const size_t files = savedFiles().size();
    EXPECT_EQ(captureTicks(*capture_, 5), (std::vector<int>{2, 5}));
    EXPECT_EQ(savedFiles().size(), files);
}

TEST_F(GrabTest, TransportAroundTheCapture) {
    // The capture notes the pause at the moment it runs.
    class Probe : public platform::capture::ScreenCaptureBackend {
      public:
        std::optional<platform::ImageRGBA> capture(platform::capture::CaptureKind, bool silent) override {
            pausedDuring.push_back(setPauseX.load());
            silentAll = silentAll && silent;
            return solid(16, 16, 50, 60, 70);
        }
        std::vector<int> pausedDuring;
        bool silentAll = true;
    };
    openGrabWindow();
    auto probe = std::make_unique<Probe>();
    Probe* p = probe.get();
    platform::capture::setScreenCaptureBackend(std::move(probe));
    struct Case {
        const char* name;
        int recording, paused;
        int pausedDuring, pausedAfter;
    };
    const Case cases[] = {
        {"playing: paused for the capture, playing again", 0, 0, 1, 0},
        {"a paused playback stays paused", 0, 1, 1, 1},
        {"recording: left alone", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecModeX = c.recording;
        setPauseX = c.paused;
        p->pausedDuring.clear();
        runAutoSave(1);
        tick();
        ASSERT_EQ(p->pausedDuring.size(), 1u);
        EXPECT_EQ(p->pausedDuring[0], c.pausedDuring);
        EXPECT_EQ(setPauseX.load(), c.pausedAfter);
        EXPECT_EQ(setRecModeX.load(), c.recording);
    }
    EXPECT_TRUE(p->silentAll);  // the auto-save's capture is silent
}

TEST_F(GrabTest, NumberingFromAStartThroughTimedSavesAndAfterAStop) {
    // The auto-save start: the counter to 0, then the start grab takes number 1.
    TimerStop = 0;
    TimerPause = 0;
    OpenMainReducer = 0;
    openGrabWindow();
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"GrabOutput1.jpg"});
    // The first timed save writes number 1 again, the next number 2.
    for (int i = 0; i < 2; ++i) capture_->pushColour(30, 20, 9, 9, 9);
    timerX = 1;
    AutoSaveImageTimer = 0;
    tick();
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"GrabOutput1.jpg"});
    EXPECT_EQ(savedImage("GrabOutput1.jpg")->width, 30 + 15);  // replaced by the timed save
    tick();
    EXPECT_EQ(savedFiles(), (std::vector<std::string>{"GrabOutput1.jpg", "GrabOutput2.jpg"}));
    EXPECT_EQ(OpenMainReducer, 3);
    // A stop puts the counter back: the next grab writes number 1 over the earlier file.
    TimerStop = 1;
    OpenMainReducer = 0;
    openGrabWindow(100, 50);
    EXPECT_EQ(savedImage("GrabOutput1.jpg")->width, 100 + 15);
}

TEST_F(GrabTest, ATypeChosenInTheWindowIsSetBackToJpegByTheNextAutoSave) {
    MainController* c = openGrabWindow();
    c->setBitmapImageFileType(kBitmapPNG);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput1.png");
    capture_->pushColour(30, 20, 9, 9, 9);
    runAutoSave(1);
    OpenMainReducer = 4;
    tick();
    EXPECT_EQ(c->bitmapImageFileType(), kBitmapJPEG);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput4.jpg");
    EXPECT_TRUE(fs::exists(desktop() / "GrabOutput4.jpg"));
}

TEST_F(GrabTest, TwoGrabWindowsStillOneStepATick) {
    openGrabWindow();
    openGrabWindow();
    EXPECT_EQ(openImageWindowCount(), 2u);
    for (int i = 0; i < 4; ++i) capture_->pushColour(10, 10, 1, 1, 1);
    runAutoSave(1);
    const size_t before = capture_->requests().size();
    tick(4);
    EXPECT_EQ(capture_->requests().size(), before + 4);
    EXPECT_EQ(OpenMainReducer, 2 + 4);
}

TEST_F(GrabTest, ARunningAutoSaveGoesOnWhileAGrabWindowIsOpenAndEndsWithTheLast) {
    TimerStop = 0;
    TimerPause = 0;
    MainController* first = openGrabWindow();
    MainController* second = openGrabWindow();
    // The auto-save start closes the grab image windows; the reducer windows stay.
    platform::NotificationCenter::defaultCenter().post(setcloseXwindowGrabNotification);
    first->reducerWindow()->close();
    platform::RunLoop::main().runOnce();
    for (int i = 0; i < 2; ++i) capture_->pushColour(10, 10, 1, 1, 1);
    timerX = 1;
    const size_t before = capture_->requests().size();
    tick();
    EXPECT_EQ(capture_->requests().size(), before + 1) << "one window is still open";

    const size_t timers = platform::RunLoop::main().timerCount();
    second->reducerWindow()->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(TimerStop, 1);
    EXPECT_EQ(OpenMainReducer, 0);
    EXPECT_EQ(platform::RunLoop::main().timerCount(), timers - 1) << "the tick stopped";
    const size_t after = capture_->requests().size();
    tick(5);
    EXPECT_EQ(capture_->requests().size(), after) << "no grab after the last window closed";

    // The next grab window ticks again, but a stopped auto-save stays stopped.
    openGrabWindow();
    EXPECT_EQ(platform::RunLoop::main().timerCount(), timers);
    const size_t reopened = capture_->requests().size();
    tick(3);
    EXPECT_EQ(capture_->requests().size(), reopened);
}

// ---- Types and names -------------------------------------------------------------------

TEST(GrabFileTypes, ExtensionsBothWays) {
    const std::pair<const char*, int> recognised[] = {{"tif", 0}, {"TIFF", 0}, {"bmp", 1}, {"jpg", 3}, {"JPEG", 3},
                                                      {"png", 4}, {"Jp2", 5}, {"gif", -1}, {"", -1}, {"jpe", -1}};
    for (auto [ext, code] : recognised) EXPECT_EQ(BitmapImageFileTypeForExtension(ext), code) << ext;
    const std::pair<unsigned, const char*> given[] = {{0, ".tiff"}, {1, ".bmp"}, {3, ".jpg"}, {4, ".png"}, {5, ".jp2"}};
    for (auto [code, ext] : given) EXPECT_EQ(ExtensionForBitmapImageFileType(code), std::string(ext));
    EXPECT_FALSE(ExtensionForBitmapImageFileType(2));
    EXPECT_FALSE(ExtensionForBitmapImageFileType(99));
}

TEST_F(GrabTest, NamesFollowTheTypeAndTheTypeFollowsTheName) {
    MainController* c = openGrabWindow(64, 48, false);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput.jpg");
    EXPECT_TRUE(savedFiles().empty());  // saves only on request
    c->setBitmapImageFileType(kBitmapPNG);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput.png");
    EXPECT_TRUE(c->bitmapImageFileTypeSupportsInterlacing());
    EXPECT_FALSE(c->bitmapImageFileTypeSupportsCompressionFactor());
    c->setBitmapImageFileType(kBitmapGIF);  // no extension: the name stays
    EXPECT_EQ(c->getOutputPath(), "GrabOutput.png");
    c->setBitmapImageFileType(kBitmapJPEG2000);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput.jp2");
    EXPECT_TRUE(c->bitmapImageFileTypeSupportsCompressionFactor());
    EXPECT_TRUE(c->bitmapImageFileTypeSupportsProgressiveLoading());
    c->outputPathTextField->setStringValue("shot.TIF");
    c->outputPathTextField->sendAction();
    EXPECT_EQ(c->bitmapImageFileType(), kBitmapTIFF);
    EXPECT_EQ(c->getOutputPath(), "shot.tiff");  // the type's own extension
    c->outputPathTextField->setStringValue("shot.gif");
    c->outputPathTextField->sendAction();
    EXPECT_EQ(c->bitmapImageFileType(), kBitmapTIFF);
    // The type pop-up of the window.
    c->fileTypePopup->clickItemAtIndex(c->fileTypePopup->indexOfItemWithTag(kBitmapBMP));
    EXPECT_EQ(c->getOutputPath(), "shot.bmp");
}

TEST_F(GrabTest, ShadowOrRoundedBorderSwitchesToPngWhereTheTypeHasNoTransparency) {
    MainController* c = openGrabWindow();
    ImageReducer& r = *c->imageReducer();
    const std::pair<unsigned, unsigned> cases[] = {
        {kBitmapBMP, kBitmapPNG}, {kBitmapJPEG, kBitmapPNG}, {kBitmapJPEG2000, kBitmapPNG},
        {kBitmapTIFF, kBitmapTIFF}, {kBitmapPNG, kBitmapPNG}};
    for (auto [from, to] : cases) {
        r.setAddsShadow(false);
        r.setBorderCornerRadius(0);
        c->setBitmapImageFileType(from);
        r.setAddsShadow(true);
        EXPECT_EQ(c->bitmapImageFileType(), to) << from;
        r.setAddsShadow(false);
        c->setBitmapImageFileType(from);
        r.setBorderCornerRadius(5);
        EXPECT_EQ(c->bitmapImageFileType(), to) << from;
    }
    // A border without rounding needs no transparency.
    r.setBorderCornerRadius(0);
    c->setBitmapImageFileType(kBitmapJPEG);
    r.setDrawBorder(false);
    r.setDrawBorder(true);
    EXPECT_EQ(c->bitmapImageFileType(), kBitmapJPEG);
}

// ---- Saving ----------------------------------------------------------------------------

namespace {
// A 24-bit bitmap file read back: size and the pixel at (x, y) from the top.
struct Bmp {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 3> at(int x, int y) const {
        const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
        const size_t offset = bytes[10] | bytes[11] << 8;
        const uint8_t* p = &bytes[offset + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * 3];
        return {p[2], p[1], p[0]};
    }
};
std::optional<Bmp> readBmp(const platform::Data& data) {
    Bmp b;
    b.bytes.assign(data.span().begin(), data.span().end());
    if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return std::nullopt;
    auto u32 = [&](size_t at) { return static_cast<int>(b.bytes[at] | b.bytes[at + 1] << 8 | b.bytes[at + 2] << 16 | b.bytes[at + 3] << 24); };
    b.width = u32(18);
    b.height = u32(22);
    b.bits = b.bytes[28];
    return b;
}
}  // namespace

TEST_F(GrabTest, EachTypeIsWrittenAndReadsBackThroughItsLibrary) {
    MainController* c = openGrabWindow(64, 48, false);
    ImageReducer& r = *c->imageReducer();
    r.setAddsShadow(false);
    r.setDrawBorder(false);
    struct Case {
        unsigned type;
        bool interlaced;
        const char* file;
        int tolerance;
    };
    const Case cases[] = {{kBitmapTIFF, false, "GrabOutput.tiff", 0}, {kBitmapBMP, false, "GrabOutput.bmp", 0},
                          {kBitmapJPEG, false, "GrabOutput.jpg", 8},  {kBitmapPNG, false, "GrabOutput.png", 0},
                          {kBitmapPNG, true, "GrabOutput.png", 0},    {kBitmapJPEG2000, false, "GrabOutput.jp2", 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        c->setBitmapImageFileType(k.type);
        c->setInterlacesOutput(k.interlaced);
        fs::remove(desktop() / k.file);
        c->saveButtonClicked(nullptr);
        auto data = platform::readWholeFile((desktop() / k.file).string());
        ASSERT_TRUE(data);
        std::optional<platform::ImageRGBA> image;
        if (k.type == kBitmapBMP) {
            auto bmp = readBmp(*data);
            ASSERT_TRUE(bmp);
            EXPECT_EQ(bmp->bits, 24);
            EXPECT_EQ(bmp->width, 64);
            EXPECT_EQ(bmp->height, 48);
            EXPECT_EQ(bmp->at(10, 40), (std::array<uint8_t, 3>{200, 40, 10}));
            continue;
        }
        if (k.type == kBitmapJPEG2000) {
            image = platform::decodeJPEG2000(data->span());
        } else {
            image = platform::decodeImage(data->span());
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 48);
        const auto p = image->at(32, 24);
        EXPECT_NEAR(p[0], 200, k.tolerance);
        EXPECT_NEAR(p[1], 40, k.tolerance);
        EXPECT_NEAR(p[2], 10, k.tolerance);
        if (k.type == kBitmapPNG) {
            EXPECT_EQ(data->span()[28], k.interlaced ? 1 : 0);  // IHDR's interlace method
        }
    }
}

TEST_F(GrabTest, HtmlReferenceNamesTheFileAndTheOutputSize) {
    // The reference is URL text: a space anywhere in the path (the test's own folder may
    // have one) is written as %20.
    auto url = [](std::string path) {
        for (size_t at; (at = path.find(' ')) != std::string::npos;) path.replace(at, 1, "%20");
        return path;
    };
    MainController* c = openGrabWindow(64, 48);
    const std::string folder = url(desktop().string()) + "/";
    EXPECT_EQ(c->htmlImageReferenceString(),
              "<img src=\"file://" + folder + "GrabOutput1.jpg\" width=\"79\" height=\"61\" />");
    EXPECT_EQ(c->htmlTextView->string(), c->htmlImageReferenceString());
    c->copyHTMLToPasteboard(nullptr);
    EXPECT_EQ(platform::Pasteboard::generalPasteboard().stringForType(), c->htmlImageReferenceString());
    // A chosen folder with a space is used as it stands and written as URL text.
    const fs::path spaced = home_ / "my grabs";
    fs::create_directories(spaced);
    outputFolder = spaced.string() + "/";
    usedbrowse = 1;
    EXPECT_EQ(c->htmlImageReferenceString(),
              "<img src=\"file://" + url(home_.string()) + "/my%20grabs/GrabOutput1.jpg\" width=\"79\" height=\"61\" />");
}

TEST_F(GrabTest, TildeFoldersAreExpandedAndAFailedWriteLogsItsPath) {
    fs::create_directories(home_ / "Grabs");
    outputFolder = "~/Grabs/";
    firsttimeGrab = 0;  // a later grab window keeps the folder
    MainController* c = openGrabWindow();
    EXPECT_EQ(c->mCaptureToField->stringValue(), "~/Grabs/");
    EXPECT_TRUE(fs::exists(home_ / "Grabs" / "GrabOutput1.jpg"));
    outputFolder = "/proc/no such folder/";
    usedbrowse = 1;
    platform::LogCapture log;
    c->saveGrabImage();
    EXPECT_NE(log.text().find("Cannot write the image /proc/no such folder/GrabOutput1.jpg"), std::string::npos)
        << log.text();
    // The windows say which file and why; the next good save clears that.
    EXPECT_EQ(c->saveStatusField->stringValue(),
              "Could not write GrabOutput1.jpg\nin /proc/no such folder/: No such file or directory");
    EXPECT_EQ(c->grabStatusField->stringValue(), "Could not write GrabOutput1.jpg: No such file or directory");
    outputFolder = (home_ / "Grabs").string() + "/";
    c->saveGrabImage();
    EXPECT_EQ(c->saveStatusField->stringValue(), "");
    EXPECT_EQ(c->grabStatusField->stringValue(), "");
}

TEST_F(GrabTest, TheFirstGrabWindowShowsTheDesktopFolder) {
    outputFolder = "/somewhere/else/";
    MainController* c = openGrabWindow();
    EXPECT_EQ(c->mCaptureToField->stringValue(), "~/Desktop/");
    EXPECT_EQ(outputFolder, "~/Desktop/");
    EXPECT_TRUE(fs::exists(desktop() / "GrabOutput1.jpg"));
}

TEST_F(GrabTest, FolderPanelTakesOnlyTheFolderAndSavesThere) {
    MainController* c = openGrabWindow();
    const fs::path chosen = home_ / "Chosen";
    fs::create_directories(chosen);
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.fileName, "GrabOutput1.jpg");
        return std::optional<std::vector<std::string>>{{(chosen / "typed name.png").string()}};
    });
    c->mBrowseButton->performClick();
    EXPECT_EQ(outputFolder, chosen.string() + "/");
    EXPECT_EQ(c->mCaptureToField->stringValue(), chosen.string() + "/");
    EXPECT_EQ(usedbrowse, 1);
    EXPECT_TRUE(fs::exists(chosen / "GrabOutput1.jpg"));
    EXPECT_FALSE(fs::exists(chosen / "typed name.png"));
    EXPECT_FALSE(c->windowGrab()->isOpen());
    // Cancelled: nothing changes.
    platform::FilePanels::setPolicy([](const platform::FilePanelRequest&) { return std::nullopt; });
    outputFolder = "~/Desktop/";
    usedbrowse = 0;
    c->browseCaptureFile(nullptr);
    EXPECT_EQ(outputFolder, "~/Desktop/");
    EXPECT_EQ(usedbrowse, 0);
}

TEST_F(GrabTest, TheClassWideControllerMadeLateLeavesTheOutputNameAlone) {
    MainController* c = openGrabWindow(64, 48, false);
    c->setBitmapImageFileType(kBitmapPNG);
    MainController::sharedMainController().setTimeforAutoSaveImages(5);
    EXPECT_EQ(c->getOutputPath(), "GrabOutput.png");
    EXPECT_EQ(timerX, 5);
    MainController::sharedMainController().setTimeforAutoSaveImages(2.9f);  // truncated
    EXPECT_EQ(timerX, 2);
    MainController::sharedMainController().setTimeforAutoSaveImages(std::nanf(""));
    MainController::sharedMainController().setTimeforAutoSaveImages(1e30f);
    EXPECT_EQ(timerX, 2);
}

TEST_F(GrabTest, APngOnThePasteboardIsTakenToo) {
    auto& board = platform::Pasteboard::generalPasteboard();
    board.declareTypes({platform::NSPNGPboardType});
    board.setData(*platform::encodePNG(solid(30, 20, 5, 6, 7)), platform::NSPNGPboardType);
    saveGrabImageX = 1;
    OpenMainReducer = 1;
    ASSERT_TRUE(platform::loadNibNamed("MainReducer"));
    auto image = savedImage("GrabOutput1.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 30 + 15);
}

TEST_F(GrabTest, TheMenuSaveWritesTheCurrentGrabWindowsImage) {
    MainController::sharedMainController().saveGrabImage();
    EXPECT_TRUE(savedFiles().empty());
    openGrabWindow(40, 20);
    openGrabWindow(80, 20);
    fs::remove(desktop() / "GrabOutput2.jpg");
    MainController::sharedMainController().saveGrabImage();
    auto image = savedImage("GrabOutput2.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 80 + 15);
}

// ---- Start-up, the grab window, the notices --------------------------------------------

TEST_F(GrabTest, StartUpShowsTheGrabAndFramesTheGrabWindowAroundTheResult) {
    MainController* c = openGrabWindow(64, 48);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(saveGrabImageX, 0);
    EXPECT_EQ(string1, "GrabOutput1.jpg");
    ASSERT_TRUE(c->inputImageView->image());
    EXPECT_EQ(c->inputImageView->image()->width, 64);
    ASSERT_TRUE(c->outputImageView->image());
    EXPECT_EQ(c->outputImageView->image()->width, 79);  // the rendered bitmap: border and shadow
    EXPECT_FALSE(c->outputImageView->showsFilterImage());
    const platform::Rect f = c->windowGrab()->frame();
    EXPECT_EQ(f.size.width, 64 + 30);
    EXPECT_EQ(f.size.height, 48 + 60);
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    EXPECT_NEAR(f.midX(), screen.midX(), 1);
    EXPECT_TRUE(c->reducerWindow()->isKeyWindow());
    EXPECT_TRUE(c->windowGrab()->isVisible());
    // Without border and shadow the view shows the chain's own output.
    c->imageReducer()->setDrawBorder(false);
    c->imageReducer()->setAddsShadow(false);
    EXPECT_TRUE(c->outputImageView->showsFilterImage());
    EXPECT_EQ(c->outputImageView->image()->width, 64);
}

TEST_F(GrabTest, WhileTheAutoSaveRunsTheInputViewKeepsItsPicture) {
    TimerStop = 0;
    TimerPause = 0;
    MainController* c = openGrabWindow(64, 48);
    EXPECT_FALSE(c->inputImageView->image());
    TimerStop = 1;
    capture_->pushColour(32, 32, 1, 1, 1);
    grabToPasteboard(platform::capture::CaptureKind::Screen, true);
    c->copyFromPasteboard();
    ASSERT_TRUE(c->inputImageView->image());
    EXPECT_EQ(c->inputImageView->image()->width, 32);
}

TEST_F(GrabTest, CloseNoticeClosesEveryGrabWindowAndTheCloseButtonItsReducerToo) {
    MainController* a = openGrabWindow();
    MainController* b = openGrabWindow();
    EXPECT_EQ(showImageReducerWindow, 2);
    platform::NotificationCenter::defaultCenter().post(setcloseXwindowGrabNotification);
    EXPECT_FALSE(a->windowGrab()->isOpen());
    EXPECT_FALSE(b->windowGrab()->isOpen());
    EXPECT_TRUE(b->reducerWindow()->isOpen());
    // The grab window's close action closes its reducer window as well, counted once.
    b->windowGrab()->makeKeyAndOrderFront();
    b->windowGrab()->contentView().find<platform::Button>("closeGrab")->performClick();
    EXPECT_FALSE(b->reducerWindow()->isOpen());
    EXPECT_EQ(showImageReducerWindow, 1);
    // The reducer window's own close button, once more.
    a->reducerWindow()->contentView().find<platform::Button>("closeReducer")->performClick();
    EXPECT_EQ(showImageReducerWindow, 0);
}

TEST_F(GrabTest, HelpComesForward) {
    MainController* c = openGrabWindow();
    EXPECT_FALSE(c->helpWindow()->isVisible());
    c->reducerWindow()->contentView().find<platform::Button>("help")->performClick();
    EXPECT_TRUE(c->helpWindow()->isKeyWindow());
    EXPECT_NE(c->helpTextView->string().find("GrabOutput1"), std::string::npos);
}
