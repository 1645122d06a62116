#include "desktop/document/hooks.h"

#include <chrono>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/document/document.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/globals.h"
#include "platform/appkit/interface.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace {

DocumentHooks makeDefaults() {
    DocumentHooks h;
    // The neighbours below the documents; the windows above fill in theirs (the transport
    // panel and port pane through installTransportHooks, the rest through the shell), and
    // until they do those keep their harmless defaults.
    h.SimpleRunAppleScript = [](const std::string& script) { return ::SimpleRunAppleScript(script.c_str()); };
    h.initPosition = [] { AM3DSpectrum::sharedAM3DSpectrum().initPosition(); };
    h.gettotalchannelnumberTextStr = [] { return std::to_string(DeviceConfig.load() + 1); };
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
        // Both sequences run in turn on the generator's worker; the names map at once, so
        // both reach the destinations the note names.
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
    // The backup-path sheet's folder when one was chosen.
    h.backupsFolder = [] { return AMSerialPort::backupFolder(); };
    return h;
}

}  // namespace

DocumentHooks& documentHooks() {
    static DocumentHooks hooks = makeDefaults();
    return hooks;
}

void resetDocumentHooks() { documentHooks() = makeDefaults(); }
