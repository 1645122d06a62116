// A brain note saved with two sound waterfall windows, opened by the program on a virtual X
// screen at 1280 x 800 and 1024 x 768: both windows come back under their numbers, at their
// own places and sizes, each with its own display switches (window 2 has its level frames
// on, window 1 not). The screenshot is kept in the test's output folder for a look. Skips
// without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/groups.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/sound_waterfall_groups.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// The rest of the line after `key` in the program's output ("<none>" without one).
std::string after(const std::string& output, const std::string& key) {
    const size_t at = output.find(key);
    if (at == std::string::npos) return "<none>";
    const size_t end = output.find('\n', at);
    return output.substr(at + key.size(), end - at - key.size());
}

bool listed(const std::string& output, const std::string& title) {
    return output.find("GUI: window " + title + "\n") != std::string::npos;
}

}  // namespace

class SoundWaterfallReopen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundWaterfallReopen, ANoteReopensItsTwoWindowsAsTheyWere) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("sound-waterfall");
    const fs::path work = testFolder("reopen-" + size);
    fs::create_directories(work / "backups");
    const fs::path picture = dir / ("sound-waterfall-reopened-" + size + ".png");
    fs::remove(picture);

    settings::registerSettingsGroups();
    registerSoundWaterfallGroups();
    documentHooks().backupsFolder = [work] { return (work / "backups").string(); };
    documentHooks().preferencesFolder = [work] { return work.string(); };
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().initDisplay();  // the launch's defaults
    Open3DWaterFallSound = 2;
    boundsWaterFallSound[1] = {20, 150, 655, 552};
    boundsWaterFallSound[2] = {330, 100, 600, 500};
    displayMode2DXSound[2][1] = 0;
    displayMode2DXSound[2][2] = 1;
    const std::string note = (work / "two-waterfalls.brainnote").string();
    {
        Xelo4DrawDocument document;
        DocumentError error;
        ASSERT_TRUE(document.saveToFile(note, Xelo4DrawDocumentType, &error)) << error.localizedFailureReason;
    }
    Open3DWaterFallSound = 0;
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().initDisplay();

    int status = -1;
    const std::string output = runXeloOnScreen(work.string(), "sound-waterfall-reopen", shot.width, shot.height,
                                               "frames 40\nwindows\ngeometry\n"
                                               "print \"RerizEreri WaterFall Window : 1\" setTimeline\n"
                                               "print \"RerizEreri WaterFall Window : 2\" setTimeline\n"
                                               // The launch's windows away, for a look at both.
                                               "close \"Control Panel\"\nclose \"Device\"\n"
                                               "close \"two-waterfalls\"\nclose \"Rawwave Window\"\nframes 20\n"
                                               "screenshot \"" + picture.string() + "\"\nquit\n",
                                               "--simulate " + shellQuoted(note), status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load AM2DSpectrumSound"), std::string::npos);
    ASSERT_TRUE(listed(output, "RerizEreri WaterFall Window : 1"));
    ASSERT_TRUE(listed(output, "RerizEreri WaterFall Window : 2"));
    EXPECT_FALSE(listed(output, "RerizEreri WaterFall Window : 3"));
    EXPECT_EQ(after(output, "GUI: RerizEreri WaterFall Window : 1/setTimeline = "), "0");
    EXPECT_EQ(after(output, "GUI: RerizEreri WaterFall Window : 2/setTimeline = "), "1");
    int frames[3][4] = {};
    for (int n : {1, 2}) {
        const std::string key = "GUI: frame RerizEreri WaterFall Window : " + std::to_string(n) + " ";
        const std::string line = after(output, key);
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d", &frames[n][0], &frames[n][1], &frames[n][2],
                              &frames[n][3]),
                  4)
            << key;
        EXPECT_GE(frames[n][0], 0);
        EXPECT_LE(frames[n][0] + frames[n][2], shot.width);
        EXPECT_LE(frames[n][1] + frames[n][3], shot.height);
    }
    EXPECT_EQ(frames[1][2], 655) << "window 1 keeps its width";
    EXPECT_EQ(frames[2][2], 600) << "window 2 keeps its own";
    EXPECT_GT(frames[2][0], frames[1][0]) << "window 2 stands right of window 1, as saved";
    auto image = platform::readPNG(picture.string());
    ASSERT_TRUE(image) << "no screenshot at " << picture;
    EXPECT_EQ(image->width, shot.width);
    std::error_code ec;
    fs::remove_all(work, ec);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundWaterfallReopen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
