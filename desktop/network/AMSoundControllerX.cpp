// AMSoundControllerX: life, timers, notifications, blocks, status display and alerts.
#include "desktop/network/AMSoundControllerX.h"

#include <cstdio>
#include <cstring>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/midi/globals.h"
#include "desktop/network/globals.h"
#include "desktop/output/level_notification.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

using platform::NotificationCenter;

const char* const AMSoundControllerX::kConnectionMessages[7] = {
    "Peer Disconnected!!",         "iPhone Connection Started!", "Failed reading data from peer",
    "Failed creating server",      "Failed advertising server",  "Failed sending data to peer",
    "Failed connecting to server",
};

namespace {
constexpr const char* kAutoConnection = "needsetIphoneAutoConnectionNotification";
}

AMSoundControllerX::AMSoundControllerX() {
    platform::logText("init AMSoundControllerX \n");
    NotificationCenter::defaultCenter().addObserver(
        this, "NSApplicationWillTerminateNotification",
        [this](const platform::Notification&) { applicationWillTerminate(); });
    auto& loop = platform::RunLoop::main();
    if (!timer) timer = loop.scheduleTimer(0.3, true, [this](platform::Timer& t) { timerUpdate(&t); });
    if (!timerDataUpdata)
        timerDataUpdata = loop.scheduleTimer(0.1, true, [this](platform::Timer& t) { timerDataUpdataX(&t); });
}

AMSoundControllerX::~AMSoundControllerX() {
    pairing_.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
    if (timer) timer->invalidate();
    if (timerDataUpdata) timerDataUpdata->invalidate();
    if (peakTimer_) peakTimer_->invalidate();
    releaseStreams();
    _server.reset();
    platform::logText("dealloc\n");
}

AMSoundControllerX& AMSoundControllerX::sharedAMSoundControllerX() {
    static AMSoundControllerX* shared = new AMSoundControllerX();  // lives to the end of the process
    return *shared;
}

void AMSoundControllerX::awakeFromNib() {
    if (firsttimeAMSoundControllerX == 0) {
        initSoundNSStr();
        firsttimeAMSoundControllerX = 1;
    }
    popupNumbers_[static_cast<size_t>(Popup::SoundPFC)] = 5;
    popupNumbers_[static_cast<size_t>(Popup::VolumePFC)] = 5;
    XYZiPhoneX = 5;
    ABCiPhoneX = 5;
    platform::logText("awakeFromNib\n");
    if (displayHeresoundName)
        displayHeresoundName->setStringValue(iPhoneAutoReconnect ? "ON iPhone Auto Connection"
                                                                 : "OFF iPhone Auto Connection");
    if (displayHereConnectionName && iPhoneConnect >= 0 && iPhoneConnect <= 6)
        displayHereConnectionName->setStringValue(kConnectionMessages[iPhoneConnect]);
    UseBSONX = 1;
    fillPopups();
    if (movieWindow) {
        showTheWindow(movieWindow.get());
        movieWindow->willClose = [this](platform::Window&) { windowWillClose(); };
    }
    setupIphoneConnection();
    // The switches show the run's globals again; the use-BS switch always comes back on.
    setVolumeControl(SoundControlX);
    setSpeedControl(SpeedControlX);
    setVolumeTimeSpeedControl(sendToIphoneX.load());
    setUseBSON(UseBSONX);
    setPlaymodeMatrix(PlaymodeX.load());
}

void AMSoundControllerX::initSoundNSStr() {
    for (float* v :
         {&VolumeSlider_value, &TimeSlider_value, &SpeedSlider_value, &UseBSSlider_value,
          &OnOffSWBSSlider_value, &UseFBSSlider_value, &EyedeltaLSlider_value, &EyedeltaHSlider_value,
          &ThetaLSlider_value, &ThetaHSlider_value, &AlphaLSlider_value, &AlphaHSlider_value,
          &BetaLSlider_value, &BetaHSlider_value, &XSlider_value, &YSlider_value, &ZSlider_value})
        *v = 0;
    AddXeloNotificationObserverX();
    std::memset(bXA, 0, sizeof bXA);
    std::memset(DataOut, 0, sizeof DataOut);
}

void AMSoundControllerX::observe() {
    auto& center = NotificationCenter::defaultCenter();
    auto on = [&](const char* name, void (AMSoundControllerX::*handler)()) {
        center.addObserver(this, name,
                           [this, handler](const platform::Notification&) { (this->*handler)(); });
    };
    on("needUpdateselectChannelNotification", &AMSoundControllerX::needUpdateselectChannel);
    on("needUpdateMIDIbandIphoneNotification", &AMSoundControllerX::needUpdateMIDIbandIphone);
    on("needUpdateFFTPowerIphoneNotification", &AMSoundControllerX::needUpdateFFTPowerIphone);
    on("needSendMIDIbandIphoneNotification", &AMSoundControllerX::needSendMIDIbandIphone);
    on(kAutoConnection, &AMSoundControllerX::needsetIphoneAutoConnection);
    observePanel();
}

void AMSoundControllerX::setupIphoneConnection() {
    if (firsttimeAMSoundControllerX == 0) {
        initSoundNSStr();
        firsttimeAMSoundControllerX = 1;
    }
    observe();
    setup();
}

void AMSoundControllerX::timerUpdate(platform::Timer*) {
    if (hasStreams() && platform::RunLoop::main().clock().now() - lastRecordAt_ > kIdleSeconds)
        letPeerGo("no complete record for 30 s");
    if (PeerDisconnected) {
        setup();
        // Cleared after the set-up: a failure inside it is not retried by the next tick.
        PeerDisconnected = 0;
    }
    if (SpeedControlX != 0) needUpdateBSfromOutsideforSilder();
}

void AMSoundControllerX::timerDataUpdataX(platform::Timer*) {
    if (sendToIphoneX.load() != 0)
        NotificationCenter::defaultCenter().post("needUpdateFFTPowerIphoneNotification", this);
}

void AMSoundControllerX::needUpdateFFTPowerIphone() {
    switch (PlaymodeX.load()) {
        case 1:
            phonelink::fillEEGSpectrumBlock(DataOut, [](int channel, int bin) {
                return AMFFT::sharedAMFFT().getcomplexDoubleFromBuffer(channel, bin).x;
            });
            break;
        case 2: {
            float a[128], b[128];
            for (int k = 0; k < 128; ++k) {
                a[k] = SoundPowerOutA[k];
                b[k] = SoundPowerOutB[k];
            }
            phonelink::fillSoundSpectrumBlock(DataOut, a, b, gridZSound);
            break;
        }
        default: break;  // band mode: the block keeps the last band levels
    }
    NewsendY(phonelink::kBlockMSG1, 0, phonelink::kSet, DataOut);
}

void AMSoundControllerX::needUpdateMIDIbandIphone() {
    if (PlaymodeX.load() == 0) {
        const float gain[2] = {gainNoteX[0].load(std::memory_order_relaxed),
                               gainNoteX[1].load(std::memory_order_relaxed)};
        phonelink::fillBandBlock(DataOut, gain, [](int band, int setup) {
            return bandOut[band - 1][setup].load(std::memory_order_relaxed);
        });
    }
    NewsendY(phonelink::kBlockMSG1, 0, phonelink::kSet, DataOut);
}

void AMSoundControllerX::needSendMIDIbandIphone() {
    // The panel's send switch follows the menu toggle.
    setVolumeTimeSpeedControl(sendToIphoneY.load());
}

void AMSoundControllerX::needsetIphoneAutoConnection() {
    platform::logf("needsetIphoneAutoConnection %d\n", iPhoneAutoReconnect);
    showState();
}

void AMSoundControllerX::showState() {
    if (displayHeresoundName)
        displayHeresoundName->setStringValue(iPhoneAutoReconnect ? "ON iPhone Auto Connection"
                                                                 : "OFF iPhone Auto Connection");
    if (displayHereHostName) displayHereHostName->setStringValue(senderName);
    if (iPhoneConnect >= 0 && iPhoneConnect <= 6) {
        if (displayHereConnectionName)
            displayHereConnectionName->setStringValue(kConnectionMessages[iPhoneConnect]);
        iPhoneConnectionMessage = kConnectionMessages[iPhoneConnect];
    }
}

void AMSoundControllerX::needUpdateselectChannel() {
    const int n = 4 * BSModeA + BSModeB;
    setRerizEreriNumber(n > 10 ? 0 : n);
}

void AMSoundControllerX::presentPicker(const std::string*) { platform::logText("presentPicker: \n"); }

void AMSoundControllerX::serverDidEnableBonjour(TCPServer*, const std::string& name) {
    platform::logf("%s\n", "serverDidEnableBonjour:withName:");
    presentPicker(&name);
}

// ---- Alerts ---------------------------------------------------------------------------------

void AMSoundControllerX::_showAlert(const char* title) {
    const int id =
        platform::NSRunAlertPanel(title, "Check your networking configuration.", nullptr, "OK", nullptr);
    platform::logf("AlertPanelID=%d\n", id);
    PeerDisconnected = 1;
}

void AMSoundControllerX::_showAlertB() {
    const int id = platform::NSRunAlertPanel("Connection started!", " ", nullptr, "Continue", nullptr);
    platform::logf("AlertPanelID=%d\n", id);
}

void AMSoundControllerX::_showAlertC() {
    const int id = platform::NSRunAlertPanel("Peer Disconnected!!", " ", nullptr, "Continue", nullptr);
    platform::logf("AlertPanelID=%d\n", id);
    PeerDisconnected = 1;
}

void AMSoundControllerX::windowWillClose() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // Both timers stop: the block timer has nothing to serve once the window is gone.
    if (timer) timer->invalidate();
    timer.reset();
    if (timerDataUpdata) timerDataUpdata->invalidate();
    timerDataUpdata.reset();
    if (peakTimer_) peakTimer_->invalidate();
    peakTimer_.reset();
    peakPending_ = false;
    // The drawers went with the window.
    drawerController.reset();
    releaseStreams();
    // The questions were for this link.
    dropWaitingConnections();
    _server.reset();
}

void AMSoundControllerX::applicationWillTerminate() { platform::logText("applicationWillTerminate\n"); }

std::string AMSoundControllerX::outputCFStringFromC(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, 511));
}

std::string AMSoundControllerX::outputCFStringFromInt(int value) { return std::to_string(value); }

// Stores the flag that nothing reads.
extern "C" void callFromOutSide(int value) { needUpdataS = value; }
