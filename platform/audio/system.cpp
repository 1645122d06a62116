// The sound system the program uses, chosen once.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/audio/devices.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"

namespace platform::audio {

namespace {
std::unique_ptr<AudioSystem>& current() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
}  // namespace

AudioSystem& audioSystem() {
    auto& system = current();
    if (!system) {
        const char* choice = std::getenv("XELO_AUDIO");
        const std::string_view chosen = choice ? choice : "";
        if (chosen == "null") {
            NSLog("Audio: XELO_AUDIO=null; no sound devices");
            system = std::make_unique<VirtualAudioSystem>(std::vector<VirtualDevice>{}, false);
        } else if (chosen.starts_with("file:")) {
            // A sound file as the only input device, played in a loop (screen tests).
            const std::string path(chosen.substr(5));
            system = makeFileAudioSystem(path, false, true);
            if (system)
                NSLog("Audio: XELO_AUDIO=file; the input plays %s", path.c_str());
            else
                NSLog("Audio: XELO_AUDIO=file; %s cannot be read, no sound devices", path.c_str());
            if (!system) system = std::make_unique<VirtualAudioSystem>(std::vector<VirtualDevice>{}, false);
        } else {
            system = makeRtAudioSystem();
        }
    }
    return *system;
}

void useAudioSystem(std::unique_ptr<AudioSystem> system) { current() = std::move(system); }

}  // namespace platform::audio
