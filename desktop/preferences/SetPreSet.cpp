#include "desktop/preferences/SetPreSet.h"

#include <atomic>
#include <filesystem>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

namespace {

// A switch global: a plain int, or an atomic one where another thread reads it.
struct SwitchGlobal {
    int* plain;
    std::atomic<int>* shared;
    int get() const { return plain ? *plain : shared->load(); }
    void set(int v) const { plain ? void(*plain = v) : shared->store(v); }
};
constexpr SwitchGlobal P(int* g) { return {g, nullptr}; }
constexpr SwitchGlobal A(std::atomic<int>* g) { return {nullptr, g}; }

struct SectionRow {
    const char* loadBox;
    SwitchGlobal load;
    const char* saveBox;
    SwitchGlobal save;
    const char* title;
};

// The neurofeedback row keeps the gates the documents use: its save switch governs writing
// and its load switch reading, like every other section.
const SectionRow kSections[SetPreSet::kSectionCount] = {
    {"setAll", P(&setAllX), "setAllSave", P(&setAllSaveX), "All"},
    {"setBrainDataOnly", P(&setBrainDataOnlyX), "setBrainDataOnlySave", P(&setBrainDataOnlySaveX),
     "Brain data only"},
    {"setPreferenceOnly", P(&setPreferenceOnlyX), "setPreferenceOnlySave", P(&setPreferenceOnlySaveX),
     "Preferences only"},
    {"setBrainDataCH1", A(&setBrainDataCH1X), "setBrainDataCH1Save", A(&setBrainDataCH1SaveX), "CH1 data"},
    {"setBrainDataCH2", A(&setBrainDataCH2X), "setBrainDataCH2Save", A(&setBrainDataCH2SaveX), "CH2 data"},
    {"setBrainDataCH3", A(&setBrainDataCH3X), "setBrainDataCH3Save", A(&setBrainDataCH3SaveX), "CH3 data"},
    {"setBrainDataCH4", A(&setBrainDataCH4X), "setBrainDataCH4Save", A(&setBrainDataCH4SaveX), "CH4 data"},
    {"setDisplay", P(&setDisplayX), "setDisplaySave", P(&setDisplaySaveX), "Display"},
    {"setDisplayWaterfall", P(&setDisplayWaterfallX), "setDisplayWaterfallSave", P(&setDisplayWaterfallSaveX),
     "Waterfall display"},
    {"setDisplayBS", P(&setDisplayBSX), "setDisplayBSSave", P(&setDisplayBSSaveX), "Brain-state display"},
    {"setDevice", P(&setDeviceX), "setDeviceSave", P(&setDeviceSaveX), "Device"},
    {"setDeviceOutputPort", P(&setDeviceOutputPortX), "setDeviceOutputPortSave", P(&setDeviceOutputPortSaveX),
     "Output ports"},
    {"setDevicePublish", P(&setDevicePublishX), "setDevicePublishSave", P(&setDevicePublishSaveX), "Publish"},
    {"setAnalyze", P(&setAnalyzeX), "setAnalyzeSave", P(&setAnalyzeSaveX), "Analysis"},
    {"setDislpay", P(&setDislpayX), "setDislpaySave", P(&setDislpaySaveX), "Display windows"},
    {"setBrainpeakMIDI", P(&setBrainpeakMIDIX), "setBrainpeakMIDISave", P(&setBrainpeakMIDISaveX),
     "Peak MIDI"},
    {"setBrainrhythmMIDI", P(&setBrainrhythmMIDIX), "setBrainrhythmMIDISave", P(&setBrainrhythmMIDISaveX),
     "Rhythm MIDI"},
    {"setDeviceportsetup", P(&setDeviceportsetupX), "setDeviceportsetupSave", P(&setDeviceportsetupSaveX),
     "Device port set-up"},
    {"setpeakMIDIportsetup", P(&setpeakMIDIportsetupX), "setpeakMIDIportsetupSave",
     P(&setpeakMIDIportsetupSaveX), "Peak MIDI ports"},
    {"setrhythmMIDIportsetup", P(&setrhythmMIDIportsetupX), "setrhythmMIDIportsetupSave",
     P(&setrhythmMIDIportsetupSaveX), "Rhythm MIDI ports"},
    {"setInternet", P(&setInternetX), "setInternetSave", P(&setInternetSaveX), "Internet"},
    {"setRawWave", P(&setRawWaveX), "setRawWaveSave", P(&setRawWaveSaveX), "Raw-wave window"},
    {"set2DBar", P(&set2DBarX), "set2DBarSave", P(&set2DBarSaveX), "Bar-graph window"},
    {"set3DWaterFall", P(&set3DWaterFallX), "set3DWaterFallSave", P(&set3DWaterFallSaveX),
     "Waterfall window"},
    {"set3DWaterFallBSMixer", P(&set3DWaterFallBSMixerX), "set3DWaterFallBSMixerSave",
     P(&set3DWaterFallBSMixerSaveX), "Brain-state waterfall"},
    {"setEEGneurofeedback", P(&setEEGneurofeedbackX), "setEEGneurofeedbackSave", P(&setEEGneurofeedbackSaveX),
     "Neurofeedback windows"},
    {"setSoundWindow", P(&setSoundWindowX), "setSoundWindowSave", P(&setSoundWindowSaveX), "Sound windows"},
    {"setMovieWindow", P(&setMovieWindowX), "setMovieWindowSave", P(&setMovieWindowSaveX), "Movie window"},
    {"setCubictunnelWindow", P(&setCubictunnelWindowX), "setCubictunnelWindowSave",
     P(&setCubictunnelWindowSaveX), "Wave-mesh window"},
    {"setAllWindowlayout", P(&setAllWindowlayoutX), "setAllWindowlayoutSave", P(&setAllWindowlayoutSaveX),
     "Window layout"},
    {"setRecordingmode", A(&setRecordingmodeX), "setRecordingmodeSave", P(&setRecordingmodeSaveX),
     "Recording mode"},
    {"setMaxrecordingtime", P(&setMaxrecordingtimeX), "setMaxrecordingtimeSave", P(&setMaxrecordingtimeSaveX),
     "Maximum recording time"},
    {"setBrainSwitchMixerSetup", P(&setBrainSwitchMixerSetupX), "setBrainSwitchMixerSetupSave",
     P(&setBrainSwitchMixerSetupSaveX), "Brain-state switch panel"},
    {"setSound", P(&setSoundX), "setSoundSetupSave", P(&setSoundSetupSaveX), "Sound"},
    {"setSoundSetupWindow", P(&setSoundSetupWindowX), "setSoundSetupWindowSave", P(&setSoundSetupWindowSaveX),
     "Sound set-up window"},
    {"setDisableAutoPortSetupWhenOpen", P(&setDisableAutoPortSetupWhenOpenX),
     "setAutoPortSetupWhenOpenFileSave", P(&setAutoPortSetupWhenOpenFileSaveX),
     "Auto port set-up on opening"},
    {"setDisableMultiApModeWhenOpen", P(&setDisableMultiApModeWhenOpenX), "setMultiApModeWhenOpenFileSave",
     P(&setMultiApModeWhenOpenFileSaveX), "Multi-application mode on opening"},
};

using S = SetPreSet;
// What setAllstate sets, in order, and the fixed values of the load side (-1: the argument).
struct StateStep {
    S::Section section;
    int loadFixed;
};
constexpr StateStep kAllState[] = {
    {S::kDisplay, -1},
    {S::kDisplayWaterfall, -1},
    {S::kDisplayBS, -1},
    {S::kDevice, -1},
    {S::kDeviceOutputPort, -1},
    {S::kDevicePublish, -1},
    {S::kAnalyze, -1},
    {S::kInternet, -1},
    {S::kDislpay, -1},
    {S::kBrainpeakMIDI, -1},
    {S::kBrainrhythmMIDI, -1},
    {S::kDeviceportsetup, 0},
    {S::kpeakMIDIportsetup, -1},
    {S::krhythmMIDIportsetup, -1},
    {S::kRawWave, -1},
    {S::k2DBar, -1},
    {S::k3DWaterFall, -1},
    {S::k3DWaterFallBSMixer, -1},
    {S::kSoundWindow, -1},
    {S::kMovieWindow, -1},
    {S::kCubictunnelWindow, -1},
    {S::kAllWindowlayout, -1},
    {S::kRecordingmode, 0},
    {S::kMaxrecordingtime, 1},
    {S::kBrainSwitchMixerSetup, -1},
    {S::kSound, -1},
    {S::kAutoPortSetupWhenOpen, 0},  // load side only
};
constexpr int kSaveSteps = static_cast<int>(std::size(kAllState)) - 1;  // the save side stops before it

constexpr S::Section kChannels[4] = {S::kBrainDataCH1, S::kBrainDataCH2, S::kBrainDataCH3, S::kBrainDataCH4};

const SwitchGlobal& slot(S::Side side, S::Section section) {
    return side == S::kLoad ? kSections[section].load : kSections[section].save;
}

constexpr const char* kOpenTitle = "Are you sure to load a preference file for current setup ?";
constexpr const char* kOpenMessage =
    "The current preference setup will overwrite by a preference file. Can not undo.";
constexpr const char* kSaveTitle = "Are you sure to save a preference file as current setup ?";
constexpr const char* kSaveMessage = "The file will overwrite to current preference setup. Can not undo.";
constexpr const char* kSaveFrontDocument =
    "try\nsave document 1\nend try";

bool confirmed(const char* title, const char* message) {
    platform::Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    alert.addButtonWithTitle("OK");
    alert.addButtonWithTitle("CANCEL");
    return alert.runModal() == platform::NSAlertFirstButtonReturn;
}

}  // namespace

// ---- instance and set-up ------------------------------------------------------------------------

SetPreSet& SetPreSet::sharedSetPreSet() {
    static SetPreSet& shared = []() -> SetPreSet& {
        auto* pane = new SetPreSet(SharedTag{});  // never released: it observes for the process
        pane->init();
        return *pane;
    }();
    return shared;
}

SetPreSet::~SetPreSet() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

const char* SetPreSet::loadBoxName(Section s) {
    return s >= 0 && s < kSectionCount ? kSections[s].loadBox : "";
}
const char* SetPreSet::saveBoxName(Section s) {
    return s >= 0 && s < kSectionCount ? kSections[s].saveBox : "";
}
const char* SetPreSet::sectionTitle(Section s) {
    return s >= 0 && s < kSectionCount ? kSections[s].title : "";
}

void SetPreSet::init() {
    // The first set-up belongs to the process-wide instance, which keeps the observers.
    if (firstTimeOpenpreference == 1 && !isShared_) {
        SetPreSet& shared = sharedSetPreSet();
        if (firstTimeOpenpreference == 1) shared.init();
    }
    outputPath_ = allPreferencesFileName();
    if (firstTimeOpenpreference == 1) {
        setAll(1);
        setAllSave(1);
        firstTimeOpenpreference = 0;
        registerObservers();
    } else {
        setWindowSetup();
    }
    setAutoPortSetupWhenOpenFileSave(setAutoPortSetupWhenOpenFileSaveX);
}

void SetPreSet::awakeFromNib() {
    stopWindFunction = 1;
    init();
    stopWindFunction = 0;
}

void SetPreSet::registerObservers() {
    if (observing_) return;
    observing_ = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "loadPreference", [this](const platform::Notification&) { loadPreference(); });
    center.addObserver(this, "savePreference", [this](const platform::Notification&) { savePreference(); });
    center.addObserver(this, "savePreSetPreference",
                       [this](const platform::Notification&) { savePreSetPreference(); });
    static const char* const kDeviceConfigs[4] = {"SevDevConfig1", "SevDevConfig2", "SevDevConfig3",
                                                  "SevDevConfig4"};
    for (int n = 1; n <= 4; ++n)
        center.addObserver(this, kDeviceConfigs[n - 1],
                           [this, n](const platform::Notification&) { SevDevConfig(n); });
}

void SetPreSet::redisplay() {
    if (platform::View* v = view ? view.get() : (owner ? owner->view() : nullptr)) v->setNeedsDisplay(true);
}

// ---- switches -------------------------------------------------------------------------------------

void SetPreSet::setSwitch(Side side, Section section, int on) {
    if (section < 0 || section >= kSectionCount) return;
    platform::Button* box = side == kLoad ? loadBoxes[section] : saveBoxes[section];
    if (box) box->setState(on);
    slot(side, section).set(on);
    redisplay();
}

int SetPreSet::switchValue(Side side, Section section) {
    return section >= 0 && section < kSectionCount ? slot(side, section).get() : 0;
}

void SetPreSet::setChannelsByDevice(Side side, int on) {
    const int config = DeviceConfig.load();
    if (config < 0 || config > 3) return;
    for (int c = 0; c < 4; ++c) setSwitch(side, kChannels[c], c <= config ? on : 0);
}

void SetPreSet::setAllstate(int on) {
    setChannelsByDevice(kLoad, on);
    for (const StateStep& step : kAllState)
        setSwitch(kLoad, step.section, step.loadFixed < 0 ? on : step.loadFixed);
    redisplay();
}

void SetPreSet::setAllstateSave(int on) {
    platform::logf("setAllstateSave %d\n", on);
    setChannelsByDevice(kSave, on);
    for (int i = 0; i < kSaveSteps; ++i) setSwitch(kSave, kAllState[i].section, on);
    redisplay();
}

// ---- presets ----------------------------------------------------------------------------------------

void SetPreSet::applyPreset(Side side, Section preset, int on) {
    setSwitch(side, preset, on);
    auto state = [this, side](int s) { side == kLoad ? setAllstate(s) : setAllstateSave(s); };
    if (on == 0) state(0);
    if (on != 1) return;
    // The three presets exclude one another.
    for (Section other : {kAll, kBrainDataOnly, kPreferenceOnly})
        if (other != preset) setSwitch(side, other, 0);
    switch (preset) {
        case kAll: state(1); break;
        case kBrainDataOnly:
            state(0);
            setChannelsByDevice(side, 1);
            break;
        case kPreferenceOnly:
            state(1);
            for (Section c : kChannels) setSwitch(side, c, 0);
            break;
        default: break;
    }
    redisplay();
}

void SetPreSet::setWindowSetup() {
    platform::logf("setWindowSetup %d\n", setAllX);
    for (Side side : {kLoad, kSave}) {
        for (Section preset : {kAll, kBrainDataOnly, kPreferenceOnly}) {
            platform::Button* box = side == kLoad ? loadBoxes[preset] : saveBoxes[preset];
            if (box) box->setState(switchValue(side, preset));
        }
        for (int s = kBrainDataCH1; s < kSectionCount; ++s) {
            const auto section = static_cast<Section>(s);
            // The two sound set-up window boxes show what they show until clicked.
            if (section == kSoundSetupWindow) continue;
            setSwitch(side, section, switchValue(side, section));
        }
    }
    redisplay();
}

void SetPreSet::SevDevConfig(int n) {
    // A note being read applies its device configuration while it follows the load
    // switches: those stay as the read found them, or channels it is about to load would
    // be switched off half-way.
    const bool reading = startToOpenData.load() != 0;
    for (Side side : {kSave, kLoad}) {
        if (side == kLoad && reading) continue;
        for (int c = 0; c < 4; ++c) setSwitch(side, kChannels[c], c < n ? 1 : 0);
    }
}

// ---- files ----------------------------------------------------------------------------------------------

void SetPreSet::selectOpen() {
    if (!confirmed(kOpenTitle, kOpenMessage)) return;
    std::string name = outputPath_;
    // Before the all-preferences file had a name of its own, it shared the port
    // preference file's: read that one while no file of the new name exists.
    std::error_code ec;
    if (name == allPreferencesFileName() &&
        !std::filesystem::exists(Xelo4DrawDocument::preferencePath(name), ec))
        name = portPreferenceFileName();
    Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference(name);
}

void SetPreSet::selectSave() {
    if (!confirmed(kSaveTitle, kSaveMessage)) return;
    Xelo4DrawDocument::sharedXelo4DrawDocument().saveDataForAllPreference(outputPath_);
}

void SetPreSet::selectSaveNOmessage() { SimpleRunAppleScript(platform::tellSelf(kSaveFrontDocument).c_str()); }

void SetPreSet::savePreSetPreference() {
    // Scripts addressed to the program run on the main thread, which may be waiting for the
    // worker that posted this: hand the save over and return at once.
    platform::RunLoop::main().perform([this] { selectSaveNOmessage(); });
}

void SetPreSet::setOutputPath(const std::string& name) {
    if (name != outputPath_) outputPath_ = name;
}

void SetPreSet::outputPathChanged(platform::Control* sender) {
    if (!sender) return;
    const std::string text = sender->stringValue();
    if (outputPathTextField) outputPathTextField->setStringValue(text);
    setOutputPath(text);
}
