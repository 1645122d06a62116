// The export window "MainExportdata": the stretch to export (sliders, whole-second steppers,
// time texts), the kind (seven switches, one on at a time), the columns and delimiter, the
// line prefix and channel switches, and the save sheet that runs the export and writes it.
// The setters work without a window too: on the class-wide instance they change only the
// settings.
//
// Sections:
//   [tables]   kind, prefix and channel switches as data
//   [stretch]  start, end and title
//   [switches] kind, prefix and channel setters
//   [format]   columns and delimiter
//   [window]   awakeFromNib, the save sheet, closing
//   [build]    the interface's controls and their actions
#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/globals.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;

// [tables] ------------------------------------------------------------------------------------

namespace {

struct KindSwitch {
    const char* name;   // the setter's name, for its trace line
    const char* title;  // the switch's title
    int* flag;
    int kind;  // Sall
    int showbit;
    int coherence;      // 1 for the coherence kinds (trace line)
    bool columnsShown;  // column pop-up and fields
    platform::Button* DataExport::*outlet;
};
const KindSwitch kKinds[] = {
    {"setSamplingdataInInteger", "Raw data as integers", &setSamplingdataInIntegerX, 3, 1, 0, true,
     &DataExport::setSamplingdataInInteger_},
    {"setSamplingdataInMicroV", "Raw data in microvolts", &setSamplingdataInMicroVX, 3, 0, 0, true,
     &DataExport::setSamplingdataInMicroV_},
    {"setFrequencyBandpowerInteger", "Spectra as integers", &setFrequencyBandpowerIntegerX, 4, 1, 0, false,
     &DataExport::setFrequencyBandpowerInteger_},
    {"setFrequencyBandpower", "Spectra as values", &setFrequencyBandpowerX, 4, 0, 0, false,
     &DataExport::setFrequencyBandpower_},
    {"setFrequencyBandpowerAverage", "Band power averages", &setFrequencyBandpowerAverageX, 5, 0, 0, false,
     &DataExport::setFrequencyBandpowerAverage_},
    {"setCoherenceBand", "Coherence spectra", &setCoherenceBandX, 4, 1, 1, false,
     &DataExport::setCoherenceBand_},
    {"setCoherenceBandAverage", "Band coherence averages", &setCoherenceBandAverageX, 5, 0, 1, false,
     &DataExport::setCoherenceBandAverage_},
};
static_assert(std::size(kKinds) == 7);

// Line prefix switches (plain settings) and channel switches (also set by the device set-up).
struct PlainSwitch {
    const char* identifier;
    const char* title;
    int* setting;
    platform::Button* DataExport::*outlet;
};
const PlainSwitch kPrefixSwitches[] = {
    {"setShowLineNumber", "Line number", &ShowLiNumber, &DataExport::setShowLineNumber_},
    {"setShowSamplingNumber", "Sample number", &ShowSaNumber, &DataExport::setShowSamplingNumber_},
    {"setShowRelativeTime", "Relative time", &ShowRelativeTime, &DataExport::setShowRelativeTime_},
    {"setShowBufferTime", "Buffer time", &ShowBufferTime, &DataExport::setShowBufferTime_},
};
static_assert(std::size(kPrefixSwitches) == 4);

struct ChannelSwitch {
    const char* identifier;
    const char* title;
    std::atomic<int>* setting;
    platform::Button* DataExport::*outlet;
};
const ChannelSwitch kChannelSwitches[] = {
    {"setCH1", "CH1", &setCH1X, &DataExport::setCH1_},
    {"setCH2", "CH2", &setCH2X, &DataExport::setCH2_},
    {"setCH3", "CH3", &setCH3X, &DataExport::setCH3_},
    {"setCH4", "CH4", &setCH4X, &DataExport::setCH4_},
};
static_assert(std::size(kChannelSwitches) == 4);

const char* const kColumnItems[] = {"16 Column", "32 Column", "64 Column", "128 Column", "other..."};
const char* const kDelimiterItems[] = {"Tab", "Space", ".", ",", ":", ";", "other..."};

void show(platform::TextField* field, const std::string& text) {
    if (field) field->setStringValue(text);
}
void setSwitch(platform::Button* button, int v) {
    if (button) button->setState(v);
}
int stateOf(platform::Control* sender) { return sender ? sender->intValue() : 0; }
std::string textOf(platform::Control* sender) { return sender ? sender->stringValue() : std::string(); }

}  // namespace

// [stretch] -----------------------------------------------------------------------------------

void DataExport::changeStartTimeSlider(platform::Control* sender) {
    if (sender) setStartTimeSlider(static_cast<float>(sender->doubleValue()));
}

void DataExport::setStartTimeSlider(float position) {
    if (setStartTimeSlider_) setStartTimeSlider_->setDoubleValue(position);
    ploopStartB = static_cast<int>(std::clamp(position, -2.0e9f, 2.0e9f));
    startStamp(ploopStartB);
}

void DataExport::startStamp(int p) {
    StartTimeTextStrX = getcurrentTimePointTextStr(p);
    show(textStartTimeText(), StartTimeTextStrX);
}

void DataExport::changeEndTimeSlider(platform::Control* sender) {
    if (sender) setEndTimeSlider(static_cast<float>(sender->doubleValue()));
}

void DataExport::setEndTimeSlider(float position) {
    if (setEndTimeSlider_) setEndTimeSlider_->setDoubleValue(position);
    ploopB = static_cast<int>(std::clamp(position, -2.0e9f, 2.0e9f));
    timerStamp(ploopB, maxploop.load());
}

void DataExport::timerStamp(int p, int maxT) {
    EndTimeTextStrX = getcurrentTimePointTextStr(p);
    show(textEndTimeText(), EndTimeTextStrX);
    MaxTimeTextStrX = getcurrentTimePointTextStr(maxT);
    show(textMAXTimeText(), MaxTimeTextStrX);
}

namespace {
// (index div rate + seconds) x rate, kept inside the record buffer.
int stepSeconds(int index, int seconds) {
    const long long rate = std::max(SampleSpeed.load(), 1);
    const long long moved = (index / rate + seconds) * rate;
    return static_cast<int>(std::clamp<long long>(moved, 0, maxploop.load()));
}
// Each click of a stepper moves by one second: its value goes back to 0 after the move.
void rewind(platform::Stepper* stepper) {
    if (stepper) stepper->setDoubleValue(0);
}
}  // namespace

void DataExport::setStartTimepicker(platform::Control* sender) {
    setSetStartTimepicker(stateOf(sender));
    rewind(setSetStartTimepicker_);
}

void DataExport::setSetStartTimepicker(int seconds) {
    setStartTimeSlider(static_cast<float>(stepSeconds(ploopStartB, seconds)));
}

void DataExport::setEndTimepicker(platform::Control* sender) {
    setSetEndTimepicker(stateOf(sender));
    rewind(setSetEndTimepicker_);
}

void DataExport::setSetEndTimepicker(int seconds) {
    setEndTimeSlider(static_cast<float>(stepSeconds(ploopB, seconds)));
}

void DataExport::selectSetZeroToCurrentTime(platform::Control* sender) {
    SetZeroToCurrentTime(stateOf(sender));
}

void DataExport::SetZeroToCurrentTime(int state) {
    setSwitch(SetZeroToCurrentTime_, state);
    setStartTimeSlider(0);
    setEndTimeSlider(static_cast<float>(ploop.load()));
}

void DataExport::sendnameText(platform::Control* sender) {
    nameTextStrX = textOf(sender);
    show(textFileNameText(), nameTextStrX);
}

void DataExport::sendStartTimeText(platform::Control* sender) {
    StartTimeTextStrX = textOf(sender);
    show(textStartTimeText(), StartTimeTextStrX);
}

void DataExport::sendEndTimeText(platform::Control* sender) {
    EndTimeTextStrX = textOf(sender);
    show(textEndTimeText(), EndTimeTextStrX);
}

// [switches] ----------------------------------------------------------------------------------

namespace {

void setKind(DataExport& e, size_t which, int v) {
    const KindSwitch& k = kKinds[which];
    setSwitch(e.*k.outlet, v);
    *k.flag = v;
    if (v != 1) return;
    Sall = k.kind;
    showbit = k.showbit;
    platform::logf("%s %d %d %d\n", k.name, Sall, showbit, k.coherence);
    for (size_t other = 0; other < std::size(kKinds); ++other)
        if (other != which) setKind(e, other, 0);
    for (platform::View* v2 :
         {static_cast<platform::View*>(e.popupNumberColumn), static_cast<platform::View*>(e.NumberColumnText),
          static_cast<platform::View*>(e.displayHereNumberColumn)}) {
        if (v2) v2->setHidden(!k.columnsShown);
    }
}

}  // namespace

void DataExport::selectsetSamplingdataInInteger(platform::Control* s) {
    setSamplingdataInInteger(stateOf(s));
}
void DataExport::selectsetSamplingdataInMicroV(platform::Control* s) { setSamplingdataInMicroV(stateOf(s)); }
void DataExport::selectsetFrequencyBandpowerInteger(platform::Control* s) {
    setFrequencyBandpowerInteger(stateOf(s));
}
void DataExport::selectsetFrequencyBandpower(platform::Control* s) { setFrequencyBandpower(stateOf(s)); }
void DataExport::selectsetFrequencyBandpowerAverage(platform::Control* s) {
    setFrequencyBandpowerAverage(stateOf(s));
}
void DataExport::selectsetCoherenceBand(platform::Control* s) { setCoherenceBand(stateOf(s)); }
void DataExport::selectsetCoherenceBandAverage(platform::Control* s) { setCoherenceBandAverage(stateOf(s)); }
void DataExport::setSamplingdataInInteger(int v) { setKind(*this, 0, v); }
void DataExport::setSamplingdataInMicroV(int v) { setKind(*this, 1, v); }
void DataExport::setFrequencyBandpowerInteger(int v) { setKind(*this, 2, v); }
void DataExport::setFrequencyBandpower(int v) { setKind(*this, 3, v); }
void DataExport::setFrequencyBandpowerAverage(int v) { setKind(*this, 4, v); }
void DataExport::setCoherenceBand(int v) { setKind(*this, 5, v); }
void DataExport::setCoherenceBandAverage(int v) { setKind(*this, 6, v); }

namespace {
void setPrefix(DataExport& e, size_t which, int v) {
    setSwitch(e.*kPrefixSwitches[which].outlet, v);
    *kPrefixSwitches[which].setting = v;
}
void setChannel(DataExport& e, size_t which, int v) {
    setSwitch(e.*kChannelSwitches[which].outlet, v);
    kChannelSwitches[which].setting->store(v);
}
}  // namespace

void DataExport::selectsetShowLineNumber(platform::Control* s) { setShowLineNumber(stateOf(s)); }
void DataExport::selectsetShowSamplingNumber(platform::Control* s) { setShowSamplingNumber(stateOf(s)); }
void DataExport::selectsetShowRelativeTime(platform::Control* s) { setShowRelativeTime(stateOf(s)); }
void DataExport::selectsetShowBufferTime(platform::Control* s) { setShowBufferTime(stateOf(s)); }
void DataExport::selectsetCH1(platform::Control* s) { setCH1(stateOf(s)); }
void DataExport::selectsetCH2(platform::Control* s) { setCH2(stateOf(s)); }
void DataExport::selectsetCH3(platform::Control* s) { setCH3(stateOf(s)); }
void DataExport::selectsetCH4(platform::Control* s) { setCH4(stateOf(s)); }
void DataExport::setShowLineNumber(int v) { setPrefix(*this, 0, v); }
void DataExport::setShowSamplingNumber(int v) { setPrefix(*this, 1, v); }
void DataExport::setShowRelativeTime(int v) { setPrefix(*this, 2, v); }
void DataExport::setShowBufferTime(int v) { setPrefix(*this, 3, v); }
void DataExport::setCH1(int v) { setChannel(*this, 0, v); }
void DataExport::setCH2(int v) { setChannel(*this, 1, v); }
void DataExport::setCH3(int v) {
    platform::logf("setCH3X %d\n", v);
    setChannel(*this, 2, v);
}
void DataExport::setCH4(int v) { setChannel(*this, 3, v); }

// [format] ------------------------------------------------------------------------------------

void DataExport::selectNumberColumn(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup) return;
    NumberColumnStrX = popup->titleOfSelectedItem();
    show(textNumberColumnText(), NumberColumnStrX);
    setNumberColumn(popup->indexOfSelectedItem());
}

void DataExport::setNumberColumn(int index) {
    NuParLine = index + 1;
    if (popupNumberColumn) popupNumberColumn->selectItemAtIndex(index);
}

void DataExport::selectDeliChar(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup) return;
    DeliCharStrX = popup->titleOfSelectedItem();
    setDeliChar(popup->indexOfSelectedItem());
}

void DataExport::setDeliChar(int index) {
    DeChar = index + 1;
    if (popupDeliChar) popupDeliChar->selectItemAtIndex(index);
    show(textDeliCharText(), DeliCharStrX);
}

void DataExport::sendNumberColumnText(platform::Control* sender) {
    NumberColumnTextStrX = textOf(sender);
    show(textNumberColumnText(), NumberColumnTextStrX);
    // The typed count is what the "other..." choice exports (its leading number).
    ExNuLineNumber = sender ? sender->intValue() : 0;
}

void DataExport::sendDeliCharText(platform::Control* sender) {
    DeliCharTextStrX = textOf(sender);
    show(textDeliCharText(), DeliCharTextStrX);
    // Its first byte is the "other..." delimiter; nothing typed leaves NUL there, and the
    // export then keeps its previous delimiter.
    ExDelChaer[1] = DeliCharTextStrX.empty() ? '\0' : DeliCharTextStrX[0];
}

// [window] ------------------------------------------------------------------------------------

void DataExport::awakeFromNib() {
    if (popupNumberColumn) {
        popupNumberColumn->removeAllItems();
        for (const char* item : kColumnItems) popupNumberColumn->addItemWithTitle(item);
        // The pop-ups show the choices the next export uses.
        popupNumberColumn->selectItemAtIndex(std::clamp(NuParLine, 1, 5) - 1);
    }
    if (popupDeliChar) {
        popupDeliChar->removeAllItems();
        for (const char* item : kDelimiterItems) popupDeliChar->addItemWithTitle(item);
        popupDeliChar->selectItemAtIndex(std::clamp(DeChar, 1, 7) - 1);
    }
    for (platform::Slider* slider : {setStartTimeSlider_, setEndTimeSlider_}) {
        if (!slider) continue;
        slider->setMinValue(0);
        slider->setMaxValue(maxploop.load());
    }
    setStartTimeSlider(static_cast<float>(ploopStartB));
    ploopB = ploop.load();
    setEndTimeSlider(static_cast<float>(ploopB));
    setCH1(setCH1X.load());
    setCH2(setCH2X.load());
    setCH3(setCH3X.load());
    setCH4(setCH4X.load());
}

void DataExport::selectsaveButton(platform::Control*) {
    platform::SavePanel panel;
    panel.beginSheetForDirectory("", "", ExdataView ? ExdataView->window() : window.get(),
                                 [this](platform::SavePanel& p, int code) { didEndSaveSheet(p, code); });
}

void DataExport::didEndSaveSheet(platform::SavePanel& panel, int returnCode) {
    if (returnCode != platform::NSOKButton) return;
    const int length = WriteFileAX(1, 1);
    std::string failure = "no memory for the export text";
    if (ExportBuffer != nullptr)
        failure = platform::writeFileAtomically(panel.filename(), ExportBuffer, static_cast<size_t>(length));
    if (failure.empty()) return;
    platform::NSLog("Export: %s could not be written: %s", panel.filename().c_str(), failure.c_str());
    platform::NSBeep();
}

void DataExport::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (!w->isVisible()) w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
}

namespace {
// Never destroyed: windows still open at exit stay until the process ends.
std::vector<std::unique_ptr<DataExport>>& openExports() {
    static auto* all = new std::vector<std::unique_ptr<DataExport>>;
    return *all;
}
}  // namespace

void DataExport::windowWillClose() {
    // Freed once the close has run its course and the window no longer calls back.
    platform::releaseClosed(openExports(), this);
}

size_t openExportWindowCount() { return openExports().size(); }
DataExport* exportWindowController(size_t index) {
    return index < openExports().size() ? openExports()[index].get() : nullptr;
}

// [build] -------------------------------------------------------------------------------------

namespace {

constexpr double kWidth = 560, kHeight = 600;

void buildExportWindow() {
    auto controller = std::make_unique<DataExport>();
    DataExport* c = controller.get();
    c->window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        "Export Recorded Data");
    platform::View& v = c->window->contentView();
    auto label = [&](double x, double y, double w, const char* text) {
        v.addSubview(platform::TextField::label(NSMakeRect(x, y, w, 20), text));
    };
    auto field = [&](double x, double y, double w, const char* identifier, bool editable) {
        auto* f = v.add<platform::TextField>(NSMakeRect(x, y, w, 22), "", editable);
        f->setIdentifier(identifier);
        if (!editable) {
            f->setBordered(false);
            f->setDrawsBackground(false);
        }
        return f;
    };
    double y = v.frame().size.height - 44;

    // Title.
    label(20, y, 90, "Title");
    c->FileNameText = field(110, y, 200, "FileNameText", true);
    c->FileNameText->setAction(c, &DataExport::sendnameText);
    c->displayHereFileName = field(320, y, 220, "displayHereFileName", false);
    c->displayHereFileName->setStringValue(nameTextStrX);
    y -= 40;

    // Start and end: slider, one-second stepper, the time text shown and an editable one.
    struct StretchRow {
        const char* title;
        const char* slider;
        const char* stepper;
        const char* shown;
        const char* typed;
        platform::Slider* DataExport::*sliderOutlet;
        platform::Stepper* DataExport::*stepperOutlet;
        platform::TextField* DataExport::*shownOutlet;
        platform::TextField* DataExport::*typedOutlet;
        void (DataExport::*slide)(platform::Control*);
        void (DataExport::*step)(platform::Control*);
        void (DataExport::*type)(platform::Control*);
    };
    const StretchRow rows[] = {
        {"Start", "setStartTimeSlider", "setSetStartTimepicker", "displayHereStartTime", "StartTimeText",
         &DataExport::setStartTimeSlider_, &DataExport::setSetStartTimepicker_,
         &DataExport::displayHereStartTime, &DataExport::StartTimeText, &DataExport::changeStartTimeSlider,
         &DataExport::setStartTimepicker, &DataExport::sendStartTimeText},
        {"End", "setEndTimeSlider", "setSetEndTimepicker", "displayHereEndTime", "EndTimeText",
         &DataExport::setEndTimeSlider_, &DataExport::setSetEndTimepicker_, &DataExport::displayHereEndTime,
         &DataExport::EndTimeText, &DataExport::changeEndTimeSlider, &DataExport::setEndTimepicker,
         &DataExport::sendEndTimeText},
    };
    for (const StretchRow& r : rows) {
        label(20, y, 90, r.title);
        auto* slider = v.add<platform::Slider>(NSMakeRect(110, y, 250, 22), 0, 1, 0);
        slider->setIdentifier(r.slider);
        slider->setAction(c, r.slide);
        c->*r.sliderOutlet = slider;
        auto* stepper = v.add<platform::Stepper>(NSMakeRect(366, y, 20, 24), -1, 1, 1);
        stepper->setIdentifier(r.stepper);
        stepper->setValueWraps(false);
        stepper->setDoubleValue(0);
        stepper->setAction(c, r.step);
        c->*r.stepperOutlet = stepper;
        c->*r.shownOutlet = field(392, y, 110, r.shown, false);
        y -= 28;
        label(110, y, 150, "Time text in the header");
        auto* typed = field(260, y, 126, r.typed, true);
        typed->setAction(c, r.type);
        c->*r.typedOutlet = typed;
        y -= 36;
    }
    label(20, y, 90, "Buffer");
    c->MAXTimeText = field(110, y, 120, "MAXTimeText", false);
    c->MAXTimeText->setStringValue("Buffer length:");
    c->displayHereMAXTime = field(232, y, 130, "displayHereMAXTime", false);
    auto* zero = v.add<platform::Button>(NSMakeRect(366, y - 3, 174, 28), "0 to current position",
                                         platform::ButtonType::PushOnPushOff);
    zero->setIdentifier("SetZeroToCurrentTime");
    zero->setAction(c, &DataExport::selectSetZeroToCurrentTime);
    c->SetZeroToCurrentTime_ = zero;
    y -= 40;

    // Kind (left column) and channels, prefix (right column).
    const double top = y;
    label(20, y, 200, "Export");
    y -= 26;
    void (DataExport::*kindActions[])(platform::Control*) = {
        &DataExport::selectsetSamplingdataInInteger,     &DataExport::selectsetSamplingdataInMicroV,
        &DataExport::selectsetFrequencyBandpowerInteger, &DataExport::selectsetFrequencyBandpower,
        &DataExport::selectsetFrequencyBandpowerAverage, &DataExport::selectsetCoherenceBand,
        &DataExport::selectsetCoherenceBandAverage,
    };
    static_assert(std::size(kindActions) == std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        auto* box = v.add<platform::CheckBox>(NSMakeRect(30, y, 230, 22), kKinds[k].title);
        box->setIdentifier(kKinds[k].name);
        box->setAction(c, kindActions[k]);
        box->setState(*kKinds[k].flag);
        c->*kKinds[k].outlet = box;
        y -= 24;
    }
    const double bottomLeft = y;
    y = top;
    label(290, y, 200, "Channels");
    y -= 26;
    void (DataExport::*channelActions[])(platform::Control*) = {
        &DataExport::selectsetCH1, &DataExport::selectsetCH2, &DataExport::selectsetCH3,
        &DataExport::selectsetCH4};
    for (size_t k = 0; k < std::size(kChannelSwitches); ++k) {
        auto* box =
            v.add<platform::CheckBox>(NSMakeRect(300 + 62.0 * k, y, 60, 22), kChannelSwitches[k].title);
        box->setIdentifier(kChannelSwitches[k].identifier);
        box->setAction(c, channelActions[k]);
        c->*kChannelSwitches[k].outlet = box;
    }
    y -= 36;
    label(290, y, 200, "Each line starts with");
    y -= 26;
    void (DataExport::*prefixActions[])(platform::Control*) = {
        &DataExport::selectsetShowLineNumber, &DataExport::selectsetShowSamplingNumber,
        &DataExport::selectsetShowRelativeTime, &DataExport::selectsetShowBufferTime};
    for (size_t k = 0; k < std::size(kPrefixSwitches); ++k) {
        auto* box = v.add<platform::CheckBox>(NSMakeRect(300, y, 220, 22), kPrefixSwitches[k].title);
        box->setIdentifier(kPrefixSwitches[k].identifier);
        box->setAction(c, prefixActions[k]);
        box->setState(*kPrefixSwitches[k].setting);
        c->*kPrefixSwitches[k].outlet = box;
        y -= 24;
    }
    y = std::min(y, bottomLeft) - 16;

    // Columns and delimiter, each with its "other..." field and what is chosen.
    label(20, y, 90, "Columns");
    c->popupNumberColumn = v.add<platform::PopUpButton>(NSMakeRect(110, y, 130, 22));
    c->popupNumberColumn->setIdentifier("popupNumberColumn");
    c->popupNumberColumn->setAction(c, &DataExport::selectNumberColumn);
    c->NumberColumnText = field(250, y, 60, "NumberColumnText", true);
    c->NumberColumnText->setAction(c, &DataExport::sendNumberColumnText);
    c->displayHereNumberColumn = field(320, y, 150, "displayHereNumberColumn", false);
    y -= 32;
    label(20, y, 90, "Delimiter");
    c->popupDeliChar = v.add<platform::PopUpButton>(NSMakeRect(110, y, 130, 22));
    c->popupDeliChar->setIdentifier("popupDeliChar");
    c->popupDeliChar->setAction(c, &DataExport::selectDeliChar);
    c->DeliCharText = field(250, y, 60, "DeliCharText", true);
    c->DeliCharText->setAction(c, &DataExport::sendDeliCharText);
    c->displayHereDeliChar = field(320, y, 150, "displayHereDeliChar", false);
    y -= 40;

    auto* note = v.add<platform::TextView>(NSMakeRect(20, 20, 380, std::max(y - 12, 40.0)),
                                           "Spectra and averages take 256-sample blocks every 128 samples.");
    note->setIdentifier("ExdataView");
    note->setEditable(false);
    c->ExdataView = note;
    auto* save = v.add<platform::Button>(NSMakeRect(kWidth - 140, 20, 120, 30), "Save...");
    save->setIdentifier("saveButton");
    save->setAction(c, &DataExport::selectsaveButton);
    c->saveButton = save;

    // The column controls follow the kind already chosen.
    const bool raw = Sall == 3;
    for (platform::View* shown : {static_cast<platform::View*>(c->popupNumberColumn),
                                  static_cast<platform::View*>(c->NumberColumnText),
                                  static_cast<platform::View*>(c->displayHereNumberColumn)})
        shown->setHidden(!raw);

    c->window->willClose = [c](platform::Window&) { c->windowWillClose(); };
    c->window->center();
    c->awakeFromNib();
    c->showTheWindow(c->window.get());
    openExports().push_back(std::move(controller));
}

}  // namespace

void registerExportWindow() {
    platform::InterfaceRegistry::shared().add("MainExportdata", buildExportWindow);
}
