// [tick] The panel's set-up, its 0.3 s tick, the loop restart at the end of the buffer,
// the battery poll loop and the hooks that connect them to the data road.
#include <algorithm>
#include <cmath>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/acquisition/position.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/window.h"
#include "platform/foundation/notification.h"

void TypeTextHere::installHooks() {
    sharedTypeTextHere();  // its observers follow the ports' notifications from now on
    auto& hooks = acquisitionHooks();
    hooks.gotoStartWhenLoopmodeAndEnd = [] { sharedTypeTextHere().gotoStartWhenLoopmodeAndEnd(); };
    hooks.getLengthofTime = [] { return getLengthofTime(); };
    hooks.setPause = [](int n) { sharedTypeTextHere().setPause(n); };
    hooks.autoReONport = [](int on) { sharedTypeTextHere().autoReONport(on); };
    // A read that fails while recording closes port 1 (and so pauses the transport).
    hooks.setoffSerialX = [](int n) { SetPortView::sharedSetPortView().setoffSerialX(n); };
    AMInputStream::sharedAMInputStream().hooks.runAutoPortThread = [](std::stop_token token) {
        sharedTypeTextHere().runAutoPortThread(token);
    };
}

// ---- Set-up -------------------------------------------------------------------------------------

void TypeTextHere::init() {
    // One tick and one registration per panel, however often it is set up.
    if (!timer_) {
        timer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(0.3f), true,
                                                         [this] { timerUpdate(); });
    }
    timerStamp(ploop, maxploop);
    totalChannelNumber(DeviceConfig + 1);
    if (StartToMaxTime) StartToMaxTime->setStringValue(getStartfromMaxTimePointTextStrX());
    if (!observing_) {
        auto& center = platform::NotificationCenter::defaultCenter();
        // This request has no gate and inverts the pause: one panel, the shared one, answers it.
        if (isShared_)
            center.addObserver(this, setTimeSliderNowNotification,
                               [this](const platform::Notification&) { setTimeSliderNowQ(); });
        center.addObserver(this, gotoStartAndPlayNotification,
                           [this](const platform::Notification&) { gotoStartAndPlayQ(); });
        center.addObserver(this, gotoStartAndRecNotification,
                           [this](const platform::Notification&) { gotoStartAndRecQ(); });
        center.addObserver(this, RecPauseNotification,
                           [this](const platform::Notification&) { RecPauseQ(); });
        center.addObserver(this, RecNotification, [this](const platform::Notification&) { RecXXXQ(); });
        center.addObserver(this, PlayNotification, [this](const platform::Notification&) { PlayXXXQ(); });
        observing_ = true;
    }
    setPauseXZ = setPauseX;
}

void TypeTextHere::awakeFromNib() {
    stopWindFunction = 1;
    init();
    setAllText();
    redisplay();
    // The displays' speed changes need nothing of the panel.
    platform::NotificationCenter::defaultCenter().addObserver(this, "setMovieSpeedNotification",
                                                              [](const platform::Notification&) {});
    showPauseState();
    stopWindFunction = 0;
}

void TypeTextHere::windowWillClose() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// ---- Tick -------------------------------------------------------------------------------------

void TypeTextHere::setDeviceGroupHidden(bool hidden) {
    for (platform::View* v : std::initializer_list<platform::View*>{
             BlueToothText,       SamplingFText,     SamplingFNumber, HzText,
             CutoffFText,         CutoffFNumber,     Hz2Text,         batteryText,
             BatteryWarningValue, batteryWText,      batteryVText,    batteryInfoText,
             batteryLowGoodText,  WarningValueField, BatteryValue,    WarningValueText,
             WarningValueVText,   NoiseValueField,   NoiseValue,      setNoiseCheckButton,
             NoiseOKnotOKText})
        if (v) v->setHidden(hidden);
}

void TypeTextHere::setOpenGroupHidden(bool hidden) {
    for (platform::View* v :
         std::initializer_list<platform::View*>{BlueToothOpenText, SamplingFOpenText, SamplingFNumberOpen,
                                                HzOpenText, CutoffFOpenText, CutoffFNumberOpen, Hz2OpenText})
        if (v) v->setHidden(hidden);
}

void TypeTextHere::timerUpdate() {
    // 1. A recording a document brought in.
    if (setRecordingmodeX != 0 && ::needupdatePloop != 0) {
        position::moveTo(ploopMaxRec.load());
        ::needupdatePloop = 0;
    }
    // 2., 3. Sliders.
    if (setTimeSliderControl) setTimeSliderControl->setMaxValue(maxploop);
    showTimeSlider(static_cast<float>(ploop.load()), false);
    if (setStartTimeSliderControl) setStartTimeSliderControl->setMaxValue(maxploop);
    if (setTimeSliderControl) setTimeSliderControl->setDoubleValue(ploop);
    // 4. Mode buttons.
    if (setRecModeX != 0)
        setRec(1);
    else
        setPlay(1);
    // 5. A pause set by anyone silences the MIDI output within one tick.
    const int paused = setPauseX;
    if (paused != setPauseXZ) {
        if (setPauseButton) setPauseButton->setState(paused);
        if (paused != 0) {
            if (setPauseButton) setPauseButton->setTitle(":");
            midiShutDownNow();
        } else if (setPauseButton) {
            setPauseButton->setTitle(" ");
        }
        setPauseXZ = paused;
    }
    // 6.
    if (setLoopModeButton) setLoopModeButton->setState(::setLoopModeX != 0 ? 1 : 0);
    // 7.
    setAllTextX();
    // 8. Device group.
    if (SelectDevice == 0) {
        setDeviceGroupHidden(false);
        const int r = setsamplingFnumber(samplingModeXZ);
        if (SamplingFNumber) SamplingFNumber->setIntValue(r);
        const int cutoff = static_cast<int>(0.5f + FilterHCRatioX.load() * static_cast<float>(r));
        CutoffFNumberX = cutoff;
        if (CutoffFNumber) CutoffFNumber->setIntValue(cutoff);
        setbatteryWarningLevel(WarningValue);
        setLevelIndicator();
    } else {
        setDeviceGroupHidden(true);
    }
    // 9. Device fields of the opened recording.
    if (BlueToothIOX == 1) {
        setOpenGroupHidden(false);
        if (SamplingFNumberOpen) SamplingFNumberOpen->setIntValue(SampleSpeed);
        const int cutoff =
            static_cast<int>(0.5f + FilterHCRatioXZ.load() * static_cast<float>(SampleSpeed.load()));
        CutoffFNumberOpenX = cutoff;
        if (CutoffFNumberOpen) CutoffFNumberOpen->setIntValue(cutoff);
    } else {
        setOpenGroupHidden(true);
    }
    // 10. The noise-check button shows while mains peaks cannot reach the spectra.
    if (setNoiseCheckButton) {
        if (setTextcutOffFrequncyA < 49.0f)
            setNoiseCheckButton->setHidden(false);
        else if (setNoiseCheckX == 0)
            setNoiseCheckButton->setHidden(true);
    }
    // 11. Noise watch.
    if (setNoiseCheckX == 1) {
        Manynoise = noiseCheck();
        if (Manynoise == 1 && noiseCount > 30) {
            showTooManyNoise();
            noiseCount = 0;
        }
        noiseCount += 1;
    }
    redisplay();
}

int TypeTextHere::setsamplingFnumber(int tag) {
    static constexpr int kRates[11] = {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920};
    return (tag >= 0 && tag < 11) ? kRates[tag] : 120;
}

// ---- Loop restart -------------------------------------------------------------------------------

void TypeTextHere::gotoStartWhenLoopmodeAndEnd() {
    setGotoBeginning(2);
    firsttimeSetCalander = 1;
    StartTimeDouble = mtimeatNewwaveAX();
    setPlayMovie();
    if (setPauseX != 0) setPauseMovie();
    if (ploopSyncX != 0) {
        setupSlider = 1;
        setSetDatepicker(0);
        setupSlider = 0;
        setPauseMovie();
    }
    position::setPause(1);
    setPause(1);
    if (setRecModeX != 0)
        setRec(1);
    else
        setPlay(1);
    setupSlider = 1;
}

void TypeTextHere::needupdatePloop() { ::needupdatePloop = 1; }
void TypeTextHere::StartToSave(int on) { startToSave = on; }
void TypeTextHere::autoReONport(int on) { autoReONportX = on; }

// ---- Battery poll loop ----------------------------------------------------------------------------

int64_t TypeTextHere::autoPortPass() {
    const DeviceRow* device = currentDevice();
    if (device && device->recordDevice) {
        batteryOperation();
        // While the device is lost its port is tried again sooner than the battery is read.
        return BLreturn < 0 ? kReconnectPollMicros : 5000000;
    }
    return static_cast<int64_t>((device ? device->batteryIdleSeconds : 10.0) * 1e6);
}

void TypeTextHere::runAutoPortThread(std::stop_token token) {
    setPollStopToken(token);
    for (;;) {
        double left = static_cast<double>(autoPortPass()) / 1e6;
        // A disconnect the reader notices meanwhile is taken up at once, not at the next
        // poll (one the pass left as it was waits for the next poll as before).
        auto newlyLost = [this] { return autoReONportX != 0 && BLreturn >= 0; };
        const bool lostBefore = newlyLost();
        while (left > 0.0 && (lostBefore || !newlyLost())) {
            const double slice = std::min(left, 0.25);
            if (!platform::sleepFor(slice, token)) return;
            left -= slice;
        }
        if (token.stop_requested()) return;
    }
}

// ---- Window services -------------------------------------------------------------------------------

void TypeTextHere::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->center();
}

void TypeTextHere::closeTheWindow(platform::Window* window) {
    if (window) window->close();
}
