// [device] Device type, channel configuration, sampling mode, maximum recording time and
// the device's cut-off: the globals, the pane's controls that apply, the device commands
// and the re-size of the record buffers.
#include <algorithm>
#include <cmath>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/transport/SetPortView.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

constexpr int kMaxTimeSeconds[10] = {180, 300, 600, 1800, 3600, 7200, 14400, 28800, 57600, 86400};

void setHidden(std::initializer_list<platform::View*> views, bool hidden) {
    for (platform::View* v : views)
        if (v) v->setHidden(hidden);
}

}  // namespace

int SetPortView::samplingRate(int mode) {
    static constexpr int kRates[11] = {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920};
    return mode >= 0 && mode < 11 ? kRates[mode] : 0;
}

void SetPortView::resizeRecordBuffers(int n) {
    // initMalloc re-sizes under the buffers' exclusive lock: no reader, decoder or
    // playback pass touches a channel while it moves.
    AMSerialPort::sharedAMSerialPort().initMalloc(n);
    const int m = maxploop;
    for (std::atomic<int>* position : {&ploop, &ploopStart}) {
        int p = position->load();
        while (p > m && !position->compare_exchange_weak(p, m)) {}
    }
}

// ---- Device type and channel configuration ---------------------------------------------------------

void SetPortView::setDeviceSelect(int type) {
    if (setDeviceSelect_) setDeviceSelect_->selectCellWithTag(type);
    if (serialLayerEdition().tracesDeviceChoice) platform::logf("setDeviceSelect %d\n", type);
    if (deviceRow(type)) SelectDevice = type;
    // The layout comes with the device's row (an unknown type lays out as a single port).
    const DeviceRow* row = currentDevice();
    const DevicePane pane = row ? row->pane : DevicePane::SinglePort;
    const bool bluetooth = pane == DevicePane::RecordDevice, usb = pane == DevicePane::MultiPort;
    setHidden({CommentUSB}, !usb);
    setHidden({CommentBlueTooth}, !bluetooth);
    setHidden({CommentSamplingHz, CommentDefault120Hz}, usb);
    setHidden({CommentMaxFrequency, CommentCutoffF, CommentCutoffFHz}, !bluetooth);
    setHidden({popupBxeloP}, usb);
    setHidden({popupXeloP[0], popupXeloP[1], popupXeloP[2], popupXeloP[3]}, !usb);
    setHidden({popupNxeloP}, true);
    setHidden({popupFilterHCRatio, FilterHCRatioFieldX, displayHereFilterHCRatio, CommentFHCFratio,
               CommentInputNumber, CommentrationEX, CommentDefault, cutOffFrequncyFieldX,
               displayHerecutOffFrequncy},
              !bluetooth);
    setHidden(
        {setonSerial2X_, setoffSerial2X_, setonSerial3X_, setoffSerial3X_, setonSerial4X_, setoffSerial4X_},
        !usb);
    setHidden({setDeviceConfigSelect_}, false);
    setHidden({setsamplingF_}, usb);
    showPortIndicator(0, openPort != 0);
    std::atomic<int>* open[3] = {&openPort2, &openPort3, &openPort4};
    for (int n = 1; n < 4; ++n) {
        if (usb) {
            showPortIndicator(n, *open[n - 1] != 0);
        } else {
            setHidden({CHON[n], CHOFF[n]}, true);
        }
    }
    setDeviceConfigSelect(DeviceConfig);
    if (!usb) setsamplingF(samplingModeX);
}

void SetPortView::setOutDeviceSelect(int type) {
    if (setOutDeviceSelect_) setOutDeviceSelect_->selectCellWithTag(type);
    if (type >= 0 && type < serialLayerEdition().outputDevices) SelectOutDevice = type;
}

void SetPortView::setDeviceConfigSelect(int c) {
    if (setDeviceConfigSelect_) setDeviceConfigSelect_->selectCellWithTag(c);
    if (c >= 0 && c <= 3) {
        DeviceConfig = c;
        static const char* const kNames[4] = {SevDevConfig1Notification, SevDevConfig2Notification,
                                              SevDevConfig3Notification, SevDevConfig4Notification};
        platform::NotificationCenter::defaultCenter().post(kNames[c], this);
        // The export's channels follow, also while its window is closed.
        DataExport& exporter = DataExport::sharedDataExport();
        exporter.setCH1(1);
        exporter.setCH2(c >= 1 ? 1 : 0);
        exporter.setCH3(c >= 2 ? 1 : 0);
        exporter.setCH4(c >= 3 ? 1 : 0);
    }
    if (!multiPortDeviceSelected()) return;
    const int n = std::clamp(DeviceConfig.load(), 0, 3) + 1;
    for (int k = 0; k < 4; ++k) setHidden({popupXeloP[k]}, k >= n);
    setHidden({popupNxeloP, popupFilterHCRatio, FilterHCRatioFieldX, displayHereFilterHCRatio,
               CommentFHCFratio, CommentInputNumber, CommentrationEX, CommentDefault, cutOffFrequncyFieldX,
               displayHerecutOffFrequncy, setsamplingF_},
              true);
    platform::Button* on[4] = {setonSerialX_, setonSerial2X_, setonSerial3X_, setonSerial4X_};
    platform::Button* off[4] = {setoffSerialX_, setoffSerial2X_, setoffSerial3X_, setoffSerial4X_};
    std::atomic<int>* open[4] = {&openPort, &openPort2, &openPort3, &openPort4};
    for (int k = 1; k < 4; ++k) setHidden({on[k], off[k]}, k >= n);
    for (int k = 0; k < 4; ++k) {
        if (k < n)
            showPortIndicator(k, *open[k] != 0);
        else
            setHidden({CHON[k], CHOFF[k]}, true);
    }
}

// ---- Sampling mode and buffer length ---------------------------------------------------------------

void SetPortView::setsamplingF(int mode) {
    const int oldSpeed = std::max(SampleSpeed.load(), 1);
    const int oldLength = maxploop;
    const int seconds = oldLength / oldSpeed;
    samplingModeX = mode;
    if (setsamplingF_) setsamplingF_->selectCellWithTag(mode);
    AMSerialPort& serial = AMSerialPort::sharedAMSerialPort();
    if (const int rate = samplingRate(mode)) SampleSpeed = serial.SampleSpeedSet(rate);
    const int speed = SampleSpeed;
    if (displayINPortHere) displayINPortHere->setIntValue(speed);
    platform::NotificationCenter::defaultCenter().post(didchangeBSfromBrainNoteNotification, this);
    if (auto& hook = paneHooks().setFrequencyResolutionField) hook();
    serial.FilterHCRatioSet(FilterHCRatioX);
    setTextcutOffFrequncyA = FilterHCRatioX.load() * static_cast<float>(speed);
    if (displayHerecutOffFrequncy) displayHerecutOffFrequncy->setFloatValue(setTextcutOffFrequncyA);
    if (displayHereFilterHCRatio) displayHereFilterHCRatio->setFloatValue(FilterHCRatioX);
    const long long wanted = static_cast<long long>(seconds) * speed;
    const int length = wanted >= MAXbuffer ? MAXbuffer : static_cast<int>(wanted);
    resizeRecordBuffers(length);
    serial.recCleareX(oldLength);
    serial.recCleare0();
    static constexpr int kShift[10] = {2, 2, 3, 4, 5, 6, 7, 7, 7, 7};
    const int speedIndex = tlongE;
    if (speedIndex >= 0 && speedIndex < 10) tploop = (speed / 120) * (1 << kShift[speedIndex]);
}

void SetPortView::setMaxTime() { setMaxTimeAction(MaxTimeActionX); }

void SetPortView::setMaxTimeAction(int index) {
    otherLengthChosen_ = false;
    long long length = maxploop;
    if (index >= 0 && index < 10) length = static_cast<long long>(SampleSpeed) * kMaxTimeSeconds[index];
    if (length >= MAXbuffer) length = MAXbuffer;
    // The channels always hold the whole recording: re-sized with acquisition held off,
    // the new tail cleared.
    const int old = maxploop;
    if (length != old) {
        resizeRecordBuffers(static_cast<int>(length));
        AMSerialPort::sharedAMSerialPort().recCleareX(old);
    }
}

// ---- Cut-off -----------------------------------------------------------------------------------

void SetPortView::setFilterHCRatioX(int index) {
    static constexpr float kRatios[3] = {0.3333f, 0.16665f, 0.1875f};
    if (index >= 0 && index <= 2) {
        setFilterHCRatio = index;
        FilterHCRatioX = kRatios[index];
    } else if (index == 3) {
        setFilterHCRatio = 3;
    }
    const float ratio = AMSerialPort::sharedAMSerialPort().FilterHCRatioSet(FilterHCRatioX);
    if (displayHereFilterHCRatio) displayHereFilterHCRatio->setFloatValue(ratio);
    setTextcutOffFrequncyA = ratio * static_cast<float>(SampleSpeed.load());
    if (displayHerecutOffFrequncy) displayHerecutOffFrequncy->setFloatValue(setTextcutOffFrequncyA);
}

void SetPortView::selectFilterHCRatio(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    const int index = popup ? popup->indexOfSelectedItem() : (sender ? sender->intValue() : 0);
    setFilterHCRatioX(index);
    setFilterHCRatio = index;
    redisplay();
}

namespace {
// The pop-up item of a ratio: the default when it is the default's value, else "-".
int ratioItem(float ratio) { return ratio > 0.3332f && ratio < 0.3334f ? 0 : 3; }
}  // namespace

void SetPortView::sendTextFilterHCRatioField(platform::Control* sender) {
    if (!sender) return;
    const float ratio = std::clamp(sender->floatValue(), 0.1f, 1.0f);
    FilterHCRatioX = ratio;
    AMSerialPort::sharedAMSerialPort().FilterHCRatioSet(ratio);
    if (displayHereFilterHCRatio) displayHereFilterHCRatio->setFloatValue(ratio);
    setFilterHCRatio = ratioItem(ratio);
    if (popupFilterHCRatio) popupFilterHCRatio->selectItemAtIndex(setFilterHCRatio);
    setTextcutOffFrequncyA = ratio * static_cast<float>(SampleSpeed.load());
    if (displayHerecutOffFrequncy) displayHerecutOffFrequncy->setFloatValue(setTextcutOffFrequncyA);
    redisplay();
}

void SetPortView::sendTextcutOffFrequncyField(platform::Control* sender) {
    if (sender) setTextcutOffFrequncy(sender->floatValue());
}

void SetPortView::setTextcutOffFrequncy(float f) {
    setTextcutOffFrequncyA = f;
    const int speed = std::max(SampleSpeed.load(), 1);
    double limited = f;
    if (limited < speed / 10.0)
        limited = speed / 10.0;
    else if (limited > speed)
        limited = speed;
    if (displayHerecutOffFrequncy) displayHerecutOffFrequncy->setFloatValue(static_cast<float>(limited));
    const float ratio = std::clamp(static_cast<float>(limited / speed), 0.1f, 1.0f);
    FilterHCRatioX = ratio;
    AMSerialPort::sharedAMSerialPort().FilterHCRatioSet(ratio);
    if (displayHereFilterHCRatio) displayHereFilterHCRatio->setFloatValue(ratio);
    setFilterHCRatio = ratioItem(ratio);
    if (popupFilterHCRatio) popupFilterHCRatio->selectItemAtIndex(setFilterHCRatio);
    redisplay();
}
