// Player windows: the set-up from the media browser (folder, single file) and from a
// document, the titles and pop-ups, the counters, the file list and the opening of a row,
// start-all and stop-all, and what is stored for a document.
#include <memory>

#include "desktop/document/document.h"
#include "platform/audio/devices.h"
#include "platform/audio/virtual_system.h"
#include "tests/sound-players/window_fixture.h"

namespace {

using Window = SoundPlayerWindowTest;

TEST_F(Window, TenOpeningsGiveTheTenSlotsInTurnThenSlotZero) {
    const auto tones = fiveTones();
    SendSoundAstr[5] = "before";
    std::vector<AMSoundController*> players;
    for (int i = 0; i < 11; ++i) {
        handOverFolder(tones);
        players.push_back(&openNext());
        EXPECT_EQ(players.back()->slot(), i % 10) << i;
        if (i == 0) {
            // Only the first slot-0 set-up resets the family.
            EXPECT_EQ(firsttimeAMSoundController, 1);
            EXPECT_EQ(SendSoundAstr[5], " ");
            SendSoundAstr[5] = "kept";
        }
    }
    EXPECT_EQ(SendSoundAstr[5], "kept");
    EXPECT_EQ(title(*players[0]), "Music (1 sounds bank)");
    EXPECT_EQ(title(*players[1]), "Music ( 2 sounds bank)");
    EXPECT_EQ(title(*players[8]), "Music ( 9 sounds bank)");
    EXPECT_EQ(title(*players[9]), "Music ( 0 sounds bank)");
    EXPECT_EQ(title(*players[10]), "Music (1 sounds bank)");
    EXPECT_EQ(SoundWindowOpenNumer, 11);
    EXPECT_EQ(stopWindFunction.load(), 0);
    for (AMSoundController* p : players) {
        EXPECT_EQ(p->RowsCountX, 5);
        EXPECT_EQ(RowsCountA[p->slot()], 5);
        EXPECT_EQ(p->slotRow().paths[4], tones[4]);
        // Nothing drives a new player yet: it keeps no timer.
        EXPECT_FALSE(p->hasTimer());
        EXPECT_EQ(button(*p), "||");
    }

    // Closing one of several leaves the rotation; closing the last sends it back to slot 0.
    closePlayer(*players[3]);
    EXPECT_EQ(openSound, 1);
    EXPECT_EQ(SoundWindowOpenNumer, 10);
    closeAllSoundPlayers();
    platform::RunLoop::main().advance(0.01);
    EXPECT_EQ(SoundWindowOpenNumer, 0);
    EXPECT_EQ(openSound, 0);
}

TEST_F(Window, TheBrainSourcePopupsFollowTheChannelConfiguration) {
    const auto tones = fiveTones();
    struct Case {
        int config;
        std::vector<std::string> items;
    };
    const std::vector<std::string> four = {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence",
                                           "CH 3 & CH 4 Coherence", "CH 1 & CH 3 Coherence",
                                           "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence",
                                           "CH 2 & CH 3 Coherence"};
    const Case cases[] = {
        {0, {"CH 1", "---"}},
        {1, {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"}},
        {2, {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"}},
        {3, four},
        {7, four},
    };
    for (const Case& c : cases) {
        DeviceConfig = c.config;
        AMSoundController& p = openFolder(tones);
        for (platform::PopUpButton* popup : {p.outlet.RerizEreri, p.outlet.SpeedBrain, p.outlet.VolumeBrain}) {
            EXPECT_EQ(popup->itemTitles(), c.items) << c.config;
            EXPECT_EQ(popup->indexOfSelectedItem(), 0);
        }
        EXPECT_EQ(p.outlet.SoundPFC->numberOfItems(), 9);
        EXPECT_EQ(p.outlet.SoundPFC->itemTitleAtIndex(8), "BS8");
        EXPECT_EQ(p.outlet.SelectSound->itemTitles(),
                  (std::vector<std::string>{"By Mouse click", "Auto Next", "Random select"}));
    }
}

TEST_F(Window, ABrowserPlayerStartsFromTheDefaults) {
    const auto tones = fiveTones();
    PlaymodeA[0] = 3;
    setSelectSoundNumberA[0] = 2;
    AMSoundController& p = openFolder(tones);
    const float bands[] = {p.EyedeltaLSlider_value, p.EyedeltaHSlider_value, p.ThetaLSlider_value,
                           p.ThetaHSlider_value,    p.AlphaLSlider_value,    p.AlphaHSlider_value,
                           p.BetaLSlider_value,     p.BetaHSlider_value};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(bands[k], static_cast<float>(k));
    EXPECT_EQ(p.VolumeSlider_value, 2.0f);
    EXPECT_EQ(p.SpeedSlider_value, 32.0f);
    EXPECT_EQ(p.PlaymodeX, 1);
    EXPECT_EQ(p.setSelectSoundNumberX, 0);
    ASSERT_TRUE(p.gMovie);
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_EQ(p.fileName, "tone1.wav");
    EXPECT_NE(log.text().find("playX"), std::string::npos);
}

TEST_F(Window, ADocumentPlayerTakesItsFolderFromItsFirstPath) {
    RowsCountA[2] = 1;
    SendSoundBstr[0] = "/Users/x/Music/a.wav";
    SoundOpenFromFile = 1;
    openSound = 3;
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMDrawerSoundB"));
    SoundOpenFromFile = 0;
    AMSoundController& p = *openSoundPlayers().back();
    EXPECT_EQ(p.slot(), 2);
    EXPECT_EQ(outCHAR.get(), "/Users/x/Music");
    EXPECT_STREQ(outCHARs, "Music");
    EXPECT_EQ(title(p), "Music ( 3 sounds bank)");
    EXPECT_EQ(openFromSFolder, 1);
    EXPECT_EQ(p.soundNameArray2, std::vector<std::string>{"a.wav"});
    // The file is not there: the player stands without a sound.
    EXPECT_FALSE(p.gMovie);
    // Slot 0 was not reset by a document's opening.
    EXPECT_EQ(firsttimeAMSoundController, 0);
}

TEST_F(Window, ADocumentPlayerWithoutRowsOrFolderEndsWithNoSound) {
    struct Case {
        int rows;
        std::string path0;
    };
    for (const Case& c : {Case{0, "/Users/x/Music/a.wav"}, Case{1, "a.wav"}, Case{1, " "}}) {
        RowsCountA[0] = c.rows;
        SendSoundstr[0] = c.path0;
        outCHAR.store("/elsewhere/b.wav");
        SoundOpenFromFile = 1;
        ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMDrawerSound"));
        SoundOpenFromFile = 0;
        AMSoundController& p = *openSoundPlayers().back();
        EXPECT_FALSE(p.gMovie) << c.path0;
        EXPECT_EQ(p.folderName, "") << c.path0;
        EXPECT_EQ(outCHAR.get(), "") << c.path0;
    }
}

TEST_F(Window, ARowOfTheListOpensAndStartsItsFile) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    ASSERT_EQ(p.outlet.soundName->numberOfRows(), 5);
    EXPECT_EQ(p.outlet.soundName->textAt(0, 2), "tone3.wav");
    EXPECT_TRUE(p.outlet.soundName->usesAlternatingRowBackgroundColors());
    EXPECT_FALSE(p.outlet.movieTrackMediaTypes->usesAlternatingRowBackgroundColors());
    p.outlet.soundName->clickRow(2);
    EXPECT_EQ(p.selectedRowX, 2);
    EXPECT_EQ(p.fileName, "tone3.wav");
    EXPECT_NE(log.text().find("2 \n"), std::string::npos);
    ASSERT_TRUE(p.gMovie);
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_EQ(button(p), "||");
    play(0.05);
    EXPECT_NEAR(toneHzOf(play(0.2)), 600, 15);

    // The same row again changes nothing; the cells cannot be edited.
    auto* movie = p.gMovie.get();
    p.outlet.soundName->clickRow(2);
    EXPECT_EQ(p.gMovie.get(), movie);
    p.outlet.soundName->userEdit(0, 2, "renamed");
    EXPECT_EQ(p.outlet.soundName->textAt(0, 2), "tone3.wav");
    // A row the table never asks for is only logged.
    EXPECT_EQ(p.tableView_objectValueForTableColumn(9), "");
    EXPECT_NE(log.text().find("rowIndex >= 0 && rowIndex < [soundNameArray2 count]"), std::string::npos);
}

TEST_F(Window, AClickOnTheListHeaderKeepsAndTracesTheSelectedColumn) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    p.outlet.soundName->clickRow(1);
    auto* movie = p.gMovie.get();
    p.selectedColumnX = 7;
    p.outlet.soundName->clickHeader(0);
    EXPECT_EQ(p.selectedColumnX, 0);
    EXPECT_NE(log.text().find("0 : "), std::string::npos);
    EXPECT_EQ(p.gMovie.get(), movie) << "the header click opens nothing";
    EXPECT_EQ(p.selectedRowX, 1);
    // Without column selection the table has no selected column to give.
    p.outlet.soundName->setAllowsColumnSelection(false);
    p.outlet.soundName->clickHeader(0);
    EXPECT_EQ(p.selectedColumnX, -1);
    EXPECT_NE(log.text().find("-1 : "), std::string::npos);
}

TEST_F(Window, TheChosenRowIsKeptWithinTheList) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    struct Case {
        int row, opened;
    };
    for (const Case c : {Case{5, 4}, Case{7, 4}, Case{3, 3}}) {
        p.selectedRowX = c.row;
        p.MovieSoundSelectOpen();
        EXPECT_EQ(p.selectedRowX, c.opened);
        EXPECT_EQ(p.fileName, "tone" + std::to_string(c.opened + 1) + ".wav");
        EXPECT_EQ(p.movieStop, 1);
        EXPECT_EQ(p.outlet.soundName->selectedRow(), -1);
    }
    // A row below the list opens nothing.
    auto* movie = p.gMovie.get();
    p.selectedRowX = -1;
    p.MovieSoundSelectOpen();
    EXPECT_EQ(p.gMovie.get(), movie);
}

TEST_F(Window, ADeletedFileLeavesTheViewEmptyAndTheNextRowPlays) {
    const auto tones = fiveTones("Deleted");
    AMSoundController& p = openFolder(tones);
    std::filesystem::remove(tones[1]);
    p.outlet.soundName->clickRow(1);
    EXPECT_FALSE(p.gMovie);
    EXPECT_EQ(p.outlet.movieViewObject->movie(), nullptr);
    EXPECT_EQ(p.outlet.movieTimeScale->stringValue(), "");
    p.play(p.outlet.playButton);
    p.outlet.soundName->clickRow(3);
    ASSERT_TRUE(p.gMovie);
    EXPECT_TRUE(p.gMovie->isPlaying());
}

TEST_F(Window, ASingleFilePlayerFollowsTheSharedPath) {
    const auto tones = fiveTones();
    AMSoundController& p = openFile(tones[0]);
    EXPECT_EQ(p.numberOfRowsInTableView(), 0);
    EXPECT_EQ(title(p).rfind("tone1.wav", 0), 0u);
    ASSERT_TRUE(p.gMovie);
    EXPECT_EQ(p.outlet.autoPlayEnabled->stringValue(), "single file");
    EXPECT_EQ(p.outlet.trackCount->stringValue(), "tone1.wav");
    // Stored as a list of one.
    EXPECT_EQ(RowsCountA[0], 1);
    EXPECT_EQ(SendSoundstr[0], tones[0]);

    outCHAR.store(tones[3]);
    p.movieOpenX(0);
    p.playX();
    play(0.05);
    EXPECT_NEAR(toneHzOf(play(0.2)), 800, 15);

    // A folder opened in another player: rows open again; a row this player lacks opens
    // nothing.
    AMSoundController& q = openFolder(tones);
    EXPECT_EQ(openFromSFolder, 1);
    auto* movie = p.gMovie.get();
    p.movieOpenX(0);
    EXPECT_EQ(p.gMovie.get(), movie);
    q.movieOpenX(4);
    EXPECT_EQ(q.fileName, "tone5.wav");
}

TEST_F(Window, StartAllAndStopAllReachTheOpenWindowsOnly) {
    const auto tones = fiveTones();
    AMSoundController& a = openFolder(tones);
    AMSoundController& b = openFolder(tones);
    AMSoundController& closed = openFolder(tones);
    closePlayer(closed);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(SetSoundStopNotification, this);
    for (AMSoundController* p : {&a, &b}) {
        EXPECT_FALSE(p->gMovie->isPlaying());
        EXPECT_EQ(button(*p), ">");
    }
    play(1.0);  // both sounds would have ended by now
    center.post(SetSoundPlayNotification, this);
    for (AMSoundController* p : {&a, &b}) {
        EXPECT_TRUE(p->gMovie->isPlaying());
        EXPECT_EQ(button(*p), "||");
    }
    EXPECT_EQ(openSoundPlayers().size(), 2u);
}

TEST_F(Window, AFolderOfMoreThan128FilesListsAllAndStoresTheFirst128) {
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i) paths.push_back("/music/many/" + std::to_string(i) + ".wav");
    AMSoundController& p = openFolder(paths);
    EXPECT_EQ(p.RowsCountX, 200);
    EXPECT_EQ(p.numberOfRowsInTableView(), 200);
    EXPECT_EQ(RowsCountA[0], 128);
    EXPECT_EQ(SendSoundstr[127], paths[127]);
    EXPECT_EQ(SendSoundAstr[0], " ");  // the next slot's list is untouched
    p.selectedRowX = 150;
    p.MovieSoundSelectOpen();
    EXPECT_EQ(p.fileName, "150.wav");
}

TEST_F(Window, AStoredRowCountIsUsedWithin0To128) {
    for (int k = 0; k < kSoundPathEntries; ++k) SendSoundCstr[k] = "/m/x/" + std::to_string(k) + ".wav";
    struct Case {
        int stored, rows;
    };
    for (const Case c : {Case{500, 128}, Case{-4, 0}, Case{3, 3}}) {
        RowsCountA[3] = c.stored;
        SoundOpenFromFile = 1;
        ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMDrawerSoundC"));
        SoundOpenFromFile = 0;
        AMSoundController& p = *openSoundPlayers().back();
        EXPECT_EQ(p.RowsCountX, c.rows) << c.stored;
        EXPECT_EQ(p.numberOfRowsInTableView(), c.rows) << c.stored;
    }
}

TEST_F(Window, ANoteReopensItsPlayersWithTheirLists) {
    const auto tones = fiveTones();
    // A single file on slot 0, folders on slots 2 and 5.
    openFile(tones[2]);
    openSound = 2;
    openFolder({tones[0], tones[1]});
    openSound = 5;
    openFolder(tones);
    closeAllSoundPlayers();
    platform::RunLoop::main().advance(0.01);
    outCHAR.store("/unrelated/place.wav");

    Xelo4DrawDocument document;
    log.clear();
    document.SoundOpenFromFileAction();
    EXPECT_EQ(SoundOpenFromFile, 0);
    EXPECT_NE(log.text().find("sound is on \n"), std::string::npos) << log.text();
    const auto players = openSoundPlayers();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0]->slot(), 0);
    EXPECT_EQ(players[0]->soundNameArray, std::vector<std::string>{tones[2]});
    EXPECT_EQ(players[0]->fileName, "tone3.wav");
    ASSERT_TRUE(players[0]->gMovie);
    EXPECT_EQ(players[1]->slot(), 2);
    EXPECT_EQ(players[1]->soundNameArray, (std::vector<std::string>{tones[0], tones[1]}));
    EXPECT_EQ(players[2]->slot(), 5);
    EXPECT_EQ(players[2]->soundNameArray, tones);
    EXPECT_EQ(title(*players[2]), "Music ( 6 sounds bank)");
    for (AMSoundController* p : players) EXPECT_TRUE(p->gMovie && p->gMovie->isPlaying());
}

TEST_F(Window, EveryPlayerTracesQuitOnce) {
    const auto tones = fiveTones();
    openFolder(tones);
    openFolder(tones);
    log.clear();
    platform::NotificationCenter::defaultCenter().post("NSApplicationWillTerminateNotification");
    size_t n = 0;
    for (size_t at = log.text().find("applicationWillTerminate"); at != std::string::npos;
         at = log.text().find("applicationWillTerminate", at + 1))
        ++n;
    EXPECT_EQ(n, 2u);
}

}  // namespace

namespace {

TEST_F(SoundPlayerWindowTest, TextsTooLongForTheSharedBuffersAreNotStored) {
    struct Case {
        std::string path0;
        bool folderKept, nameKept;
    };
    const std::string longFolder = "/" + std::string(1100, 'f');
    const std::string longName = "/m/" + std::string(300, 'n');
    for (const Case& c : {Case{longFolder + "/a.wav", false, false}, Case{longName + "/a.wav", true, false},
                          Case{"/m/short/a.wav", true, true}}) {
        RowsCountA[0] = 1;
        SendSoundstr[0] = c.path0;
        SoundOpenFromFile = 1;
        ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMDrawerSound"));
        SoundOpenFromFile = 0;
        EXPECT_FALSE(outCHAR.wasCut());
        const std::string folder = c.path0.substr(0, c.path0.rfind('/'));
        EXPECT_EQ(outCHAR.get(), c.folderKept ? folder : "") << c.path0.size();
        const std::string name = folder.substr(folder.rfind('/') + 1);
        EXPECT_EQ(std::string(outCHARs), c.nameKept ? name : "") << c.path0.size();
    }
    char buffer[4] = "abc";
    EXPECT_FALSE(AMSoundController::NSStringToCX(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    const std::string fits = "xyz", over = "wxyz";
    EXPECT_TRUE(AMSoundController::NSStringToCX(&fits, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "xyz");
    EXPECT_FALSE(AMSoundController::NSStringToCX(&over, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

}  // namespace

namespace {

TEST_F(SoundPlayerWindowTest, ANewPlayerHidesNoOtherWindowsTitleBar) {
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    platform::Window other(platform::NSMakeRect(screen.minX() + 40, screen.maxY() - 300, 760, 300),
                           platform::NSStandardWindowMask, "Other");
    other.makeKeyAndOrderFront();
    AMSoundController& p = openFolder(fiveTones());
    const platform::Rect f = p.outlet.movieWindow->frame(), o = other.frame();
    const bool coversTitle = f.minX() < o.maxX() && o.minX() < f.maxX() &&
                             f.minY() < o.maxY() && o.maxY() - platform::kTitleBarHeight < f.maxY();
    EXPECT_FALSE(coversTitle) << f.minX() << "," << f.minY() << " " << f.size.width << "x" << f.size.height
                              << " screen " << screen.size.width << "x" << screen.size.height;
}

}  // namespace

// Without an output device the player plays nothing and its read-outs stay empty: one line
// under the list says why; with a device there is no such line and the list runs down to
// the transport.
TEST_F(Window, ALineUnderTheListSaysWhenNoOutputDeviceIsThere) {
    namespace audio = platform::audio;
    const auto tones = fiveTones();
    audio::VirtualDevice speakers;
    speakers.info.id = 1;
    speakers.info.name = "Speakers";
    speakers.info.outputChannels = 2;
    speakers.info.defaultOutput = true;
    const struct {
        std::vector<audio::VirtualDevice> devices;
        const char* line;
    } cases[] = {{{}, "No sound output device was found"}, {{speakers}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(c.devices, true));
        AMSoundController& p = openFolder(tones);
        platform::View& content = p.outlet.movieWindow->contentView();
        auto* line = content.find<platform::TextField>("noSoundDevice");
        EXPECT_EQ(line ? line->stringValue() : std::string(), c.line);
        const auto* list = content.find<platform::TableView>("soundName");
        ASSERT_NE(list, nullptr);
        if (line) EXPECT_GE(list->frame().minY(), line->frame().maxY()) << "the line under the list";
        else
            EXPECT_EQ(list->frame().minY(), 80);
    }
    audio::useAudioSystem(nullptr);
}
