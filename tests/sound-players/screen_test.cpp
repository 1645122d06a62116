// The sound players in the running program: a brain note saved with two players open (a
// folder of five tones on slot 0, one tone on slot 1) reopens both, playing; a folder opened
// from the media browser plays and, its drawer's brain switches clicked, follows the
// simulated EEG. On a virtual X
// screen at 1280 x 800 and 1024 x 768 the slot-0 window is shot as it opens, then with its
// drawer and its properties panel open. The PNGs stay in the test's output folder for a look. The
// screen runs skip without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/sound_slots.h"
#include "desktop/settings/groups.h"
#include "desktop/shell/FSNodeInfo.h"
#include "platform/audio/sound_file.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// Five tones in work/Music and a note that reopens them in slot 0 and the third in slot 1.
std::string writeTonesAndNote(const fs::path& work) {
    fs::create_directories(work / "Music");
    fs::create_directories(work / "backups");
    std::vector<std::string> tones;
    for (int k = 1; k <= 5; ++k) {
        const std::string path = (work / "Music" / ("tone" + std::to_string(k) + ".wav")).string();
        // Long enough to be still playing when a loaded machine has shown the window (a
        // player whose sound ended shows its play button again); mono at a low rate, small.
        constexpr int kRate = 8000;
        std::vector<float> s(static_cast<size_t>(kRate) * 90);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(0.2 * std::sin(2 * M_PI * 200 * k * i / kRate));
        EXPECT_TRUE(platform::audio::writeFloatWav(path, kRate, 1, s));
        tones.push_back(path);
    }
    settings::registerSettingsGroups();
    documentHooks().backupsFolder = [work] { return (work / "backups").string(); };
    documentHooks().preferencesFolder = [work] { return work.string(); };
    for (const SoundPathArray& list : kSoundPathArrays)
        for (int i = 0; i < kSoundPathEntries; ++i) list.entries[i] = " ";
    for (int i = 0; i < 5; ++i) SendSoundstr[i] = tones[static_cast<size_t>(i)];
    SendSoundAstr[0] = tones[2];
    RowsCountA[0] = 5;
    RowsCountA[1] = 1;
    firsttimeAMSoundController = 1;
    setSoundSetupSaveX = 1;
    // A brain note by its own extension (a ".xelo" file is an older version's recorded data).
    const std::string note = (work / "with-sounds.brainnote").string();
    Xelo4DrawDocument document;
    DocumentError error;
    EXPECT_TRUE(document.saveToFile(note, Xelo4DrawDocumentType, &error));
    setSoundSetupSaveX = 0;
    return note;
}

class SoundPlayerScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundPlayerScreen, ANoteReopensItsPlayersPlaying) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("sound-players");
    const fs::path work = dir / ("players-" + shot.name() + "-" + std::to_string(::getpid()));
    const std::string note = writeTonesAndNote(work);

    const fs::path window = dir / ("sound-player-" + shot.name() + ".png");
    const fs::path drawer = dir / ("sound-player-drawer-" + shot.name() + ".png");
    for (const fs::path& p : {window, drawer}) fs::remove(p);
    const std::string title = "\"Music (1 sounds bank)\"";
    const std::string commands = "frames 30\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n"
                                 "close \"Music ( 2 sounds bank)\"\nframes 20\nwindows\n"
                                 "waittitle " + title + " playButton || 900\ntitle " + title +
                                 " playButton\nclickin " + title + " soundName 40 8\nframes 5\nscreenshot \"" + window.string() +
                                 "\"\nclick " + title + " toggleLeftDrawer\nframes 10\nclick " + title +
                                 " movieProperties\nframes 10\nscreenshot \"" + drawer.string() + "\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(work.string(), "sounds", shot.width, shot.height, commands,
                                               "--simulate " + shellQuoted(note), status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Music (1 sounds bank)\n"), std::string::npos);
    EXPECT_NE(output.find("folderName=Music \n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Music (1 sounds bank)/playButton title = ||\n"), std::string::npos);
    EXPECT_NE(output.find("0 : "), std::string::npos) << "a click on the list's header";
    for (const fs::path& p : {window, drawer}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
    fs::remove_all(work);
}

// The row of `name` in the media browser's column for `folder` (-1 when it is not shown).
int browserRow(const std::string& folder, const std::string& name) {
    const auto items = FSNodeInfo(nullptr, folder).visibleSubNodes();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->lastPathComponent() == name) return static_cast<int>(i);
    return -1;
}

TEST_P(SoundPlayerScreen, AFolderChosenInTheMediaBrowserPlays) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    // A folder the browser reaches in two clicks from its first column, listed early there.
    const std::string name = "+xelo-sounds-" + shot.name() + "-" + std::to_string(::getpid());
    // A folder of the root that the browser shows on its first screen and that takes a
    // folder of ours (the machine's /tmp lies past the first screen of rows).
    // The two sizes run at once: each takes a folder of its own, so that neither moves the
    // other's rows.
    const std::vector<const char*> bases = shot.width == 1280
                                               ? std::vector<const char*>{"/media", "/srv", "/mnt", "/opt"}
                                               : std::vector<const char*>{"/mnt", "/opt", "/media", "/srv"};
    fs::path base, music;
    for (const char* candidate : bases) {
        std::error_code ec;
        const int row = browserRow("/", fs::path(candidate).filename().string());
        if (row < 0 || row > 14 || !fs::create_directories(fs::path(candidate) / name, ec) || ec) continue;
        base = candidate;
        music = base / name;
        break;
    }
    if (music.empty()) GTEST_SKIP() << "no folder of the root on the browser's first screen takes ours";
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } removeMusic{music};
    for (int k = 1; k <= 3; ++k) {
        std::vector<float> s(2 * 44100 * 4);
        for (size_t i = 0; i < s.size() / 2; ++i)
            s[2 * i] = s[2 * i + 1] = static_cast<float>(0.2 * std::sin(2 * M_PI * 300 * k * i / 44100.0));
        ASSERT_TRUE(platform::audio::writeFloatWav((music / ("sound" + std::to_string(k) + ".wav")).string(),
                                                   44100, 2, s));
    }
    const int baseRow = browserRow("/", base.filename().string()), folderRow = browserRow(base.string(), name);
    if (folderRow < 0 || folderRow > 14) {
        GTEST_SKIP() << "the folder is not on the browser's first screen of rows";
    }
    const fs::path dir = testOutputFolder("sound-players");
    const fs::path shotFile = dir / ("sound-player-browser-" + shot.name() + ".png");
    fs::remove(shotFile);
    const std::string title = "\"" + name + " (1 sounds bank)\"";
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Media Browser\"\nframes 10\n"
        "clickin \"Media Browser\" browser 40 " +
        std::to_string(20 * baseRow + 10) +
        "\nframes 5\n"
        "clickin \"Media Browser\" browser 220 " +
        std::to_string(20 * folderRow + 10) +
        "\nframes 5\n"
        // The player opens and starts playing when the machine gets to it: the script waits
        // for its play button to show "||" (900 frames: a deadline for a player that never
        // plays).
        "click \"Media Browser\" Sounds\nwaittitle " +
        title + " playButton || 900\nwindows\ntitle " + title +
        " playButton\n"
        "click " +
        title +
        " toggleLeftDrawer\nframes 10\n"
        // The brain drives it: the rhythm chooses the next sound, the levels its rate and volume.
        "click " +
        title + " setUseBSON\nframes 10\nclick " + title + " setSpeedControl\nframes 10\nclick " + title +
        " setVolumeControl\nframes 30\nprint " + title + " setUseBSON\nprint " + title +
        " setVolumeTimeSpeedControl\nprint " + title + " displayHereRate\nprint " + title +
        " displayHereploop\nprint " + title + " displayHeresoundName\nscreenshot \"" + shotFile.string() +
        "\"\nquit\n";
    int status = -1;
    const fs::path work = dir / ("browser-" + shot.name() + "-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string output =
        runXeloOnScreen(work.string(), "browser", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window " + name + " (1 sounds bank)\n"), std::string::npos);
    EXPECT_NE(output.find("fileName=sound1.wav \n"), std::string::npos);
    EXPECT_NE(output.find("(1 sounds bank)/playButton title = ||\n"), std::string::npos);
    const std::string window = "GUI: " + name + " (1 sounds bank)/";
    EXPECT_NE(output.find(window + "setUseBSON = 1\n"), std::string::npos);
    EXPECT_NE(output.find(window + "setVolumeTimeSpeedControl = 1\n"), std::string::npos);
    // The first tick after the switch chose and opened a row.
    EXPECT_NE(output.find("MovieSoundSelectOpen\n"), std::string::npos);
    for (const char* readout : {"displayHereRate = ", "displayHereploop = ", "displayHeresoundName = sound"})
        EXPECT_NE(output.find(window + readout), std::string::npos) << readout;
    EXPECT_EQ(output.find(window + "displayHereRate = \n"), std::string::npos);
    EXPECT_EQ(output.find(window + "displayHereploop = \n"), std::string::npos);
    auto image = platform::readPNG(shotFile.string());
    ASSERT_TRUE(image) << "no screenshot at " << shotFile;
    EXPECT_EQ(image->width, shot.width);
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundPlayerScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
