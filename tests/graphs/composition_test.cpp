// The composition graph window headless: compositions by variant, the cancelled file panel,
// rows and labels of the line modes, "Scale", readouts, rebuilds, Add and Remove, the switch
// panel's notification; and the six built-in compositions against stored reference images.
#include <cstdlib>
#include <filesystem>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/AMGraphAppController.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/switch-panel/globals.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/graphs/fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using platform::composer::Composition;
using platform::composer::DataRow;

namespace {

class CompositionGraph : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        registerCompositionGraphInterfaces();
        QCGraphWindow = QCGraphWindowX = 0;
        QCgraphWithText = 2;
        ShowWindowBSmixer = 0;
        boundsSoundMonitorControlWindow = {100, 900, 636, 90};
    }
    void TearDown() override {
        platform::FilePanels::resetPolicy();
        GraphsTest::TearDown();
    }
    AMGraphAppController* open(const char* interface = "AMGraphBMainMenu") {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface));
        auto all = openCompositionGraphs();
        return all.empty() ? nullptr : all.back();
    }
    static std::vector<std::string> labels(const std::vector<GraphRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.label);
        return out;
    }
};

}  // namespace

TEST_F(CompositionGraph, OpeningLoadsTheVariantsCompositionAndSetsTheDefaults) {
    auto* c = open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->view->composition());
    EXPECT_EQ(c->view->composition()->name(), "Graph1");
    EXPECT_EQ(c->window->frame(), platform::NSMakeRect(100, 145, 635, 426));
    EXPECT_EQ(c->window->title(), "Quartz Composer Graph Window");
    EXPECT_EQ(QCGraphWindow, 1);
    EXPECT_EQ(QCGraphWindowX, 1);
    EXPECT_EQ(c->_data.size(), 64u);
    EXPECT_EQ(c->BrainChannel, 3);
    EXPECT_EQ(c->ColorImage, 1);
    EXPECT_EQ(c->FontSize, 0);
    // The setters push nothing; the next step does.
    advance(0.01);
    EXPECT_EQ(std::get<long long>(c->view->value("FontMode")), 3);
    EXPECT_EQ(std::get<long long>(c->view->value("ColorImage")), 1);
    EXPECT_EQ(std::get<long long>(c->view->value("ColorCircle")), 0);
    c->window->close();
    EXPECT_EQ(QCGraphWindow, 0);
    EXPECT_EQ(QCGraphWindowX, 0);
}

TEST_F(CompositionGraph, ACancelledPanelEndsTheSetUpAndClearsTheFlags) {
    QCgraphWithText = 5;
    platform::LogCapture log;
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMGraphBMainMenu"));
    EXPECT_NE(log.text().find("No composition file specified\n"), std::string::npos);
    EXPECT_TRUE(openCompositionGraphs().empty());
    EXPECT_EQ(QCGraphWindow, 0);
    EXPECT_EQ(QCGraphWindowX, 0);
    EXPECT_EQ(stopWindFunction.load(), 0);
    advance(0.1);
    EXPECT_TRUE(platform::Application::shared().windows().empty());

    // A file of ours that names a built-in composition.
    const std::string file = testOutputPath("graphs", "chosen.qtz");
    ASSERT_TRUE(platform::composer::writeCompositionFile(file, "Graph4"));
    platform::FilePanels::setPolicy([file](const platform::FilePanelRequest& r) {
        EXPECT_EQ(r.allowedTypes, std::vector<std::string>{"qtz"});
        return std::optional<std::vector<std::string>>{{file}};
    });
    auto* c = open();
    ASSERT_TRUE(c && c->view->composition());
    EXPECT_EQ(c->view->composition()->name(), "Graph4");
    EXPECT_EQ(c->_filePath, file);
}

TEST_F(CompositionGraph, AnUnknownVariantOrAMissingCompositionLeavesAnEmptyView) {
    QCgraphWithText = 9;
    platform::LogCapture log;
    auto* c = open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->view->composition());
    EXPECT_EQ(log.text().find("Composition loading failed"), std::string::npos);
    advance(0.02);
    EXPECT_EQ(c->_data.size(), 64u);
    EXPECT_EQ(c->displayHereFFTpoint->stringValue(), "256");
}

TEST_F(CompositionGraph, LineModesBuildTheirRowsAndLabels) {
    SampleSpeed = 256;
    fftp = 512;
    auto* c = open();
    ASSERT_TRUE(c);
    advance(0.01);  // the first step rebuilds for the new sizes
    struct Mode {
        int mode;
        size_t rows;
        int font;
    };
    for (const Mode& m : {Mode{0, 8, 0}, Mode{1, 0, 0}, Mode{2, 8, 0}, Mode{3, 16, 1}, Mode{4, 32, 2},
                          Mode{5, 64, 3}, Mode{6, 128, 3}}) {
        SCOPED_TRACE(m.mode);
        c->LineModepopup->selectItemAtIndex(m.mode);
        c->LineModepopup->sendAction();
        EXPECT_EQ(c->_data.size(), m.rows);
        EXPECT_EQ(LineModeX, m.mode);
        if (m.mode != 1) {
            EXPECT_EQ(c->BrainChannel, m.font);
        }
    }
    c->setLineMode(2);
    EXPECT_EQ(c->_data[0].label, "CH 1   (L:R)     CH 2");
    EXPECT_EQ(c->_dataT[0].label, " ");
    EXPECT_EQ(c->_data[3].label, "3: 1.500000");
    EXPECT_EQ(c->tableView->textAt(0, 0), " ");
    c->setLineMode(0);
    EXPECT_EQ(labels(c->_data)[7], "BS 8");
    EXPECT_EQ(c->_data[4].valueL, 8);
    EXPECT_EQ(c->tableView->textAt(0, 0), "BS 1");
}

TEST_F(CompositionGraph, ScaleIsOneOverTheLargestLeftOrRightValue) {
    auto* c = open();
    ASSERT_TRUE(c);
    c->_data = {{"a", 1, 4, 99}, {"b", 2, 0.5, 50}};
    c->updateGraph();
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("Scale")), 0.25);
    c->_data = {{"a", -1, 0, 7}};
    c->updateGraph();
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("Scale")), 1.0);
    c->_data.clear();
    c->updateGraph();
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("Scale")), 1.0);
    EXPECT_TRUE(std::get<std::vector<DataRow>>(c->view->value("Data")).empty());
}

TEST_F(CompositionGraph, ReadoutsShowTimeRatesAndPeaks) {
    auto* c = open();
    ASSERT_TRUE(c);
    SampleSpeed = 1000;
    fftp = 256;
    ploop = 3723500;
    peakFFTA[0].value = 20;
    peakFFTA[0].hz = 10.5f;
    advance(0.01);
    EXPECT_EQ(c->displayHereploop->stringValue(), "01:02:03.500");
    EXPECT_EQ(c->displayHereFFTpoint->stringValue(), "256");
    EXPECT_EQ(c->displayHereFez->stringValue(), "3.90625");
    EXPECT_EQ(c->displayHerePeakV1->stringValue(), "20");
    EXPECT_EQ(c->displayHerePeakF1->stringValue(), "10.5");
    LOGpowerONed = 1;
    advance(0.01);
    EXPECT_EQ(c->displayHerePeakV1->stringValue(), "10");
    EXPECT_DOUBLE_EQ(std::get<double>(c->view->value("PeakLV")), 20);
    // A change of fftp rebuilds the rows at the next step, dropping edits.
    c->tableView->userEdit(0, 1, "edited");
    fftp = 512;
    advance(0.01);
    EXPECT_NE(c->_dataT[1].label, "edited");
    EXPECT_EQ(c->_data[1].label, "1: 1.953125");
    // No sampling rate: the time stays.
    SampleSpeed = 0;
    ploop = 5;
    advance(0.01);
    EXPECT_EQ(c->displayHereploop->stringValue(), "01:02:03.500");
}

// A note's choices all come back: the line mode's own "FontMode" does not replace the saved one.
TEST_F(CompositionGraph, ANoteReopensTheWindowWithItsFrameAndEveryChoice) {
    openFromBrainNote = 1;
    boundsQCGraphWindow = {30, 40, 640, 430};
    LineModeX = 0;
    BrainChannelX = 2;
    FontSizeX = 3;
    ColorImageX = 1;
    TopSideImageONXX = 1;
    auto* c = open();
    openFromBrainNote = 0;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->window->frame(), platform::NSMakeRect(30, 40, 640, 430));
    EXPECT_EQ(c->LineMode, 0);
    EXPECT_EQ(c->BrainChannel, 2);
    EXPECT_EQ(BrainChannelX, 2);
    EXPECT_EQ(c->FontSize, 3);
    EXPECT_EQ(c->ColorImage, 1);
    EXPECT_EQ(c->TopSideImageONX, 1);
    // The first step rebuilds the rows for the sizes and keeps the choice.
    advance(0.01);
    EXPECT_EQ(c->_data.size(), 8u);
    EXPECT_EQ(c->BrainChannel, 2);
}

TEST_F(CompositionGraph, AddRemoveEditAndTheSwitchPanelsNotification) {
    auto* c = open();
    ASSERT_TRUE(c);
    advance(0.01);  // the first step rebuilds the rows for the current sizes
    ShowWindowBSmixer = 1;
    c->setLineMode(0);
    const size_t rows = c->_data.size();
    c->tableView->deselectAll();
    c->removeEntry(nullptr);
    EXPECT_EQ(c->_data.size(), rows);
    c->addEntry(nullptr);
    EXPECT_EQ(c->_data.size(), rows + 1);
    EXPECT_EQ(c->_data.back().label, "Untitled");
    EXPECT_EQ(c->tableView->selectedRow(), static_cast<int>(rows));
    c->removeEntry(nullptr);
    EXPECT_EQ(c->_data.size(), rows);
    c->tableView->userEdit(c->tableView->columnWithIdentifier("valueR"), 2, "7.5abc");
    EXPECT_DOUBLE_EQ(c->_data[2].valueR, 7.5);

    // The brain-state values of CH1 arrive with the notification, slot i + 1 for row i; a
    // row past the twelve slots keeps its value.
    peakSWfftCount[0][3][0].level = 42.0f;
    c->addEntry(nullptr);
    c->addEntry(nullptr);
    c->addEntry(nullptr);
    c->addEntry(nullptr);
    c->_data[11].valueL = 5;
    platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageHMNotification);
    EXPECT_FLOAT_EQ(static_cast<float>(c->_data[2].valueL), 42.0f);
    EXPECT_EQ(c->_data[11].valueL, 5);
    // With the switch panel open the window runs no brain-state step itself but still reads.
    peakSWfftCount[1][1][0].level = 6.0f;
    advance(0.01);
    EXPECT_FLOAT_EQ(static_cast<float>(c->_data[0].valueR), 6.0f);
}

// [the built-in compositions] ------------------------------------------------------------------

namespace {

std::unique_ptr<Composition> fixedInputs(const std::string& name) {
    auto c = platform::composer::builtInComposition(name);
    std::vector<DataRow> rows;
    for (int i = 0; i < 16; ++i)
        rows.push_back({"row " + std::to_string(i), 1.0 + (i * 7) % 11, 1.0 + (i * 5) % 9, 1.0 * ((i * 3) % 8)});
    c->setValue("Data", rows);
    c->setValue("Scale", 1.0 / 11);
    c->setValue("FontMode", 1LL);
    c->setValue("ColorCircle", 0LL);
    c->setValue("ColorImage", 0LL);
    c->setValue("PeakLV", 7.5);
    c->setValue("PeakRV", 4.0);
    c->setValue("PeakLF", 10.25);
    c->setValue("PeakRF", 21.5);
    return c;
}

// Share of pixels that differ by more than a little.
double differing(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(a.pixels[i + k] - b.pixels[i + k]));
        n += d > 24;
    }
    return static_cast<double>(n) / (a.pixels.size() / 4);
}

}  // namespace

TEST(Compositions, EachBuiltInDrawsItsOwnPictureAsItsReference) {
    const fs::path references = fs::path(XELO_SOURCE_DIR) / "tests" / "graphs" / "references";
    const bool update =
        std::getenv("XELO_UPDATE_REFERENCES") && std::string(std::getenv("XELO_UPDATE_REFERENCES")) == "1";
    std::vector<platform::ImageRGBA> pictures;
    for (const std::string& name : platform::composer::builtInCompositionNames()) {
        SCOPED_TRACE(name);
        auto c = fixedInputs(name);
        ASSERT_TRUE(c);
        platform::Canvas2D canvas(400, 294);
        c->render(canvas);
        const auto image = canvas.image();
        const fs::path reference = references / (name + ".png");
        if (update) {
            fs::create_directories(references);
            canvas.writePNG(reference.string());
        }
        auto stored = platform::readPNG(reference.string());
        ASSERT_TRUE(stored) << "no reference " << reference;
        const double off = differing(image, *stored);
        if (off > 0.01) canvas.writePNG(testOutputPath("graphs", name + ".actual.png"));
        EXPECT_LT(off, 0.01) << "see " << testOutputPath("graphs", name + ".actual.png");
        for (const auto& other : pictures) EXPECT_GT(differing(image, other), 0.05);
        pictures.push_back(image);
    }
    EXPECT_FALSE(platform::composer::builtInComposition("Graph7"));
    EXPECT_FALSE(platform::composer::loadCompositionFile("/nonexistent.qtz"));
}
