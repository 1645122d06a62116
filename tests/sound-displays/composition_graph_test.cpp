// The sound composition graph window headless on the virtual clock, its composition a
// recorder of the inputs the window publishes: the opening without a note and from a note,
// compositions by number, the cancelled file panel, a missing bundle composition, the line
// modes' rows, "Scale", readouts, rebuilds, Add, Remove and edits, the sound table kept
// once loaded, the bin and count sources, and the counting of a sine in line mode 0.
#include <filesystem>
#include <map>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/sound_states.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-displays/AMGraphSoundAppController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/sound-displays/fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using platform::composer::DataRow;

namespace {

class SoundCompositionGraph : public SoundDisplaysTest {
  protected:
    void SetUp() override {
        SoundDisplaysTest::SetUp();
        registerSoundCompositionGraphInterfaces();
        Open3DWaterFallBSSound = ShowWindow3DWaterFallBSSound = 0;
        std::fill(std::begin(SoundWaterFallBSWindowNumberList), std::end(SoundWaterFallBSWindowNumberList),
                  0);
        std::fill(boundsWaterFallBSSound, boundsWaterFallBSSound + kMaxNumberedWindows + 1, WindowFrame{});
        for (int* a : {setupLineModeX, setBrainChannelX, setFontSizeX, setColorImageX, SetTopSideImageONX,
                       QCgraphNumberX})
            std::fill(a, a + kMaxNumberedWindows + 1, 0);
        boundsWaterFallBSSoundX = {};
        setWframe3DWaterFallBSSound = 0;
        QCSoundgraphWithText = 2;
        mSampleRateSound = 48000;
        fftpSound = 512;
        didsetReloadSW = 1;
        for (auto* table : {&peakSoundSWfftCount, &peakSoundSWcoherenceCount})
            for (auto& row : *table)
                for (auto& slot : row)
                    for (auto& place : slot) place.level = 0.0f;
        for (auto* p : {&peakFFTASound[0], &peakFFTBSound[0]}) p->value = p->hz = 0.0f;
    }
    void TearDown() override {
        platform::FilePanels::resetPolicy();
        SoundDisplaysTest::TearDown();
        didsetReloadSW = 0;
    }
    // Opens a window by the interface and records every input its composition is given.
    AMGraphAppController* openGraph(const char* interface = "AMGraphSoundBMainMenu") {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface));
        auto all = openSoundCompositionGraphs();
        if (all.empty()) return nullptr;
        AMGraphAppController* c = all.back();
        c->view->didSetValue = [this](std::string_view key, const platform::composer::InputValue&) {
            ++published[std::string(key)];
        };
        return c;
    }
    int windowCount() const { return static_cast<int>(platform::Application::shared().windows().size()); }
    std::map<std::string, int> published;
};

std::vector<std::string> labels(const std::vector<GraphRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.label);
    return out;
}

}  // namespace

TEST_F(SoundCompositionGraph, OpeningWithoutANoteNumbersTheWindowAndSetsTheDefaults) {
    platform::LogCapture log;
    auto* c = openGraph();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->window->title(), "Quartz Composer RerizEreri Graph Window : 1");
    EXPECT_EQ(c->window->frame(), platform::NSMakeRect(400, 0, 635, 428));
    EXPECT_TRUE(c->window->isVisible());
    EXPECT_EQ(c->view->composition()->name(), "Graph1");
    EXPECT_EQ(Open3DWaterFallBSSound, 1);
    EXPECT_EQ(SoundWaterFallBSWindowNumberList[1], c->window->windowNumber());
    EXPECT_EQ(boundsWaterFallBSSound[1], (WindowFrame{400, 0, 635, 428}));
    EXPECT_EQ(QCgraphNumberX[1], 2);
    EXPECT_EQ(ShowWindow3DWaterFallBSSound, 1);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_FALSE(c->backgroundColorWell);
    ASSERT_EQ(c->_data.size(), 64u);
    EXPECT_EQ(c->_data[1].label, "1: 93.750000");
    EXPECT_EQ(c->BrainChannel, 3);
    EXPECT_EQ(c->ColorImage, 1);
    EXPECT_EQ(setupLineModeX[1], 5);
    EXPECT_EQ(setBrainChannelX[1], 3);
    EXPECT_EQ(setColorImageX[1], 1);
    EXPECT_NE(log.text().find("setLineMode = 5\n"), std::string::npos);
    EXPECT_NE(log.text().find("setBrainChannel Font Size= 3\n"), std::string::npos);
    advance(0.01);
    EXPECT_EQ(std::get<long long>(c->view->value("FontMode")), 3);
    EXPECT_EQ(std::get<long long>(c->view->value("ColorImage")), 1);
    EXPECT_EQ(std::get<long long>(c->view->value("ColorCircle")), 0);

    // A second window takes number 2; closing the first renumbers and retitles it at once.
    auto* second = openGraph("AMGraphSoundMainMenu");
    ASSERT_TRUE(second && second != c);
    EXPECT_EQ(second->window->title(), "Quartz Composer RerizEreri Graph Window : 2");
    EXPECT_EQ(Open3DWaterFallBSSound, 2);
    // Not over the first one's title: beside it, as far as the 1280-point screen lets it.
    EXPECT_EQ(second->window->frame(), platform::NSMakeRect(645, 0, 635, 428));
    EXPECT_EQ(boundsWaterFallBSSound[2], (WindowFrame{645, 0, 635, 428}));
    c->window->close();
    EXPECT_EQ(Open3DWaterFallBSSound, 1);
    EXPECT_EQ(ShowWindow3DWaterFallBSSound, 0);
    EXPECT_EQ(second->window->title(), "Quartz Composer RerizEreri Graph Window : 1");
    EXPECT_EQ(setupLineModeX[1], 5);
    advance(0.05);
    EXPECT_EQ(openSoundCompositionGraphs().size(), 1u);
}

TEST_F(SoundCompositionGraph, EachNumberLoadsItsComposition) {
    const std::string file = testOutputPath("sound-displays", "chosen.qtz");
    ASSERT_TRUE(platform::composer::writeCompositionFile(file, "Graph3"));
    int asked = 0;
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        ++asked;
        EXPECT_EQ(r.allowedTypes, std::vector<std::string>{"qtz"});
        return std::optional<std::vector<std::string>>{{file}};
    });
    const char* expected[] = {"Graph1", "Graph1", "Graph1", "Graph2", "Graph3",
                              "Graph3", "Graph4", "Graph5", "Graph6", ""};
    for (int number = 0; number <= 9; ++number) {
        SCOPED_TRACE(number);
        QCSoundgraphWithText = number;
        auto* c = openGraph();
        ASSERT_TRUE(c);
        const auto* composition = c->view->composition();
        EXPECT_EQ(composition ? composition->name() : "", expected[number]);
        EXPECT_EQ(QCgraphNumberX[1], number);
        c->window->close();
        advance(0.02);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Open3DWaterFallBSSound, 0);
}

TEST_F(SoundCompositionGraph, ACancelledPanelClosesTheHalfMadeWindowAndCountsItOut) {
    auto* first = openGraph();
    ASSERT_TRUE(first);
    QCSoundgraphWithText = 5;
    platform::LogCapture log;
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMGraphSoundBMainMenu"));
    EXPECT_NE(log.text().find("No composition file specified\n"), std::string::npos);
    EXPECT_EQ(Open3DWaterFallBSSound, 1);
    EXPECT_EQ(SoundWaterFallBSWindowNumberList[1], first->window->windowNumber());
    EXPECT_EQ(SoundWaterFallBSWindowNumberList[2], 0);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(ShowWindow3DWaterFallBSSound, 1);
    advance(0.05);
    EXPECT_EQ(openSoundCompositionGraphs().size(), 1u);
    EXPECT_EQ(windowCount(), 1);
    // The next window is number 2.
    QCSoundgraphWithText = 3;
    auto* c = openGraph();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->window->title(), "Quartz Composer RerizEreri Graph Window : 2");
}

TEST_F(SoundCompositionGraph, AMissingBundleCompositionLeavesAnEmptyViewAndTheWindowRuns) {
    const fs::path empty = testOutputFolder("sound-displays") / "no-resources";
    fs::create_directories(empty);
    ::setenv("XELO_RESOURCES", empty.c_str(), 1);
    platform::LogCapture log;
    auto* c = openGraph();
    ::unsetenv("XELO_RESOURCES");
    ASSERT_TRUE(c);
    EXPECT_NE(log.text().find("Composition loading failed"), std::string::npos);
    EXPECT_FALSE(c->view->composition());
    advance(0.02);
    EXPECT_EQ(c->_data.size(), 64u);
    EXPECT_GT(published["Data"], 0);
}

TEST_F(SoundCompositionGraph, LineModesBuildTheirRowsAndTheTableShowsTheSecondSet) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    advance(0.01);
    struct Mode {
        int mode;
        size_t rows;
        int font;
    };
    // Modes 1 and 7 leave "FontMode" as it was (0, set before each).
    for (const Mode& m : {Mode{0, 8, 0}, Mode{1, 0, 0}, Mode{2, 8, 0}, Mode{3, 16, 1}, Mode{4, 32, 2},
                          Mode{5, 64, 3}, Mode{6, 128, 3}, Mode{7, 0, 0}}) {
        SCOPED_TRACE(m.mode);
        c->setBrainChannel(0);
        c->setLineMode(m.mode);
        EXPECT_EQ(c->_data.size(), m.rows);
        EXPECT_EQ(c->_dataT.size(), m.rows);
        EXPECT_EQ(setupLineModeX[1], m.mode);
        EXPECT_EQ(c->BrainChannel, m.font);
        if (m.mode >= 2 && m.mode <= 6) {
            EXPECT_EQ(c->_data[0].label, "CH 1   (L:R)     CH 2");
            EXPECT_EQ(c->_dataT[0].label, " ");
            EXPECT_EQ(c->_data[2].label, "2: 187.500000");
            EXPECT_EQ(c->_dataT[2].label, "2: 187.500000");
            EXPECT_EQ(c->_data.back().valueC, static_cast<double>(m.rows - 1));
        }
    }
    // Line mode 0: the starting values; the table shows _dataT while the number is not 0.
    c->setLineMode(0);
    EXPECT_EQ(labels(c->_data),
              (std::vector<std::string>{"BS 1", "BS 2", "BS 3", "BS 4", "BS 5", "BS 6", "BS 7", "BS 8"}));
    EXPECT_EQ(c->_data[4], (GraphRow{"BS 5", 8, 5, 4}));
    peakSoundSWfftCount[0][1][0].level = 30.0f;
    peakSoundSWfftCount[0][2][0].level = 31.0f;
    c->updateDataStorageHM(0);
    EXPECT_EQ(c->_data[0].valueL, 30);
    EXPECT_EQ(c->_dataT[1].valueL, 31);
    EXPECT_EQ(c->_dataT[0], (GraphRow{"BS 1", 2, 1, 8}));  // row 0 of the second set is never refreshed
    EXPECT_EQ(c->tableView->textAt(1, 0), "2");
    QCSoundgraphWithText = 0;
    EXPECT_EQ(c->tableView->textAt(1, 0), "30");
}

TEST_F(SoundCompositionGraph, EveryStepPublishesThreeTimesExceptInLineModeOne) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    advance(0.01);  // the first step rebuilds the rows
    for (int mode : {0, 1, 2, 6}) {
        SCOPED_TRACE(mode);
        c->setLineMode(mode);
        published.clear();
        c->timerUpdate();
        EXPECT_EQ(published["Data"], mode == 1 ? 0 : 3);
        EXPECT_EQ(published["PeakRF"], published["Data"]);
    }
    published.clear();
    platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageSoundHMNotification);
    EXPECT_EQ(published["Data"], 1);
}

TEST_F(SoundCompositionGraph, ScaleIsOneOverTheLargestLeftOrRightValue) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    struct Case {
        std::vector<GraphRow> rows;
        double scale;
    };
    const Case cases[] = {
        {{{"a", 1, 4, 99}, {"b", 2, 0.5, 50}}, 0.25},
        {{{"a", 8, 2, 0}}, 0.125},
        {{{"a", -1, 0, 7}, {"b", 0, -3, 100}}, 1.0},  // valueC never enters the scale
        {{}, 1.0},
    };
    for (const Case& k : cases) {
        c->_data = k.rows;
        c->updateGraph();
        EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("Scale")), k.scale);
        EXPECT_EQ(std::get<std::vector<DataRow>>(c->view->value("Data")).size(), k.rows.size());
    }
}

TEST_F(SoundCompositionGraph, ReadoutsShowTimeSizesAndTheSoundPeaks) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    c->setLineMode(1);  // no transform step to find the input's own peaks
    SampleSpeed = 256;
    ploop = 1000000;
    mSampleRateSound = 44100;
    fftpSound = 1024;
    peakFFTASound[0].value = 20.0f;
    peakFFTASound[0].hz = 1000.0f;
    peakFFTBSound[0].value = 30.0f;
    peakFFTBSound[0].hz = 86.0f;
    advance(0.01);
    EXPECT_EQ(c->displayHereploop->stringValue(), "01:05:06.250");
    EXPECT_EQ(c->displayHereFFTpoint->stringValue(), "1024");
    EXPECT_EQ(c->displayHereSampleSpeed->stringValue(), "44100");
    EXPECT_EQ(c->displayHereFez->stringValue(), "43.066406");
    EXPECT_EQ(c->displayHerePeakV1->stringValue(), "20");
    EXPECT_EQ(c->displayHerePeakF1->stringValue(), "1000");
    EXPECT_EQ(c->displayHerePeakV2->stringValue(), "30");
    EXPECT_EQ(c->displayHerePeakF2->stringValue(), "86");
    c->updateGraph();  // line mode 1 publishes nothing itself
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("PeakRV")), 30);
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("PeakLF")), 1000);
    LOGpowerONed = 1;  // 10^(v/10 - 1)
    advance(0.01);
    EXPECT_EQ(c->displayHerePeakV1->stringValue(), "10");
    EXPECT_EQ(c->displayHerePeakV2->stringValue(), "100");
    c->updateGraph();
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("PeakLV")), 20);  // published as it is
    LOGpowerONed = 0;

    // The bin rows carry the new frequencies at the next step; added rows go.
    c->setLineMode(5);
    EXPECT_EQ(c->_data[1].label, "1: 43.066406");
    c->addEntry(nullptr);
    fftpSound = 256;
    advance(0.01);
    EXPECT_EQ(c->_data.size(), 64u);
    EXPECT_EQ(c->_data[1].label, "1: 172.265625");
    // The EEG rate is no rebuild of this kind; the sound rate is none either until the size changes.
    c->addEntry(nullptr);
    SampleSpeed = 512;
    mSampleRateSound = 48000;
    advance(0.01);
    EXPECT_EQ(c->_data.size(), 65u);
}

TEST_F(SoundCompositionGraph, AddRemoveAndEditKeepBothRowSetsTheSameLength) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    advance(0.01);
    for (int mode : {0, 5}) {
        SCOPED_TRACE(mode);
        c->setLineMode(mode);
        const size_t rows = c->_data.size();
        c->tableView->deselectAll();
        c->removeEntry(nullptr);  // nothing selected: nothing goes
        EXPECT_EQ(c->_data.size(), rows);
        for (int k = 0; k < 5; ++k) c->addEntry(nullptr);
        ASSERT_EQ(c->_data.size(), rows + 5);
        EXPECT_EQ(c->_dataT.size(), c->_data.size());
        EXPECT_EQ(c->tableView->numberOfRows(), static_cast<int>(rows + 5));
        EXPECT_EQ(c->tableView->textAt(0, static_cast<int>(rows + 4)), "Untitled");
        EXPECT_EQ(std::get<std::vector<DataRow>>(c->view->value("Data")).back().label, "Untitled");
        EXPECT_EQ(c->tableView->selectedRow(), static_cast<int>(rows + 4));
        // An edit of an added row lands in the set the table shows.
        c->tableView->userEdit(c->tableView->columnWithIdentifier("valueR"), static_cast<int>(rows + 1),
                               "7.5x");
        EXPECT_DOUBLE_EQ(c->_dataT[rows + 1].valueR, 7.5);
        // Steps read every row that has a source and leave the others.
        c->_data[rows + 4].valueL = 5;
        for (int k = 0; k < 3; ++k) c->timerUpdate();
        if (mode == 0) {
            EXPECT_EQ(c->_data[rows + 4].valueL, 5);  // row 12: past the count slots
            EXPECT_EQ(c->_data[rows + 2].valueL, 0);  // row 10: slot 11
        }
        EXPECT_EQ(c->_dataT.size(), c->_data.size());
        c->tableView->selectRow(1);
        c->removeEntry(nullptr);
        EXPECT_EQ(c->_data.size(), rows + 4);
        EXPECT_EQ(c->_dataT.size(), rows + 4);
    }
}

TEST_F(SoundCompositionGraph, BinModesReadTheSoundSpectraAndCoherence) {
    auto* c = openGraph();
    ASSERT_TRUE(c);
    advance(0.01);
    c->setLineMode(2);
    AMFFT& fft = AMFFT::sharedAMFFT();
    fft.putSoundStoreForTesting(kStoreASound, 3, 12.5);
    fft.putSoundStoreForTesting(kStoreBSound, 3, 4.25);
    c->updateDataStorageHM(10);
    c->updateDataStorageHM(11);
    c->updateDataStorageHM(12);
    EXPECT_EQ(c->_data[3].valueL, 12.5);
    EXPECT_EQ(c->_data[3].valueR, 4.25);
    EXPECT_EQ(c->_dataT[3].valueL, 12.5);
    EXPECT_EQ(c->_data[3].valueC, static_cast<double>(static_cast<float>(fft.CoherenceMSound(512, 3))));
    // Row 0 of the second set stays the blank header.
    EXPECT_EQ(c->_dataT[0], (GraphRow{" ", 0, 0, 0}));
    // The count sources: L and R from the power table, the coherence from its own.
    c->setLineMode(0);
    peakSoundSWfftCount[1][4][0].level = 9.0f;
    peakSoundSWcoherenceCount[4][8][0].level = 3.0f;
    c->updateDataStorageHM(1);
    c->updateDataStorageHM(4);
    c->updateDataStorageHM(3);  // no such source: nothing changes
    EXPECT_EQ(c->_data[3].valueR, 9);
    EXPECT_EQ(c->_data[7].valueC, 3);
    EXPECT_EQ(c->_data[6].valueC, 0);
}

TEST_F(SoundCompositionGraph, TheSoundTableIsDefaultedOnlyWhileNothingLoadedIt) {
    // A note read the table: opening keeps the row it holds.
    soundSWWord(ssw::PLX).setF(1.25f);
    didsetReloadSW = 1;
    ASSERT_TRUE(openGraph());
    EXPECT_FLOAT_EQ(soundSWWord(ssw::PLX).f(), 1.25f);
    // Nothing loaded it yet: the defaults, and a later window keeps what was edited since.
    didsetReloadSW = 0;
    ASSERT_TRUE(openGraph());
    EXPECT_FLOAT_EQ(soundSWWord(ssw::PLX).f(), 2.52f);
    EXPECT_EQ(didsetReloadSW, 1);
    soundSWWord(ssw::PLX).setF(1.5f);
    ASSERT_TRUE(openGraph());
    EXPECT_FLOAT_EQ(soundSWWord(ssw::PLX).f(), 1.5f);
}

TEST_F(SoundCompositionGraph, LineModeZeroCountsASineIntoTheStateWhoseRangeHoldsIt) {
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    didsetReloadSW = 0;  // the window defaults the table: BS3 spans 400..800 Hz
    AMFFT& fft = AMFFT::sharedAMFFT();
    fft.fftinit2(fftpXSound, windSape);
    fft.sinwaveSoundTestPower(5);
    fft.sinwaveSoundTest(439, 0);
    auto* c = openGraph();
    ASSERT_TRUE(c);
    advance(0.01);
    c->setLineMode(0);
    advance(0.5);
    EXPECT_GT(c->_data[2].valueL, 0);
    for (int row : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(c->_data[row].valueL, 0) << row;
    EXPECT_EQ(c->_data[2].valueL, peakSoundSWfftCount[0][3][0].level.load());
    fft.sinwaveSoundTestPower(0);
    fft.sinwaveSoundTest(0, 0);
}

TEST_F(SoundCompositionGraph, ANoteReopensTwoWindowsWithTheirFramesCompositionsAndChoices) {
    XeloversionNumber = 50023;
    applicationisOpened = 1;
    openFromBrainNote = 1;
    const auto sleep = documentHooks().sleep;
    documentHooks().sleep = [](double) {};
    Open3DWaterFallBSSound = 2;
    boundsWaterFallBSSound[1] = {20, 300, 640, 430};
    boundsWaterFallBSSound[2] = {700, 200, 600, 420};
    const int lines[] = {0, 0, 3}, brains[] = {0, 2, 1}, fonts[] = {0, 1, 3}, images[] = {0, 3, 2},
              tops[] = {0, 1, 0}, numbers[] = {0, 3, 8};
    for (int n : {1, 2}) {
        setupLineModeX[n] = lines[n];
        setBrainChannelX[n] = brains[n];
        setFontSizeX[n] = fonts[n];
        setColorImageX[n] = images[n];
        SetTopSideImageONX[n] = tops[n];
        QCgraphNumberX[n] = numbers[n];
    }
    Xelo4DrawDocument::sharedXelo4DrawDocument().windowOpingseting(1);
    openFromBrainNote = 0;
    const auto all = openSoundCompositionGraphs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(Open3DWaterFallBSSound, 2);
    EXPECT_EQ(UseDidMove, 1);
    const char* names[] = {"", "Graph2", "Graph6"};
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        AMGraphAppController& c = *all[static_cast<size_t>(n - 1)];
        EXPECT_EQ(c.window->title(), "Quartz Composer RerizEreri Graph Window : " + std::to_string(n));
        const WindowFrame& f = boundsWaterFallBSSound[n];
        EXPECT_EQ(c.window->frame(), platform::NSMakeRect(f.x, f.y, f.width, f.height));
        EXPECT_EQ(c.view->composition()->name(), names[n]);
        EXPECT_EQ(c.LineMode, lines[n]);
        EXPECT_EQ(c.BrainChannel, brains[n]);
        EXPECT_EQ(c.FontSize, fonts[n]);
        EXPECT_EQ(c.ColorImage, images[n]);
        EXPECT_EQ(c.TopSideImageONX, tops[n]);
        EXPECT_EQ(c.SetTopSideImageONBox->state(), tops[n]);
        EXPECT_EQ(QCgraphNumberX[n], numbers[n]);
        EXPECT_EQ(setBrainChannelX[n], brains[n]);
    }
    EXPECT_EQ(setWframe3DWaterFallBSSound, 0);
    // The first step rebuilds the rows and keeps every window's "FontMode".
    advance(0.01);
    for (int n : {1, 2}) EXPECT_EQ(all[static_cast<size_t>(n - 1)]->BrainChannel, brains[n]) << n;
    // The note's frames hold until the user moves a window.
    all[1]->window->setFrame(platform::NSMakeRect(710, 210, 600, 420));
    EXPECT_EQ(boundsWaterFallBSSound[2], (WindowFrame{710, 210, 600, 420}));
    documentHooks().sleep = sleep;
    XeloversionNumber = 0;
}

TEST_F(SoundCompositionGraph, ATwelfthWindowIsRefused) {
    for (int k = 1; k <= 11; ++k) ASSERT_TRUE(openGraph());
    EXPECT_EQ(Open3DWaterFallBSSound, 11);
    platform::LogCapture log;
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMGraphSoundBMainMenu"));
    EXPECT_NE(log.text().find("no room for another"), std::string::npos);
    EXPECT_EQ(Open3DWaterFallBSSound, 11);
    advance(0.05);
    EXPECT_EQ(openSoundCompositionGraphs().size(), 11u);
    EXPECT_EQ(windowCount(), 11);
}
