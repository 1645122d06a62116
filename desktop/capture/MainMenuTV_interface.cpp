// The builder of the interface "MainMenuTV": the capture window. The compact layout (the
// bottom 83 points of content) holds the movie file and the transport; the large layout
// adds the channel table, the add buttons, the preview menus and the settings files above.
#include <memory>

#include "desktop/capture/DirudirTVController.h"
#include "desktop/capture/SGAudioSettings.h"
#include "platform/appkit/appkit.h"

namespace {

using platform::NSMakeRect;

platform::TextField* label(platform::View& v, platform::Rect r, const char* text) {
    return static_cast<platform::TextField*>(v.addSubview(platform::TextField::label(r, text)));
}

platform::Button* button(platform::View& v, platform::Rect r, const char* title, const char* id) {
    auto* b = v.add<platform::Button>(r, title);
    b->setIdentifier(id);
    return b;
}

struct RateItem {
    const char* title;
};
constexpr RateItem kRates[] = {{"Device Native"}, {"5"}, {"10"}, {"15"}, {"24"}, {"30"}};
struct QualityItem {
    const char* title;
    int tag;
};
constexpr QualityItem kQualities[] = {{"Low", 256}, {"Normal", 512}, {"High", 768}, {"Best", 1023}};

void buildMainMenuTV() {
    auto owned = std::make_unique<DirudirTVController>();
    DirudirTVController* c = owned.get();
    c->ownedWindow_ = std::make_unique<platform::Window>(
        NSMakeRect(500, 520, DirudirTVController::kWidth, DirudirTVController::kCompactHeight),
        platform::NSStandardWindowMask, "Video Capture");
    platform::Window* w = c->ownedWindow_.get();
    c->mTVWindow = w;
    platform::View& v = w->contentView();

    // Compact layout: the movie file and the transport.
    label(v, NSMakeRect(10, 50, 76, 22), "Capture to:");
    c->mCaptureToField = v.add<platform::TextField>(NSMakeRect(88, 50, 330, 22), "");
    c->mCaptureToField->setIdentifier("captureTo");
    c->mBrowseButton = button(v, NSMakeRect(424, 48, 88, 26), "Browse...", "browse");
    c->mBrowseButton->setAction(c, &DirudirTVController::browseCaptureFile);
    c->mRecordPauseButton = button(v, NSMakeRect(10, 10, 90, 28), "Record", "recordPause");
    c->mRecordPauseButton->setAction(c, &DirudirTVController::recordPause);
    c->mStopButton = button(v, NSMakeRect(106, 10, 80, 28), "Stop", "stop");
    c->mStopButton->setAction(c, &DirudirTVController::stop);
    c->mStopButton->setEnabled(false);
    c->mRecording = label(v, NSMakeRect(194, 14, 80, 22), "Recording");
    c->mRecording->setIdentifier("recording");
    c->mRecording->setHidden(true);
    c->useQTplayerButton_ = v.add<platform::CheckBox>(NSMakeRect(282, 14, 136, 22), "Open with player");
    c->useQTplayerButton_->setIdentifier("useQTplayer");
    c->useQTplayerButton_->setState(useQTplayer != 0 ? platform::NSOnState : platform::NSOffState);
    c->useQTplayerButton_->setAction(c, &DirudirTVController::setuseQTplayerButton);
    c->optionButton = button(v, NSMakeRect(424, 10, 88, 28), "Options", "option");
    c->optionButton->setButtonType(platform::ButtonType::PushOnPushOff);
    c->optionButton->setAction(c, &DirudirTVController::setOption);

    // Large layout: the channels, the preview menus and the settings files.
    auto* table = v.add<platform::TableView>(NSMakeRect(10, 150, 501, 244));
    table->setIdentifier("channels");
    table->addTableColumn("Type", "Type", 60);
    table->addTableColumn("Summary", "Summary", 280);
    table->addTableColumn("Settings", "Settings", 70);
    table->addTableColumn("Remove", "Remove", 70);
    table->numberOfRowsInTableView = [c] { return c->numberOfRowsInTableView(); };
    table->objectValueForTableColumn = [c](const platform::TableColumn& column, int row) -> std::string {
        // The last two columns hold the row's buttons.
        if (column.identifier == "Settings") return "Settings...";
        if (column.identifier == "Remove") return "Remove";
        return c->objectValueForTableColumn(column.identifier, row);
    };
    table->setAction([c, table](platform::Control*) {
        const int column = table->clickedColumn();
        if (column < 0 || table->clickedRow() < 0) return;
        const std::string& id = table->tableColumns()[static_cast<size_t>(column)].identifier;
        if (id == "Settings") c->doChannelSettings(table);
        if (id == "Remove") c->removeChannel(table);
    });
    table->doubleAction = [c, table](platform::Control*) { c->shouldEditTableColumn(table->clickedRow()); };
    c->mTableView = table;
    c->mAddVideoButton = button(v, NSMakeRect(10, 114, 100, 28), "Add Video", "addVideo");
    c->mAddVideoButton->setAction(c, &DirudirTVController::addVideoTrack);
    c->mAddAudioButton = button(v, NSMakeRect(116, 114, 100, 28), "Add Audio", "addAudio");
    c->mAddAudioButton->setAction(c, &DirudirTVController::addAudioTrack);
    auto* save = button(v, NSMakeRect(282, 114, 112, 28), "Save Settings...", "saveSettings");
    save->setAction(c, &DirudirTVController::saveSettings);
    auto* restore = button(v, NSMakeRect(400, 114, 112, 28), "Restore...", "restoreSettings");
    restore->setAction(c, &DirudirTVController::restoreSettings);
    auto* rateLabel = label(v, NSMakeRect(10, 88, 90, 22), "Preview rate:");
    c->frameRateMenu_ = v.add<platform::PopUpButton>(NSMakeRect(100, 86, 130, 26));
    c->frameRateMenu_->setIdentifier("frameRate");
    for (const RateItem& r : kRates) c->frameRateMenu_->addItemWithTitle(r.title);
    c->frameRateMenu_->selectItemAtIndex(0);
    c->frameRateMenu_->itemAtIndex(0)->setState(platform::NSOnState);
    c->frameRateMenu_->setAction(c, &DirudirTVController::setVideoPreviewFrameRate);
    auto* qualityLabel = label(v, NSMakeRect(250, 88, 60, 22), "Quality:");
    c->qualityMenu_ = v.add<platform::PopUpButton>(NSMakeRect(310, 86, 120, 26));
    c->qualityMenu_->setIdentifier("quality");
    for (const QualityItem& q : kQualities) c->qualityMenu_->addItemWithTitle(q.title)->setTag(q.tag);
    c->qualityMenu_->selectItemWithTag(512);
    c->qualityMenu_->selectedItem()->setState(platform::NSOnState);
    c->qualityMenu_->setAction(c, &DirudirTVController::setVideoPreviewQuality);
    c->largeViews_ = {table,  c->mAddVideoButton, c->mAddAudioButton, save,      restore,
                      rateLabel, c->frameRateMenu_, qualityLabel,       c->qualityMenu_};

    w->willClose = [c](platform::Window&) { c->windowWillClose(); };
    w->didMove = [c](platform::Window&) { c->windowDidMove(); };
    w->didResize = [c](platform::Window&) { c->windowDidResize(); };

    c->applicationDidFinishLaunching();
    if (!c->init()) return;  // the controller and its window go with `owned`
    w->makeKeyAndOrderFront();
    DirudirTVController::adopt(std::move(owned));
}

}  // namespace

void registerCaptureWindowInterface() {
    platform::InterfaceRegistry::shared().add("MainMenuTV", std::function<void()>(buildMainMenuTV));
    registerAudioSettingsInterface();
}
