// The sound system the program uses, chosen once.
#include <cstdlib>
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
        if (choice && std::string_view(choice) == "null") {
            NSLog("Audio: XELO_AUDIO=null; no sound devices");
            system = std::make_unique<VirtualAudioSystem>(std::vector<VirtualDevice>{}, false);
        } else {
            system = makeRtAudioSystem();
        }
    }
    return *system;
}

void useAudioSystem(std::unique_ptr<AudioSystem> system) { current() = std::move(system); }

}  // namespace platform::audio
