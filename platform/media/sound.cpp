#include "platform/media/sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/paths/paths.h"

namespace platform::media {

struct Sound::Samples {
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    std::vector<float> data;  // interleaved, at the file's own rate
};

// One run of a sound through the mixer. The file's rate is converted while rendering, so a
// sound plays at its pitch whatever rate the output runs at.
class Sound::Playback final : public audio::AudioSource {
  public:
    explicit Playback(std::shared_ptr<const Samples> samples) : samples_(std::move(samples)) {}
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    void render(float* out, int frames, double sampleRate) override {
        if (finished_.load(std::memory_order_relaxed) || sampleRate <= 0) return;
        const Samples& s = *samples_;
        const double step = static_cast<double>(s.rate) / sampleRate;
        for (int i = 0; i < frames; ++i) {
            const auto a = static_cast<int64_t>(position_);
            if (a >= s.frames) {
                finished_.store(true, std::memory_order_release);
                return;
            }
            const int64_t b = std::min(a + 1, s.frames - 1);
            const auto t = static_cast<float>(position_ - static_cast<double>(a));
            for (int c = 0; c < audio::kOutputChannels; ++c) {
                const int from = std::min(c, s.channels - 1);
                const float x = s.data[static_cast<size_t>(a * s.channels + from)];
                const float y = s.data[static_cast<size_t>(b * s.channels + from)];
                out[static_cast<size_t>(i) * audio::kOutputChannels + static_cast<size_t>(c)] +=
                    x + (y - x) * t;
            }
            position_ += step;
        }
    }

  private:
    std::shared_ptr<const Samples> samples_;
    double position_ = 0;  // audio thread
    std::atomic<bool> finished_{false};
};

namespace {

constexpr std::string_view kSystemSounds = "/System/Library/Sounds/";

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

std::shared_ptr<Sound> Sound::load(const std::string& file, std::string name, std::string path) {
    auto contents = audio::readSoundFileFloat(file);
    if (!contents || contents->channels <= 0 || contents->sampleRate <= 0) return nullptr;
    auto samples = std::make_shared<Samples>();
    samples->rate = contents->sampleRate;
    samples->channels = contents->channels;
    samples->frames = static_cast<int64_t>(contents->samples.size()) / contents->channels;
    samples->data = std::move(contents->samples);
    if (samples->frames == 0) return nullptr;
    std::shared_ptr<Sound> sound(new Sound);
    sound->samples_ = std::move(samples);
    sound->name_ = std::move(name);
    sound->path_ = std::move(path);
    return sound;
}

std::shared_ptr<Sound> Sound::named(std::string_view name) {
    const auto file = paths::resourcePath(name, "aiff", "Sounds");
    if (!file) return nullptr;
    return load(file->string(), std::string(name), file->string());
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, bool /*byReference*/) {
    // The path is the user's or a document's: read as it stands, never moved into the
    // program's own folders (a tone under /tmp is that file).
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && path.starts_with(kSystemSounds) &&
        path.find('/', kSystemSounds.size()) == std::string::npos) {
        auto bundled = named(stem(path));
        if (bundled) bundled->path_ = path;
        return bundled;
    }
    return load(path, stem(path), path);
}

const std::vector<std::string>& Sound::readableTypes() {
    static const std::vector<std::string> types = {"aiff", "aif", "aifc", "wav", "au",
                                                   "snd",  "caf", "flac", "ogg"};
    return types;
}

Sound::~Sound() {
    release();
    std::lock_guard lock(overMutex_);
    for (auto& run : over_) audio::AudioOutput::shared().mixer().remove(run.get());
    over_.clear();
}

void Sound::playOver() {
    auto run = std::make_shared<Playback>(samples_);
    auto& mixer = audio::AudioOutput::shared().mixer();
    std::lock_guard lock(overMutex_);
    std::erase_if(over_, [&mixer](const std::shared_ptr<Playback>& p) {
        if (!p->finished()) return false;
        mixer.remove(p.get());
        return true;
    });
    over_.push_back(run);
    mixer.add(run);
}

size_t Sound::overlappingRuns() const {
    std::lock_guard lock(overMutex_);
    return static_cast<size_t>(std::count_if(over_.begin(), over_.end(), [](auto& p) { return !p->finished(); }));
}

void Sound::release() {
    if (!playback_) return;
    audio::AudioOutput::shared().mixer().remove(playback_.get());
    playback_.reset();
}

bool Sound::play() {
    if (isPlaying()) return false;
    release();
    auto& output = audio::AudioOutput::shared();
    output.ensureStarted();
    playback_ = std::make_shared<Playback>(samples_);
    output.mixer().add(playback_);
    return true;
}

bool Sound::stop() {
    const bool was = isPlaying();
    release();
    return was;
}

bool Sound::isPlaying() const { return playback_ && !playback_->finished(); }

double Sound::duration() const {
    return static_cast<double>(samples_->frames) / static_cast<double>(samples_->rate);
}

}  // namespace platform::media
