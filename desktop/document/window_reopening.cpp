// Window reopening: after a brain note or an all-preferences file was read, the windows it
// had open are opened again, in a fixed order, with their saved frames.
#include <algorithm>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/document_edition.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

constexpr double kPauseAfterWindow = 0.2;

struct SingleWindow {
    const char* interface;
    int* openFlag;  // opened when >= 1
    WindowKind kind;
    const WindowFrame* frame;  // null: no frame handed over
    int frameVersion;          // hand the frame over from this version on
    int openVersion;           // open only from this version on
    bool pauseAfter;
};

struct NumberedWindow {
    const char* interface;
    int* count;
    WindowKind kind;
    const WindowFrame* frames;  // per instance number
    const int* modes;           // per instance number, or null
    int version;                // below it: frames not handed over (round kinds: nothing loaded)
    bool loadsNothingBelowVersion;
};

bool load(const char* interface, Xelo4DrawDocument& owner) {
    if (documentHooks().loadInterface(interface, owner)) return true;
    platform::NSLog("Failed to load %s.nib", std::string_view(interface) == "AMRoundRerizEreriWindow"
                                                 ? "AMRoundRerizEreriWinodw"
                                                 : interface);
    platform::NSBeep();
    return false;
}

}  // namespace

void Xelo4DrawDocument::windowOpingseting(int flag) {
    auto& hooks = documentHooks();
    const int graphOpen = QCGraphWindow;
    const int counts[] = {Open3DWaterFallBSSound, OpenRawwaveSound, Open2DBarGraphSound,
                          Open3DWaterFallSound,   OpenRoundBrain,   OpenRoundRerizEreri};
    const int ver = XeloversionNumber;
    if (ver <= version::kReopensNoWindows || applicationisOpened != 1) return;
    if (openFromBrainNote == 1) setRecordBufferLength(maxploopZ);
    ploopSyncXZ = ploopSyncX;
    if (flag == 0) hooks.closeAllWindow();
    ploopSyncX = ploopSyncXZ;
    if (documentEdition().bufferFromOldRecordings && ver <= version::kBufferFromRecording)
        setRecordBufferLength(ploopMaxRec);

    int graphFlag = graphOpen;
    const SingleWindow singles[] = {
        {"AMGraphBMainMenu", &graphFlag, WindowKind::CompositionGraph, &boundsQCGraphWindow,
         version::kCompositionGraph, 0, true},
        {"Preferences", &OpenPreferenceX, WindowKind::Preferences, &boundsPreference, version::kWindowFrames,
         0, false},
        {"AMRawwaveGraph", &OpenRawwaveX, WindowKind::Rawwave, &boundsRawwave, version::kWindowFrames, 0,
         false},
        {"AM2DBarGraph", &Open2DBarGraphX, WindowKind::Bargraph, &boundsBargraph, version::kWindowFrames, 0,
         false},
        {"AM2DSpectrum", &Open3DWaterFallX, WindowKind::Spectrum2D, &boundsWaterFall, version::kWindowFrames,
         0, false},
        {"AM3DSpectrum", &Open3DWaterFallBSX, WindowKind::Spectrum3D, &boundsWaterFallBS,
         version::kWindowFrames, 0, false},
        {"AMEEGSpectrumSetting", &openEEGneurofeedbackWindow, WindowKind::Preferences, nullptr, 0,
         version::kNeurofeedback, false},
    };
    for (const auto& w : singles) {
        if (*w.openFlag < 1 || ver < w.openVersion) continue;
        if (w.frame && ver >= w.frameVersion) hooks.setWframe(w.kind, *w.frame);
        if (!load(w.interface, *this)) return;
        if (w.pauseAfter) hooks.sleep(kPauseAfterWindow);
    }

    int* const countGlobals[] = {&Open3DWaterFallBSSound, &OpenRawwaveSound, &Open2DBarGraphSound,
                                 &Open3DWaterFallSound,   &OpenRoundBrain,   &OpenRoundRerizEreri};
    const NumberedWindow numbered[] = {
        {"AMGraphSoundBMainMenu", countGlobals[0], WindowKind::SoundCompositionGraph, boundsWaterFallBSSound,
         nullptr, version::kSoundCompositionGraph, false},
        {"AMRawwaveSoundGraph", countGlobals[1], WindowKind::SoundRawwave, boundsRawwaveSound, nullptr,
         version::kSoundDisplays, false},
        {"AM2DBarGraphSound", countGlobals[2], WindowKind::SoundBargraph, boundsBargraphSound, nullptr,
         version::kSoundDisplays, false},
        {"AM2DSpectrumSound", countGlobals[3], WindowKind::SoundWaterfall, boundsWaterFallSound, nullptr,
         version::kSoundDisplays, false},
        {"AMRoundWindow", countGlobals[4], WindowKind::RoundBrain, AMRoundBrainWindow, RoundBrainMode,
         version::kWindowScales, true},
        {"AMRoundRerizEreriWindow", countGlobals[5], WindowKind::RoundRerizEreri, AMRoundRerizEreriWindow,
         RoundRerizEreriMode, version::kWindowScales, true},
    };
    static_assert(std::size(numbered) == std::size(counts));
    for (size_t k = 0; k < std::size(numbered); ++k) {
        const auto& w = numbered[k];
        int n = std::clamp(counts[k], 0, kMaxNumberedWindows);
        if (n < 1) continue;
        *w.count = 0;
        for (int i = 1; i <= n; ++i) {
            UseDidMove = 0;
            bool current = ver >= w.version;
            if (current) {
                hooks.setWframe(w.kind, w.frames[i]);
                if (w.modes) hooks.drawRectWindowMode(w.kind, w.modes[i]);
            }
            if (current || !w.loadsNothingBelowVersion) {
                if (!load(w.interface, *this)) {
                    UseDidMove = 1;
                    return;
                }
            }
            hooks.sleep(kPauseAfterWindow);
        }
        UseDidMove = 1;
    }

    if (OpenQTX >= 1) {
        if (!load("AMDrawerMovie", *this)) return;
        if (ver >= version::kWindowFrames) hooks.PlayVideoandBrainwave();
    }
    OpenPreferenceX = OpenRawwaveX = Open2DBarGraphX = Open3DWaterFallX = Open3DWaterFallBSX = OpenQTX = 0;
    if (SaveAsPreferenceX == 1 || StartRecordVideoandBrainwaveX == 1) {
        gotoStartAndRecNotificationActive = 1;
        platform::NotificationCenter::defaultCenter().post(gotoStartAndRecNotification, this);
        SaveAsPreferenceX = 0;
    }
}

void Xelo4DrawDocument::SoundOpenFromFileAction() {
    firsttimeAMSoundController = 1;
    if (RowsCountA[0] <= 0) return;
    setSoundSetupSaveX = 1;
    SoundOpenFromFile = 1;
    platform::logText("sound is on \n");
    for (int k = 0; k < kSoundPlayerSlots; ++k) {
        if (RowsCountA[k] <= 0) continue;
        openSound = (k + 1) % kSoundPlayerSlots;
        if (!documentHooks().loadInterface(std::string(kSoundPlayerInterfaces[k]), *this)) {
            platform::NSLog("Failed to load AMDrawerSound.nib");
            platform::NSBeep();
            return;
        }
    }
    SoundOpenFromFile = 0;
}
