// The export window "MainExportdata" driven headless through its controls: the stretch
// steppers and set-zero button, the exclusive kind switches and the column controls they
// show, the "other..." fields, the channels the device set-up sets, the save sheet and the
// file it writes, and the controller ending with its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "desktop/transport/SetPortView.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/files.h"
#include "platform/foundation/runloop.h"
#include "tests/document/export_fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class ExportWindow : public ExportTest {
  protected:
    void SetUp() override {
        ExportTest::SetUp();
        registerExportWindow();
    }
    void TearDown() override {
        while (openExportWindowCount() > 0) exportWindowController(0)->window->close();
        platform::RunLoop::main().runOnce();
        platform::FilePanels::resetPolicy();
        ExportTest::TearDown();
    }
    // Opens a new window the way the menu command does.
    DataExport& open() {
        EXPECT_TRUE(platform::loadNibNamed("MainExportdata"));
        return *exportWindowController(openExportWindowCount() - 1);
    }
};

TEST_F(ExportWindow, StartStepperMovesByWholeSecondsWithinTheBuffer) {
    DataExport& w = open();
    w.setStartTimeSlider(1250);
    w.setSetStartTimepicker_->clickUp();
    EXPECT_EQ(ploopStartB, 1320);
    EXPECT_EQ(w.displayHereStartTime->stringValue(), " 00:00:11.000");
    EXPECT_EQ(StartTimeTextStrX, " 00:00:11.000");
    EXPECT_EQ(w.setStartTimeSlider_->doubleValue(), 1320);
    // Each click is one second: the stepper goes back to rest.
    w.setSetStartTimepicker_->clickDown();
    EXPECT_EQ(ploopStartB, 1200);
    w.setSetStartTimepicker_->clickDown();
    EXPECT_EQ(ploopStartB, 1080);

    // Limited to the buffer at both ends.
    w.setSetStartTimepicker(-100);
    EXPECT_EQ(ploopStartB, 0);
    w.setSetEndTimepicker(1000);
    EXPECT_EQ(ploopB, 8000);
    EXPECT_EQ(w.displayHereEndTime->stringValue(), " 00:01:06.666");
    EXPECT_EQ(w.displayHereMAXTime->stringValue(), " 00:01:06.666");
}

TEST_F(ExportWindow, SetZeroGivesStartZeroAndEndAtThePositionEitherWay) {
    DataExport& w = open();
    w.setStartTimeSlider(500);
    ploop = 700;
    w.SetZeroToCurrentTime_->performClick();
    EXPECT_EQ(w.SetZeroToCurrentTime_->state(), 1);
    EXPECT_EQ(ploopStartB, 0);
    EXPECT_EQ(ploopB, 700);
    w.setStartTimeSlider(300);
    ploop = 900;
    w.SetZeroToCurrentTime_->performClick();
    EXPECT_EQ(w.SetZeroToCurrentTime_->state(), 0);
    EXPECT_EQ(ploopStartB, 0);
    EXPECT_EQ(ploopB, 900);
}

TEST_F(ExportWindow, KindSwitchesAreExclusiveAndShowTheColumnControlsForRawKinds) {
    DataExport& w = open();
    w.setSamplingdataInInteger_->performClick();
    EXPECT_EQ(Sall, 3);
    EXPECT_EQ(showbit, 1);
    EXPECT_EQ(setSamplingdataInMicroVX, 0);
    EXPECT_EQ(w.setSamplingdataInMicroV_->state(), 0);
    EXPECT_NE(log.text().find("setSamplingdataInInteger 3 1 0\n"), std::string::npos);

    w.setSamplingdataInMicroV_->performClick();
    EXPECT_EQ(Sall, 3);
    EXPECT_EQ(showbit, 0);
    EXPECT_EQ(setSamplingdataInIntegerX, 0);
    EXPECT_EQ(w.setSamplingdataInInteger_->state(), 0);

    struct Choice {
        platform::Button* DataExport::*box;
        int* flag;
        int sall, showbit;
        bool columns;
    };
    const Choice choices[] = {
        {&DataExport::setFrequencyBandpowerInteger_, &setFrequencyBandpowerIntegerX, 4, 1, false},
        {&DataExport::setFrequencyBandpower_, &setFrequencyBandpowerX, 4, 0, false},
        {&DataExport::setFrequencyBandpowerAverage_, &setFrequencyBandpowerAverageX, 5, 0, false},
        {&DataExport::setCoherenceBand_, &setCoherenceBandX, 4, 1, false},
        {&DataExport::setCoherenceBandAverage_, &setCoherenceBandAverageX, 5, 0, false},
        {&DataExport::setSamplingdataInInteger_, &setSamplingdataInIntegerX, 3, 1, true},
    };
    int* flags[] = {&setSamplingdataInIntegerX, &setSamplingdataInMicroVX, &setFrequencyBandpowerIntegerX,
                    &setFrequencyBandpowerX,    &setCoherenceBandX,        &setFrequencyBandpowerAverageX,
                    &setCoherenceBandAverageX};
    for (const Choice& c : choices) {
        (w.*c.box)->performClick();
        EXPECT_EQ(Sall, c.sall);
        EXPECT_EQ(showbit, c.showbit);
        int on = 0;
        for (int* f : flags) on += *f;
        EXPECT_EQ(on, 1);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_EQ(w.popupNumberColumn->isHidden(), !c.columns);
        EXPECT_EQ(w.NumberColumnText->isHidden(), !c.columns);
        EXPECT_EQ(w.displayHereNumberColumn->isHidden(), !c.columns);
    }
    // Switching the only chosen kind off keeps the kind and form.
    w.setSamplingdataInInteger_->performClick();
    EXPECT_EQ(setSamplingdataInIntegerX, 0);
    EXPECT_EQ(Sall, 3);
    EXPECT_EQ(showbit, 1);
}

TEST_F(ExportWindow, ColumnAndDelimiterChoicesAndTheOtherFields) {
    DataExport& w = open();
    ASSERT_EQ(w.popupNumberColumn->numberOfItems(), 5);
    ASSERT_EQ(w.popupDeliChar->numberOfItems(), 7);
    w.popupNumberColumn->clickItemAtIndex(2);
    EXPECT_EQ(NuParLine, 3);
    EXPECT_EQ(w.displayHereNumberColumn->stringValue(), "64 Column");
    w.popupNumberColumn->clickItemAtIndex(4);
    EXPECT_EQ(NuParLine, 5);
    EXPECT_EQ(w.displayHereNumberColumn->stringValue(), "other...");
    w.NumberColumnText->userEdit("24");
    EXPECT_EQ(ExNuLineNumber, 24);
    EXPECT_EQ(w.displayHereNumberColumn->stringValue(), "24");

    w.popupDeliChar->clickItemAtIndex(6);
    EXPECT_EQ(DeChar, 7);
    EXPECT_EQ(w.displayHereDeliChar->stringValue(), "other...");
    w.DeliCharText->userEdit("|;");
    EXPECT_EQ(ExDelChaer[1], '|');
    EXPECT_EQ(w.displayHereDeliChar->stringValue(), "|;");

    put(1, 0, 38);
    const std::string text = afterHeader(exportText(0, 30));
    EXPECT_NE(text.find("\rLeft CH1\r00000000|00000000| 00:00:00.000|3.71093750|0.00000000|"),
              std::string::npos);
    EXPECT_NE(text.find("\r00000001|00000029| 00:00:00.250|"), std::string::npos);
}

TEST_F(ExportWindow, TypedTimeTextsChangeOnlyTheHeader) {
    DataExport& w = open();
    w.setStartTimeSlider(0);
    w.setEndTimeSlider(32);
    w.StartTimeText->userEdit("morning");
    w.EndTimeText->userEdit("noon");
    w.FileNameText->userEdit("Run 7");
    EXPECT_EQ(ploopStartB, 0);
    EXPECT_EQ(ploopB, 32);
    EXPECT_EQ(w.displayHereFileName->stringValue(), "Run 7");
    const std::string text = exportText(ploopStartB, ploopB);
    EXPECT_NE(text.find("Title of the Export Brain Data:\t\t\tRun 7\r"), std::string::npos);
    EXPECT_NE(text.find("Export start time in buffer:\t\t\tmorning\r"), std::string::npos);
    EXPECT_NE(text.find("Export end time in buffer:\t\t\tnoon\r"), std::string::npos);
    EXPECT_NE(text.find("00000032  Sampling\r"), std::string::npos);
}

TEST_F(ExportWindow, DeviceSetUpSetsTheChannelsWhileTheWindowIsClosed) {
    SetPortView::sharedSetPortView().setDeviceConfigSelect(2);
    EXPECT_EQ(setCH1X.load() * 1000 + setCH2X * 100 + setCH3X * 10 + setCH4X, 1110);
    SetPortView::sharedSetPortView().setDeviceConfigSelect(0);
    EXPECT_EQ(setCH1X.load() * 1000 + setCH2X * 100 + setCH3X * 10 + setCH4X, 1000);
    SetPortView::sharedSetPortView().setDeviceConfigSelect(3);
    DataExport& w = open();
    for (platform::Button* box : {w.setCH1_, w.setCH2_, w.setCH3_, w.setCH4_}) EXPECT_EQ(box->state(), 1);
    w.setCH2_->performClick();
    EXPECT_EQ(setCH2X.load(), 0);
    w.setCH3_->performClick();
    EXPECT_NE(log.text().find("setCH3X 0\n"), std::string::npos);
}

TEST_F(ExportWindow, SaveWritesTheExportAndAFailedWriteBeeps) {
    DataExport& w = open();
    const fs::path folder = testOutputFolder("document-export");
    const fs::path file = folder / "saved.txt";
    fs::remove(file);
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.directory, "");
        EXPECT_EQ(r.fileName, "");
        return std::optional<std::vector<std::string>>(std::vector<std::string>{file.string()});
    });
    put(1, 3, 100);
    w.setStartTimeSlider(0);
    w.setEndTimeSlider(40);
    w.saveButton->performClick();
    const auto written = platform::readWholeFile(file.string());
    ASSERT_TRUE(written);
    const std::string text(reinterpret_cast<const char*>(written->bytes()), written->length());
    EXPECT_EQ(text, exportText(0, 40));
    EXPECT_NE(text.find("\t9.76562500\t"), std::string::npos);

    // A folder that is not there: nothing written, a beep and a log line.
    const int beeps = platform::beepCount();
    const fs::path missing = folder / "no-such-folder" / "x.txt";
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest&) {
        return std::optional<std::vector<std::string>>(std::vector<std::string>{missing.string()});
    });
    w.saveButton->performClick();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_NE(log.text().find("could not be written"), std::string::npos);

    // Cancelled: nothing runs.
    platform::FilePanels::resetPolicy();
    currentP = -1;
    w.saveButton->performClick();
    EXPECT_EQ(currentP, -1);
}

TEST_F(ExportWindow, EachLoadMakesAWindowAndClosingEndsItsController) {
    DataExport& first = open();
    DataExport& second = open();
    EXPECT_NE(&first, &second);
    ASSERT_EQ(openExportWindowCount(), 2u);
    EXPECT_EQ(first.window->title(), "Export Recorded Data");
    EXPECT_TRUE(first.window->isVisible());
    first.window->close();
    EXPECT_EQ(openExportWindowCount(), 1u);
    platform::RunLoop::main().runOnce();
    EXPECT_NE(log.text().find("dealloc Controller\n"), std::string::npos);
    // The shared instance has no controls: its setters change only the settings.
    DataExport::sharedDataExport().setFrequencyBandpower(1);
    EXPECT_EQ(Sall, 4);
    EXPECT_EQ(second.setFrequencyBandpower_->state(), 0);
}
