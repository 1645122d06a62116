#include "desktop/instances/edition.h"

#include <string>

#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/document.h"
#include "desktop/document/registry.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/instances/document_codecs.h"
#include "desktop/instances/instance_shell.h"
#include "desktop/instances/midi_edition.h"
#include "desktop/instances/serial_edition.h"
#include "desktop/instances/switch_panel.h"
#include "desktop/instances/window_editions.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/switch-panel/BezierView.h"
#include "platform/script/applescript.h"

namespace instances {

namespace {

// BS7 and BS8 lie lower and end below 30 Hz; the pair rows take 20.072 Hz too.
constexpr BrainStateDefaultTable kInstanceDefaults = {
    {
        {0.29f, 1.667f},
        {1.957f, 4.855f},
        {5.0f, 8.261f},
        {8.333f, 12.101f},
        {12.246f, 15.652f},
        {15.87f, 19.928f},
        {20.072f, 27.246f},
        {27.464f, 29.783f},
    },
    20.072f,
};

InstanceShellEdition shellA(profileOf(Build::xelosoundA));
InstanceShellEdition shellB(profileOf(Build::xelosoundB));
InstanceShellEdition shellC(profileOf(Build::xelosoundC));

const Edition kEditions[kBuilds] = {
    {&profileOf(Build::xelo), nullptr, nullptr, nullptr},
    {&profileOf(Build::xelosoundA), &shellA, &kInstanceDefaults, &instanceMIDIEdition(),
     &instanceDocumentEdition(), instanceGroupLayouts, &instanceSerialLayerEdition(),
     &instanceSerialOutputEdition(), []() -> const WindowEdition& { return windowEditionOf(Build::xelosoundA); },
     &instanceSoundGainTable(), instanceEEGBezierProfile},
    {&profileOf(Build::xelosoundB), &shellB, &kInstanceDefaults, &instanceMIDIEdition(),
     &instanceDocumentEdition(), instanceGroupLayouts, &instanceSerialLayerEdition(),
     &instanceSerialOutputEdition(), []() -> const WindowEdition& { return windowEditionOf(Build::xelosoundB); },
     &instanceSoundGainTable(), instanceEEGBezierProfile},
    {&profileOf(Build::xelosoundC), &shellC, &kInstanceDefaults, &instanceMIDIEdition(),
     &instanceDocumentEdition(), instanceGroupLayouts, &instanceSerialLayerEdition(),
     &instanceSerialOutputEdition(), []() -> const WindowEdition& { return windowEditionOf(Build::xelosoundC); },
     &instanceSoundGainTable(), instanceEEGBezierProfile},
};

}  // namespace

const Edition& editionOf(Build build) { return kEditions[static_cast<size_t>(build)]; }

const BrainStateDefaultTable& instanceBrainStateDefaults() { return kInstanceDefaults; }

void chooseEdition(const Edition& edition) {
    const InstanceProfile& profile = edition.profile ? *edition.profile : kProfiles[0];
    setCurrentProfile(profile);
    platform::setSelfApplicationName(std::string(profile.applicationName));
    XeloversionTextStr = std::string(profile.versionText);
    setShellEdition(edition.shell);
    setBrainStateDefaultTable(edition.brainStateDefaults);
    setMIDIEdition(edition.midi);
    setDocumentEdition(edition.document);
    settings::setGroupLayouts(edition.groupLayouts ? &edition.groupLayouts() : nullptr);
    setSerialLayerEdition(edition.serialLayer);
    setSerialOutputEdition(edition.serialOutput);
    // The backup commands' files carry the build's extension (the document writer's
    // backups stay the main build's files), so builds sharing the folder keep their sets apart.
    const std::string_view backup = profile.backupFiles[0];
    const size_t dot = backup.rfind('.');
    backupset::setCommandExtension(dot == std::string_view::npos ? std::string_view() : backup.substr(dot));
    setWindowEdition(edition.windows ? &edition.windows() : nullptr);
    setSoundGainTable(edition.soundGains);
    setEEGBezierProfile(edition.switchPanel ? &edition.switchPanel() : nullptr);
    DocumentRegistry::setDocumentsFolder(std::string(profile.notesFolder));
    setPresetNibName(std::string(profile.presetNib));
    if (profile.isInstance())
        setPreferenceFileNames(std::string(profile.portPreferenceFile),
                               "com.tandor." + std::string(profile.applicationName) + ".allprefs.plist");
    else
        setPreferenceFileNames(kPortPreferenceFileName, kAllPreferencesFileName);
}

}  // namespace instances
