#include "desktop/document/hooks.h"

#include <chrono>
#include <thread>

#include "desktop/acquisition/SetPortView.h"
#include "desktop/acquisition/TypeTextHere.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/document/document.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/globals.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "platform/appkit/interface.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace {

DocumentHooks makeDefaults() {
    DocumentHooks h;
    // The neighbours that exist; the rest keep their harmless defaults until they do.
    h.getdataTimeTextStr = [] { return TypeTextHere::getdataTimeTextStr(); };
    h.getcurrentTimePointTextStrX = [] { return TypeTextHere::getcurrentTimePointTextStrX(); };
    h.setCalendarDate = [] { TypeTextHere::sharedTypeTextHere().setCalendarDate(); };
    h.needupdatePloop = [] { TypeTextHere::sharedTypeTextHere().needupdatePloop(); };
    h.setPlay = [](int v) { TypeTextHere::sharedTypeTextHere().setPlay(v); };
    h.setRec = [](int v) { TypeTextHere::sharedTypeTextHere().setRec(v); };
    h.setGotoBeginning = [](int v) { TypeTextHere::sharedTypeTextHere().setGotoBeginning(v); };
    h.StartToSave = [](int v) { TypeTextHere::sharedTypeTextHere().StartToSave(v); };
    h.setonSerialX = [](int v) { SetPortView::sharedSetPortView().setonSerialX(v); };
    h.setonSerialOutX = [](int v) { SetPortView::sharedSetPortView().setonSerialOutX(v); };
    h.setAutoPortON = [] { SetPortView::sharedSetPortView().setAutoPortON(); };
    h.setMaxTime = [] { SetPortView::sharedSetPortView().setMaxTime(); };
    h.SimpleRunAppleScript = [](const std::string& script) { return ::SimpleRunAppleScript(script.c_str()); };
    h.setWindowSetup = [] { SetFFTController::sharedSetFFTController().setWindowSetup(); };
    h.initPositionZ = [] { AM2DSpectrum::sharedAM2DSpectrum().initPositionZ(); };
    h.initPosition = [] { AM3DSpectrum::sharedAM3DSpectrum().initPosition(); };
    h.peakMIDIOpened = [] { return setBrainpeakMIDIOpend != 0; };
    h.bandMIDIOpened = [] { return setBrainrhythmMIDIOpend != 0; };
    h.openPeakGenerator = [](bool setBandOutputPort) {
        auto& peak = SetMIDI::sharedSetMIDI().init();
        peak.setResetMIDI(1);
        peak.setBrainpeakMIDIOpend(1);
        if (setBandOutputPort) SetMIDIband::sharedSetMIDIband().setGetOutMIDIPort();
        peak.setBrainpeakMIDISetName(1);
    };
    h.afterPeakGroup = [](bool portSetup) {
        auto& peak = SetMIDI::sharedSetMIDI();
        peak.initTempo();
        peak.setProgramChangeToAllSetup();
        if (portSetup) {
            peak.convertPortNameToInt();
            peak.setProgramChangeToAllSetup();
        }
    };
    h.openBandGenerator = [](bool peakOpened) {
        auto& band = SetMIDIband::sharedSetMIDIband();
        if (!peakOpened) {
            band.init();
            band.setResetMIDI(1);
            band.setBrainrhythmMIDIOpend(1);
            band.setBrainrhythmMIDISetName(1);
        }
        band.setGetOutMIDIPort();
        band.setBrainrhythmMIDIOpend(1);
    };
    h.afterBandGroup = [](bool portSetup) {
        if (portSetup) SetMIDIband::sharedSetMIDIband().convertPortNameToInt();
    };
    h.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    h.loadInterface = [](const std::string& name, Xelo4DrawDocument& owner) {
        return platform::InterfaceRegistry::shared().load(name, owner);
    };
    h.preferencesFolder = [] { return platform::paths::mapMacPath("~/Library/Preferences"); };
    h.backupsFolder = [] { return platform::paths::mapMacPath("/Users/Shared/XeloBackups", false); };
    return h;
}

}  // namespace

DocumentHooks& documentHooks() {
    static DocumentHooks hooks = makeDefaults();
    return hooks;
}

void resetDocumentHooks() { documentHooks() = makeDefaults(); }
