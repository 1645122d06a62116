#include "phone/core/SoundEffect.h"

#include <filesystem>
#include <system_error>

#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/media/sound.h"
#include "platform/paths/paths.h"

namespace pulvane {

namespace {
// The system's refusals: no such file, and a file that holds no sound it reads.
constexpr int kFileNotFound = -43;
constexpr int kUnsupportedFileType = 0x7479703f;  // 'typ?'
uint32_t nextSoundID = 4096;
}  // namespace

std::unique_ptr<SoundEffect> SoundEffect::soundEffectWithContentsOfFile(const char* path) {
    if (!path) return nullptr;
    return initWithContentsOfFile(path);
}

std::unique_ptr<SoundEffect> SoundEffect::initWithContentsOfFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path, ec)) {
        platform::NSLog("NSURL is nil for path: %s", path.c_str());
        return nullptr;
    }
    std::shared_ptr<platform::media::Sound> sound;
    int error = kFileNotFound;
    if (std::filesystem::is_regular_file(path, ec)) {
        error = kUnsupportedFileType;
        sound = platform::media::Sound::fromFile(path);
    }
    if (!sound) {
        platform::NSLog("Error %d loading sound at path: %s", error, path.c_str());
        return nullptr;
    }
    // Plays may come from other threads later: the output starts here, on the main thread.
    platform::audio::AudioOutput::shared().ensureStarted();
    std::unique_ptr<SoundEffect> effect(new SoundEffect);
    effect->sound_ = std::move(sound);
    effect->_soundID = nextSoundID++;
    return effect;
}

std::string SoundEffect::pathForResource(const std::string& name, const std::string& type) {
    auto path = platform::paths::resourcePath(name, type, "phone");
    return path ? path->string() : std::string();
}

SoundEffect::~SoundEffect() = default;

void SoundEffect::play() { sound_->playOver(); }

}  // namespace pulvane
