// AMSoundControllerX: what the phone's values do. The reader (and the brain-state refresh)
// posts the set and release notifications of indices 1..15; each moves a panel control and
// publishes a level symbol, and the command channel drives the panel and the music player.
//
// Sections: [observers] [set and release] [peak] [command channel] [refresh] [music player]
#include <cstdio>

#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/output/level_publisher.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

using platform::NotificationCenter;

namespace {
// The link's levels follow the publishing switches, as the analysis's own do.
void publish(const char* symbol, int level) { sendSwitchedLevel(symbol, static_cast<double>(level)); }

struct RotationLink {
    int* backup;
    const char* symbol;
    float* global;
};
const RotationLink kRotationLinks[] = {
    {&bYXbak, "peakRV", &XSlider_valueX},
    {&bYYbak, "peakLF", &YSlider_valueX},
    {&bYZbak, "peakRF", &ZSlider_valueX},
};
}  // namespace

// [observers] -------------------------------------------------------------------------------

void AMSoundControllerX::observePanel() {
    auto& center = NotificationCenter::defaultCenter();
    for (int i = 1; i <= phonelink::kButtons; ++i) {
        center.addObserver(this, phonelink::kSelectNotificationNames[i - 1],
                           [this, i](const platform::Notification&) { needUpdateselectNOimage(i); });
        center.addObserver(this, phonelink::kUnselectNotificationNames[i - 1],
                           [this, i](const platform::Notification&) { needUpdateUnselectNOimage(i); });
    }
    center.addObserver(this, "AutoIphoneConnectionCloseWindowNotification",
                       [this](const platform::Notification&) { AutoIphoneConnectionCloseWindow(); });
    center.addObserver(this, "showServerWindowNotification",
                       [this](const platform::Notification&) { showServerWindow(); });
}

// [set and release] -------------------------------------------------------------------------

void AMSoundControllerX::needUpdateselectNOimage(int i) {
    if (i >= 1 && i <= kBands) {
        setFrameButton(i, 1);
        setBandSlider(i, static_cast<float>(bY[i - 1]) / BSoutGain);
        if (ABCiPhoneX >= 3) {
            const std::string symbol = bandSymbol(i);
            if (!symbol.empty()) publish(symbol.c_str(), bY[i - 1]);
        }
        return;
    }
    switch (i) {
        case 9: publishPeak(); return;
        case 10:
        case 11:
        case 12: {
            const RotationLink& r = kRotationLinks[i - 10];
            const int value = bY[i - 1];
            if (value == *r.backup) return;
            setRotationSlider(static_cast<Rotation>(i - 10), static_cast<float>(value));
            *r.global = static_cast<float>(value);
            if (XYZiPhoneX > 2) publish(r.symbol, value);
            *r.backup = value;
            return;
        }
        case 13: break;
        case 14:
            setSpeedSlider(static_cast<float>(bY[13]));
            publish("peak2LF", bY[13]);
            return;
        case 15:
            setVolumeSlider(static_cast<float>(bY[14]));
            publish("peak2RV", bY[14]);
            return;
        default: return;
    }

    // [command channel]: the phone's commands reach the music player (over the session bus)
    // and the panel's switches only while publishing is on, as the link's levels do.
    const int c = bY[12];
    publish("peak2LV", c);
    if (PublishAllX == 0) return;
    platform::Button* const buttons[] = {panel.goToBeginningButton, panel.goToEndButton, panel.playButton,
                                         panel.stepBackButton, panel.stepForwardButton};
    for (platform::Button* b : buttons)
        if (b) b->setState(0);
    platform::Button* lit = nullptr;
    switch (c) {
        case 2: lit = panel.stepForwardButton; break;
        case 3: lit = panel.stepBackButton; break;
        case 4: lit = panel.playButton; break;
        case 5: NotificationCenter::defaultCenter().post("needtoggleDrawerNotification", this); break;
        case 6: lit = panel.goToBeginningButton; break;
        case 7: lit = panel.goToEndButton; break;
        default: break;
    }
    if (lit) lit->setState(1);
    if (c >= 0 && c <= 15) {
        platform::logf("set Control popup %d\n", c);
        setSpeedPFCNumber(c);
    } else if (c <= 31) {
        setRerizEreriNumber(c - 16);
    } else if (c <= 47) {
        setVolumePFCNumber(c - 32);
    } else if (c <= 63) {
        setSoundPFCNumber(c - 48);
    } else if (c <= 79) {
        setSpeedPFCNumber(c - 64);
    } else if (c <= 95) {
        platform::logf("set control switch %d\n", c);
        switch (c) {
            case 80: setUseBSON(0); break;
            case 81: setUseBSON(1); break;
            case 82: setVolumeControl(0); break;
            case 83: setVolumeControl(1); break;
            case 84: setVolumeTimeSpeedControl(0); break;
            case 85: setVolumeTimeSpeedControl(1); break;
            default: break;
        }
    }
}

void AMSoundControllerX::needUpdateUnselectNOimage(int i) {
    if (i < 1 || i > kBands || buY[i - 1] != 1) return;
    setFrameButton(i, 0);
    buY[i - 1] = 0;
}

// [peak] ------------------------------------------------------------------------------------

// A peer may send peak records as fast as it likes: "peakLV" goes out at most once per
// kPeakInterval, the newest value when its turn comes, and nothing waits for it.
void AMSoundControllerX::publishPeak() {
    auto& loop = platform::RunLoop::main();
    const double now = loop.clock().now();
    const double due = peakPublishedAt_ + kPeakInterval;
    if (now >= due && !peakPending_) {
        peakPublishedAt_ = now;
        publish("peakLV", bY[8]);
        platform::logf("SendNotification peakLV =%d\n", bY[8]);
        return;
    }
    if (peakPending_) return;
    peakPending_ = true;
    peakTimer_ = loop.scheduleTimer(due - now, false, [this](platform::Timer&) {
        peakPending_ = false;
        peakTimer_.reset();
        peakPublishedAt_ = platform::RunLoop::main().clock().now();
        publish("peakLV", bY[8]);
        platform::logf("SendNotification peakLV =%d\n", bY[8]);
    });
}

// [refresh] ---------------------------------------------------------------------------------

void AMSoundControllerX::needUpdateBSfromOutsideforSilder() {
    int row = 4 * BSModeA + BSModeB;
    if (row < 0 || row > 9) row = 0;
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row);
    if (BSModeA > 1) BSModeA = 0;
    const auto& counts = BSModeA == 1 ? peakSWcoherenceCount : peakSWfftCount;
    for (int k = 1; k <= kBands; ++k) bYY[k - 1] = static_cast<int>(counts[row][k][0].level);
    for (int k = 1; k <= kBands; ++k) {
        if (bY[k - 1] == bYY[k - 1]) continue;
        bY[k - 1] = bYY[k - 1];
        NotificationCenter::defaultCenter().post(phonelink::kSelectNotificationNames[k - 1], this);
    }
}

// [music player] ----------------------------------------------------------------------------

void AMSoundControllerX::PlayiTune() { player_.run(phonelink::PlayerCommand::Play); }
void AMSoundControllerX::PauseiTune() { player_.run(phonelink::PlayerCommand::Pause); }
void AMSoundControllerX::NextTrackiTune() { player_.run(phonelink::PlayerCommand::NextTrack); }
void AMSoundControllerX::PreviousTrackiTune() { player_.run(phonelink::PlayerCommand::PreviousTrack); }

void AMSoundControllerX::BackTrackiTune() {
    if (player_.gate(phonelink::PlayerCommand::BackTrack) == 0) platform::logText("BackTrackiTune\n");
    player_.run(phonelink::PlayerCommand::BackTrack);
}

void AMSoundControllerX::VolumeUpiTune() {
    platform::logText("VolumeUpiTune\n");
    phonelink::stepPlayerVolume(+1);
}

void AMSoundControllerX::VolumeDowniTune() {
    platform::logText("VolumeDowniTune\n");
    phonelink::stepPlayerVolume(-1);
}
