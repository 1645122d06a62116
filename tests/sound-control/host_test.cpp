// The audio-unit host window headless on the virtual clock with the captured sound
// output: kinds and units, the editor and the window's size, file drops, play and stop,
// a file that completes, closing while playing; and its picture on a virtual screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/sound-control/HostingWindowController.h"
#include "platform/appkit/interface.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

namespace fs = std::filesystem;
namespace au = platform::au;
namespace audio = platform::audio;

namespace {

const bool kPathSet = useTestPlugins();

double rmsOfLeft(const std::vector<float>& stereo, size_t frames) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += double(stereo[2 * i]) * stereo[2 * i];
    return std::sqrt(sum / double(frames));
}

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kPathSet);
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        audio::AudioOutput::shared().startCaptureOnMainRunLoop();
        registerAudioUnitHostInterface();
        boundsSoundMonitorControlWindow = {400, 700, 636, 90};
        AMAppController::sharedAMAppController().startAudioUnitHosting(nullptr);
        ASSERT_GT(openAudioUnitHostCount(), 0u);
        h = audioUnitHost(openAudioUnitHostCount() - 1);
    }
    void TearDown() override {
        while (openAudioUnitHostCount() > 0) audioUnitHost(0)->AUSetupWindow->close();
        platform::RunLoop::main().advance(0.1);
        audio::AudioOutput::shared().mixer().removeAll();
        audio::AudioOutput::shared().startNullOnMainRunLoop();
        platform::RunLoop::main().reset();
    }
    int indexOf(const std::string& name) const {
        for (size_t i = 0; i < h->units().size(); ++i)
            if (h->units()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void chooseKind(int row) { h->uiAUTypeMatrix->clickCellAtRow(row, 0); }
    void chooseUnit(const std::string& name) {
        const int i = indexOf(name);
        ASSERT_GE(i, 0) << name;
        h->uiAUPopUpButton->selectItemAtIndex(i);
        h->iaAUPopUpButtonPressed(h->uiAUPopUpButton);
    }
    void drop(const std::vector<std::string>& paths, unsigned mask = ~0u) {
        platform::Pasteboard board("drag");
        board.declareTypes({platform::NSFilenamesPboardType});
        board.setFileNames(paths);
        platform::DraggingInfo info{&board, {}, {}, mask};
        h->uiAudioFileTableView->draggingEntered(info);
        if (h->uiAudioFileTableView->prepareForDragOperation(info))
            h->uiAudioFileTableView->performDragOperation(info);
    }
    void press() { h->uiPlayStopButton->performClick(); }
    HostingWindowController* h = nullptr;
};

}  // namespace

TEST_F(HostTest, OpensBelowTheMonitorWithTheFirstEffect) {
    EXPECT_EQ(h->AUSetupWindow->frame().origin.x, 560);
    EXPECT_EQ(h->AUSetupWindow->frame().origin.y, 135);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(h->mComponentHostType, au::kAudioUnitType_Effect);
    ASSERT_GE(indexOf("Xelo Test Gain"), 0);
    EXPECT_LT(indexOf("Xelo Test Sine"), 0);
    EXPECT_EQ(h->uiAUPopUpButton->numberOfItems(), static_cast<int>(h->units().size()));
    ASSERT_NE(h->graph().target(), nullptr);
    EXPECT_EQ(h->graph().target()->component().name, h->units()[0].name);
    // No file yet: one row asking for them, and nothing to play.
    EXPECT_EQ(h->uiAudioFileTableView->numberOfRows(), 1);
    EXPECT_EQ(h->uiAudioFileTableView->textAt(0, 0), "< drag audio files here >");
    EXPECT_FALSE(h->uiPlayStopButton->isEnabled());
    EXPECT_TRUE(h->uiAudioFileButton->isEnabled());
}

TEST_F(HostTest, TheEditorHasASliderPerParameterAndTheWindowFollowsItsSize) {
    chooseUnit("Xelo Test Gain");
    const platform::Size scrollBefore = h->scrollView()->frame().size;
    const platform::Size windowBefore = h->AUSetupWindow->contentView().frame().size;
    chooseKind(0);  // generators: the sine has two parameters
    ASSERT_EQ(h->graph().target()->component().name, h->units()[0].name);
    chooseUnit("Xelo Test Sine");
    auto* editor = h->scrollView()->documentView();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->find<platform::Slider>("frequency"), nullptr);
    auto* level = editor->find<platform::Slider>("level");
    ASSERT_NE(level, nullptr);
    const platform::Size scrollAfter = h->scrollView()->frame().size;
    const platform::Size windowAfter = h->AUSetupWindow->contentView().frame().size;
    EXPECT_NE(scrollAfter.height, scrollBefore.height);
    EXPECT_DOUBLE_EQ(windowAfter.width - windowBefore.width, scrollAfter.width - scrollBefore.width);
    EXPECT_DOUBLE_EQ(windowAfter.height - windowBefore.height, scrollAfter.height - scrollBefore.height);
    // A slider sets its parameter.
    level->setDoubleValue(0.25);
    level->performClick();
    EXPECT_FLOAT_EQ(h->graph().target()->parameter(1), 0.25f);
}

// The window is sized for what it holds: the kind, unit, file and play controls within its
// content and above the editor's box, whichever unit's editor the box holds (the frame
// once left out the title bar, and the top row was cut).
TEST_F(HostTest, TheControlsFitBetweenTheTopAndTheEditorBox) {
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind == 0 ? "generators" : "effects");
        chooseKind(kind);
        const double top = h->AUSetupWindow->contentView().frame().size.height;
        const platform::Rect box = h->uiAUViewContainer->frame();
        for (platform::View* control : std::initializer_list<platform::View*>{
                 h->uiAUTypeMatrix, h->uiAUPopUpButton, h->uiAudioFileButton, h->uiPlayStopButton}) {
            EXPECT_LE(control->frame().maxY(), top) << control->identifier();
            EXPECT_GE(control->frame().minY(), box.maxY()) << control->identifier();
        }
    }
}

TEST_F(HostTest, GeneratorsNeedNoFileAndCloseTheDrawer) {
    h->fileDrawer->open();
    chooseKind(0);
    EXPECT_EQ(h->mComponentHostType, au::kAudioUnitType_Generator);
    EXPECT_FALSE(h->uiAudioFileButton->isEnabled());
    EXPECT_FALSE(h->fileDrawer->isOpen());
    chooseUnit("Xelo Test Sine");
    EXPECT_TRUE(h->uiPlayStopButton->isEnabled());
    press();
    EXPECT_TRUE(h->graph().isRunning());
    EXPECT_FALSE(h->uiAUTypeMatrix->isEnabled());
    EXPECT_FALSE(h->uiAUPopUpButton->isEnabled());
    audio::AudioOutput::shared().takeCaptured();
    platform::RunLoop::main().advance(0.2);
    const auto out = audio::AudioOutput::shared().takeCaptured();
    ASSERT_GT(out.size(), 2000u);
    EXPECT_NEAR(rmsOfLeft(out, out.size() / 2), 0.5 / std::sqrt(2.0), 0.01);
    press();
    EXPECT_FALSE(h->graph().isRunning());
    EXPECT_TRUE(h->uiAUTypeMatrix->isEnabled());
    EXPECT_TRUE(h->uiAUPopUpButton->isEnabled());
}

TEST_F(HostTest, AnEffectPlaysTheFileThroughItsGainAndCompletes) {
    const std::string path = writeToneFile("sound-control", "host-tone.wav", 0.5);
    chooseUnit("Xelo Test Gain");
    auto* gain = h->scrollView()->documentView()->find<platform::Slider>("gain");
    ASSERT_NE(gain, nullptr);
    gain->setDoubleValue(0.5);
    gain->performClick();
    drop({path});
    EXPECT_TRUE(h->uiPlayStopButton->isEnabled());
    h->uiAudioFileTableView->selectRow(0);
    press();
    EXPECT_TRUE(h->graph().isRunning());
    EXPECT_EQ(h->uiAudioFileNowPlayingName->stringValue(), "host-tone.wav");
    EXPECT_EQ(h->uiPlayStopButton->state(), 1);
    audio::AudioOutput::shared().takeCaptured();
    platform::LogCapture log;
    platform::RunLoop::main().advance(0.7);
    // The end of the file: reported once, the graph stopped, the button left as it was.
    EXPECT_EQ(log.text(), "File completed!\n");
    EXPECT_FALSE(h->graph().isRunning());
    EXPECT_EQ(h->uiPlayStopButton->state(), 1);
    EXPECT_FALSE(h->uiAUTypeMatrix->isEnabled());
    const auto out = audio::AudioOutput::shared().takeCaptured();
    const auto input = audio::readSoundFileFloat(path);
    ASSERT_TRUE(input);
    const size_t frames = input->samples.size();
    ASSERT_GE(out.size(), frames * 2);
    double in = 0;
    for (float s : input->samples) in += double(s) * s;
    in = std::sqrt(in / double(frames));
    EXPECT_NEAR(rmsOfLeft(out, frames), in * 0.5, in * 0.5 * 0.01);

    // The next press plays the file again from its start, the one after stops.
    press();
    EXPECT_TRUE(h->graph().isRunning());
    platform::RunLoop::main().advance(0.1);
    press();
    EXPECT_FALSE(h->graph().isRunning());
    EXPECT_TRUE(h->uiAUTypeMatrix->isEnabled());
    EXPECT_EQ(log.text(), "File completed!\n");
}

TEST_F(HostTest, DropsAreLinksOnlyAndKeepDuplicates) {
    const std::string path = writeToneFile("sound-control", "dropped.wav", 0.1);
    AudioFileListView* list = h->uiAudioFileTableView;
    platform::Pasteboard board("drag");
    board.declareTypes({platform::NSFilenamesPboardType});
    board.setFileNames({path});
    // A source that does not allow linking: refused, no highlight.
    platform::DraggingInfo copyOnly{&board, {}, {}, platform::NSDragOperationCopy};
    EXPECT_EQ(list->draggingEntered(copyOnly), platform::NSDragOperationNone);
    EXPECT_FALSE(list->dragHighlight());
    list->performDragOperation(copyOnly);
    EXPECT_TRUE(h->audioFiles().empty());
    // Linking: the highlight frames the inside of the list, gone when the drag leaves.
    platform::DraggingInfo link{&board, {}, {}, platform::NSDragOperationLink};
    EXPECT_EQ(list->draggingEntered(link), platform::NSDragOperationLink);
    EXPECT_EQ(list->draggingUpdated(link), platform::NSDragOperationLink);
    ASSERT_TRUE(list->dragHighlight());
    EXPECT_EQ(list->dragHighlight()->size.width, list->bounds().size.width);
    EXPECT_EQ(AudioFileListView::kDragHighlightWidth, 3);
    list->draggingExited(link);
    EXPECT_FALSE(list->dragHighlight());
    EXPECT_EQ(list->currentDragOperation(), platform::NSDragOperationNone);
    // The same file twice is listed twice; a drop clears the highlight.
    drop({path});
    drop({path});
    EXPECT_FALSE(list->dragHighlight());
    EXPECT_EQ(list->numberOfRows(), 2);
    EXPECT_EQ(list->textAt(0, 1), "dropped.wav");
    // Any file is taken; one that is not sound plays nothing.
    const std::string text = testOutputPath("sound-control", "notes.txt");
    FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not sound", f);
    std::fclose(f);
    drop({text});
    list->selectRow(2);
    platform::LogCapture log;
    press();
    EXPECT_FALSE(h->graph().isRunning());
    EXPECT_NE(log.text().find("is not sound"), std::string::npos);
}

TEST_F(HostTest, ClosingWhilePlayingStopsFirst) {
    chooseKind(0);
    press();
    ASSERT_TRUE(h->graph().isRunning());
    const void* graph = &h->graph();
    h->AUSetupWindow->close();
    EXPECT_FALSE(audio::AudioOutput::shared().mixer().contains(static_cast<const au::Graph*>(graph)));
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(openAudioUnitHostCount(), 0u);
}

class HostScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(HostScreen, ShowsTheGenericEditor) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(kPathSet);
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("sound-control");
    const fs::path png = dir / ("au-host-" + shot.name() + ".png");
    fs::remove(png);
    // Beside a sound monitor that never opened the window stands below the screen with
    // its title bar in sight: it is dragged up by it, as a user would.
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "close \"Rawwave Window\"\nload MainMenuAUHost\nframes 10\ndrag 700 " +
        std::to_string(shot.height - 9) +
        " 500 200\nframes 5\nclick \"Audio Unit Host\" files\nframes 10\n"
        "windows\nscreenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "au-host", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Audio Unit Host\n"), std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
