#include "platform/midi/backend.h"

#include <mutex>

#include "platform/foundation/log.h"
#include "platform/midi/capture.h"

namespace platform::midi {
namespace {
std::mutex choiceMutex;
std::unique_ptr<Backend> chosen;
}  // namespace

Backend& backend() {
    std::lock_guard lock(choiceMutex);
    if (!chosen) {
        chosen = makeAlsaBackend();
        if (!chosen) {
            NSLog(
                "MIDI: no ALSA sequencer on this system; MIDI output goes to the in-process capture backend");
            chosen = std::make_unique<CaptureBackend>();
        }
    }
    return *chosen;
}

void setBackend(std::unique_ptr<Backend> backend) {
    std::lock_guard lock(choiceMutex);
    chosen = std::move(backend);
}

}  // namespace platform::midi
