// One minute of Beta training of the left side over a recorded brain note, on the virtual
// clock: the note (a 20 Hz sine, well inside the Beta band) is saved and opened again, a
// play head moves through it at 120 samples a second, the analysis engine transforms it
// every 0.01 s, and the set-up window's Start opens the one-side training window, whose
// tick runs the session: its levels refreshed as its view would draw them, its sounds on
// the capturing output. The session ends in the Beta report with every comparison over
// the reward threshold and one exceeds sound per comparison step.
#include <filesystem>
#include <numbers>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/hooks.h"
#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"
#include "desktop/settings/groups.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "tests/neurofeedback/training_fixture.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

namespace fs = std::filesystem;
namespace nf = neurofeedback;

namespace {

class TrainingEndToEnd : public TrainingTest {
  protected:
    void SetUp() override {
        TrainingTest::SetUp();
        setenv("XELO_RESOURCES", (fs::path(XELO_SOURCE_DIR) / "resources").c_str(), 1);
        nf::registerSessionReportInterfaces();
        registerNeurofeedbackTraining();
        settings::registerSettingsGroups();
        folder = testOutputFolder("neurofeedback") / "endtoend";
        fs::create_directories(folder / "backups");
        documentHooks().backupsFolder = [this] { return (folder / "backups").string(); };
        documentHooks().preferencesFolder = [this] { return folder.string(); };
        AMFFT::sharedAMFFT().resetForTesting();
        AMFFT::sharedAMFFT().fftinit(fftpX.load(), windSape.load());
        output().startCaptureOnMainRunLoop();
        output().takeCaptured();
    }
    void TearDown() override {
        for (AMEEGSpectrumAppController* c : openTrainingControllers()) c->window()->close();
        output().startNullOnMainRunLoop();
        AMFFT::sharedAMFFT().resetForTesting();
        TrainingTest::TearDown();
    }
    static platform::audio::AudioOutput& output() { return platform::audio::AudioOutput::shared(); }

    // Saves a brain note of `seconds` of a 20 Hz sine on every channel and opens it again
    // into cleared buffers.
    void recordAndReopen(int seconds) {
        platform::LogCapture quiet;  // the settings groups' trace lines
        const int samples = seconds * 120;
        auto& port = AMSerialPort::sharedAMSerialPort();
        port.initMalloc(samples);
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < samples; ++i)
                port.putIntToBuffer(
                    c, i, static_cast<int>(122.88 * std::sin(2 * std::numbers::pi * 20 * i / 120.0)));
        ploopStart = 0;
        ploop = samples;
        const std::string note = (folder / "beta.xelo").string();
        {
            Xelo4DrawDocument document;
            DocumentError error;
            ASSERT_TRUE(document.saveToFile(note, Xelo4DrawDocumentType, &error))
                << error.localizedFailureReason;
        }
        const int sample = port.getIntFromBuffer(0, 31);
        port.recCleare();
        ASSERT_NE(port.getIntFromBuffer(0, 31), sample);
        Xelo4DrawDocument reopened;
        DocumentError error;
        ASSERT_TRUE(reopened.openFile(note, Xelo4DrawDocumentType, &error)) << error.localizedFailureReason;
        ASSERT_EQ(port.getIntFromBuffer(0, 30),
                  static_cast<int>(122.88 * std::sin(2 * std::numbers::pi * 5)));
    }

    fs::path folder;
};

}  // namespace

TEST_F(TrainingEndToEnd, AMinuteOfBetaOverARecordingEndsInTheBetaReport) {
    recordAndReopen(90);
    if (HasFatalFailure()) return;
    SampleSpeed = 120;
    sessionlength = 1;
    selectProtocolX = 0;
    selectHemisphericModeX = 1;
    leftMax_value = 10;
    leftMin_value = 2;
    onExceedsSoundX = onInRangeSoundX = onFailstoexceedSoundX = 1;

    // The play head starts five seconds in, so every transform sees recorded samples.
    constexpr int kStart = 600;
    ploop = kStart;
    ploopZEX = kStart;
    auto& loop = platform::RunLoop::main();
    const double t0 = loop.clock().now();
    auto playHead = loop.scheduleTimer(
        0.01, true, [&] { ploop = kStart + static_cast<int>((loop.clock().now() - t0) * 120 + 1e-6); });
    auto analysis = loop.scheduleTimer(0.01, true, [] { AMFFT::sharedAMFFT().timerUpdate(nullptr); });
    // The set-up window's Start: it closes and the one-side training window opens.
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMEEGSpectrumSetting"));
    ASSERT_EQ(openTrainingControllers().size(), 1u);
    AMEEGSpectrumAppController* setup = openTrainingControllers()[0];
    setup->EEGSpectrumX(nullptr);
    EXPECT_FALSE(setup->window()->isVisible());
    loop.advance(0.01);
    ASSERT_EQ(openTrainingControllers().size(), 1u);
    AMEEGSpectrumAppController* training = openTrainingControllers()[0];
    EXPECT_EQ(training->window()->title(), "Threshold Training, One Hemisphere");
    EXPECT_EQ(ploopZ, kStart);

    std::vector<float> heard;
    for (int s = 0; s < 65 && nf::openReportWindows().empty(); ++s) {
        loop.advance(1.0);
        const auto part = output().takeCaptured();
        heard.insert(heard.end(), part.begin(), part.end());
    }
    playHead->invalidate();
    analysis->invalidate();
    loop.advance(1.0);
    const auto tail = output().takeCaptured();
    heard.insert(heard.end(), tail.begin(), tail.end());

    // The training window closed itself and the Beta report opened.
    EXPECT_TRUE(openTrainingControllers().empty());
    // Comparisons at 720, 840, .. 7680: the minute ends at 7800 before a 60th.
    constexpr int kSteps = 59;
    EXPECT_EQ(TotalCountExceeds, kSteps);
    EXPECT_EQ(TotalCountInRange + TotalCountFailsToExceed, 0);
    EXPECT_EQ(openReportX, 1);
    EXPECT_EQ(ShowBarDisplay, 0);
    auto reports = nf::openReportWindows();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->protocol(), 0);
    EXPECT_EQ(reports[0]->field("percentExcceds")->stringValue(), "100");
    EXPECT_EQ(reports[0]->field("percentLower")->stringValue(), "0");
    EXPECT_EQ(reports[0]->field("totalNsessions")->stringValue(), "1");
    EXPECT_EQ(reports[0]->field("hemispheres")->stringValue(), "Left hemisphere");
    EXPECT_FLOAT_EQ(LevelTotalBeta, static_cast<float>(LevelCH1total / kSteps));
    EXPECT_FLOAT_EQ(sessionlengthTotalBeta, 1);

    const auto names = heardSounds(heard);
    EXPECT_EQ(names, std::vector<std::string>(kSteps, "Tink"));
}
