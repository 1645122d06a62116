// The groups of this folder in the readers' order, their decoders on `doc`, and their
// place in the documents' settings-group registry.
#include <iterator>

#include "desktop/document/globals.h"
#include "desktop/document/settings_groups.h"
#include "desktop/settings/credentials.h"
#include "desktop/settings/display_groups.h"
#include "desktop/settings/front_groups.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/sound_display_groups.h"
#include "desktop/settings/sound_group.h"
#include "desktop/settings/sound_setup_group.h"

namespace settings {

namespace {

const Group* const kAll[] = {
    &deviceGroup(),
    &publishGroup(),
    &outputPortGroup(),
    &slOutputPortGroup(),
    &peakMIDIGroup(),
    &bandMIDIGroup(),
    &analyzeGroup(),
    &internetGroup(),
    &brainStateGroup(),
    &soundBrainStateGroup(),
    &soundBrainStateRowsGroup(),
    &displayGroup(),
    &displayColorGroup(),
    &frontDisplayGroup(),
    &rerizEreriFrontDisplayGroup(),
    &neurofeedbackGroup(),
    &soundSetupGroup(),
    &soundPlayerGroup(),
    &soundRawDisplayGroup(),
    &soundBarDisplayGroup(),
    &soundQCDisplayGroup(),
};
static_assert(std::size(kAll) == 21);

using Decoder = void (*)(const platform::PlistValue&, int);

const GroupLayouts* layouts = nullptr;

SettingsGroupCodec codec(const Group& g, Decoder decode) {
    SettingsGroupCodec c;
    c.encode = [&g] { return encodeGroup(layoutOf(g)); };
    // The groups whose layout a build chooses are complete at its own length.
    if (&g == &peakMIDIGroup() || &g == &bandMIDIGroup() || &g == &outputPortGroup())
        c.elementCount = [&g] { return elementCount(layoutOf(g)); };
    c.decode = [decode](const platform::PlistValue& document) { decode(document, XeloversionNumber); };
    return c;
}

}  // namespace

const platform::PlistValue& currentDocument() {
    static const platform::PlistValue kEmpty{platform::PlistValue::Dictionary{}};
    return doc ? *doc : kEmpty;
}

std::span<const Group* const> allGroups() { return kAll; }

void setGroupLayouts(const GroupLayouts* l) { layouts = l; }

const Group& layoutOf(const Group& g) {
    if (!layouts) return g;
    const Group* own = nullptr;
    if (&g == &peakMIDIGroup()) own = layouts->peakMIDI;
    if (&g == &bandMIDIGroup()) own = layouts->bandMIDI;
    if (&g == &outputPortGroup()) own = layouts->outputPort;
    if (&g == &outputPortOldGroup()) own = layouts->outputPortOld;
    return own ? *own : g;
}

void registerSettingsGroups() {
    // A file without the device group leaves the device alone: re-applying the current
    // configuration would announce it in the middle of the read.
    registerSettingsGroup(deviceGroup().key, codec(deviceGroup(), putXelo4Device));
    registerSettingsGroup(publishGroup().key, codec(publishGroup(), putXelo4Publish));
    SettingsGroupCodec output = codec(outputPortGroup(), putXelo4OutputPort);
    output.decodeOld = [](const platform::PlistValue& document) {
        putXelo4OutputPortOld(document, XeloversionNumber);
    };
    // Both output groups re-apply and reopen their ports even when a file holds no such group.
    output.decodeWhenAbsent = true;
    registerSettingsGroup(outputPortGroup().key, std::move(output));
    SettingsGroupCodec slOutput = codec(slOutputPortGroup(), putXelo4SLOutputPort);
    slOutput.decodeWhenAbsent = true;
    registerSettingsGroup(slOutputPortGroup().key, std::move(slOutput));
    registerSettingsGroup(peakMIDIGroup().key, codec(peakMIDIGroup(), putXelo4brainPeakMIDI));
    registerSettingsGroup(bandMIDIGroup().key, codec(bandMIDIGroup(), putXelo4brainRhythmMIDI));
    registerSettingsGroup(analyzeGroup().key, codec(analyzeGroup(), putXelo4Analyze));
    SettingsGroupCodec internet = codec(internetGroup(), putXelo4Internet);
    internet.encode = [] {
        getXelo4Internet(3);  // keeps the typed password in the credential file
        return encodeGroup(internetGroup());
    };
    registerSettingsGroup(internetGroup().key, std::move(internet));
    registerSettingsGroup(brainStateGroup().key, codec(brainStateGroup(), putXelo4BS));
    registerSettingsGroup(soundBrainStateGroup().key, codec(soundBrainStateGroup(), putXelo4SoundBS));
    registerSettingsGroup(soundBrainStateRowsGroup().key,
                          codec(soundBrainStateRowsGroup(), putXelo4SoundBSRows));
    registerSettingsGroup(displayGroup().key, codec(displayGroup(), putXelo4Display));
    registerSettingsGroup(displayColorGroup().key, codec(displayColorGroup(), putXelo4DisplayColor));
    registerSettingsGroup(frontDisplayGroup().key, codec(frontDisplayGroup(), putXeloFrontDisplay));
    registerSettingsGroup(rerizEreriFrontDisplayGroup().key,
                          codec(rerizEreriFrontDisplayGroup(), putXeloRerizEreriFrontDisplay));
    SettingsGroupCodec neurofeedback = codec(neurofeedbackGroup(), putEEGneurofeedbackWindow);
    neurofeedback.encode = [] {
        // Row by row through the named encoder, so a save logs what it writes.
        platform::PlistValue::Array out;
        for (int r = 0; r < kNeurofeedbackRows; ++r) out.emplace_back(*getEEGneurofeedbackWindow(r));
        return out;
    };
    neurofeedback.decodeWhenAbsent = true;  // the preset flag rises for any file read
    registerSettingsGroup(neurofeedbackGroup().key, std::move(neurofeedback));
    registerSettingsGroup(soundSetupGroup().key, codec(soundSetupGroup(), putXelo4SoundSetup));
    registerSettingsGroup(soundPlayerGroup().key, codec(soundPlayerGroup(), putXelo4Sound));
    registerSettingsGroup(soundRawDisplayGroup().key, codec(soundRawDisplayGroup(), putXelo4SoundRawDisplay));
    registerSettingsGroup(soundBarDisplayGroup().key, codec(soundBarDisplayGroup(), putXelo4SoundBarDisplay));
    registerSettingsGroup(soundQCDisplayGroup().key, codec(soundQCDisplayGroup(), putXeloSoundQCDisplay));
}

}  // namespace settings

void putXelo4Device() { putXelo4Device(settings::currentDocument(), XeloversionNumber); }
void putXelo4Analyze() { putXelo4Analyze(settings::currentDocument(), XeloversionNumber); }
void putXelo4Internet() { putXelo4Internet(settings::currentDocument(), XeloversionNumber); }
void putXelo4brainPeakMIDI() { putXelo4brainPeakMIDI(settings::currentDocument(), XeloversionNumber); }
void putXelo4brainRhythmMIDI() { putXelo4brainRhythmMIDI(settings::currentDocument(), XeloversionNumber); }
void putXelo4OutputPort() { putXelo4OutputPort(settings::currentDocument(), XeloversionNumber); }
void putXelo4OutputPortOld() { putXelo4OutputPortOld(settings::currentDocument(), XeloversionNumber); }
void putXelo4SLOutputPort() { putXelo4SLOutputPort(settings::currentDocument(), XeloversionNumber); }
void putXelo4Publish() { putXelo4Publish(settings::currentDocument(), XeloversionNumber); }
void putXelo4BS() { putXelo4BS(settings::currentDocument(), XeloversionNumber); }
void putXelo4SoundBS() { putXelo4SoundBS(settings::currentDocument(), XeloversionNumber); }
void putXelo4SoundBSRows() { putXelo4SoundBSRows(settings::currentDocument(), XeloversionNumber); }
void putXelo4Display() { putXelo4Display(settings::currentDocument(), XeloversionNumber); }
void putXelo4DisplayColor() { putXelo4DisplayColor(settings::currentDocument(), XeloversionNumber); }
void putXeloFrontDisplay() { putXeloFrontDisplay(settings::currentDocument(), XeloversionNumber); }
void putXeloRerizEreriFrontDisplay() {
    putXeloRerizEreriFrontDisplay(settings::currentDocument(), XeloversionNumber);
}
void putEEGneurofeedbackWindow() {
    putEEGneurofeedbackWindow(settings::currentDocument(), XeloversionNumber);
}
void putXelo4SoundSetup() { putXelo4SoundSetup(settings::currentDocument(), XeloversionNumber); }
void putXelo4Sound() { putXelo4Sound(settings::currentDocument(), XeloversionNumber); }
void putXelo4SoundRawDisplay() { putXelo4SoundRawDisplay(settings::currentDocument(), XeloversionNumber); }
void putXelo4SoundBarDisplay() { putXelo4SoundBarDisplay(settings::currentDocument(), XeloversionNumber); }
void putXeloSoundQCDisplay() { putXeloSoundQCDisplay(settings::currentDocument(), XeloversionNumber); }
