#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/foundation/log.h"

namespace platform::audio {

struct AiffWriter::File {
    SNDFILE* handle = nullptr;
};

std::unique_ptr<AiffWriter> AiffWriter::create(const std::string& path, int sampleRate, int channels,
                                               SoundFileType type) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = (type == SoundFileType::Caf ? SF_FORMAT_CAF : SF_FORMAT_AIFF) | SF_FORMAT_PCM_16;
    SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!handle) return nullptr;
    std::unique_ptr<AiffWriter> writer(new AiffWriter);
    writer->file_ = std::make_unique<File>();
    writer->file_->handle = handle;
    writer->channels_ = channels;
    return writer;
}

AiffWriter::~AiffWriter() { close(); }

bool AiffWriter::write(const int16_t* frames, int64_t count) {
    if (!file_ || !file_->handle) return false;
    return sf_writef_short(file_->handle, frames, count) == count;
}

void AiffWriter::close() {
    if (file_ && file_->handle) sf_close(file_->handle);
    if (file_) file_->handle = nullptr;
}

namespace {

// Frames read per step: the buffer grows with what the file actually holds, never with what
// its header claims.
constexpr sf_count_t kChunkFrames = 1 << 16;
// What a header's frame count may reserve ahead of reading: a lying header costs no more.
constexpr size_t kReserveSamples = size_t{1} << 22;

// Opens a sound file and reads every frame through `read` (libsndfile's reader for the
// sample type), in chunks; false when the file cannot be opened or holds more than
// `maxSamples` samples (told once, in plain words).
template <typename Sample, typename Read>
bool readAll(const std::string& path, SF_INFO& info, std::vector<Sample>& samples, Read read,
             int64_t maxSamples) {
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle) return false;
    const auto channels = static_cast<size_t>(std::max(info.channels, 1));
    // `what`: whether the header says so or the samples read do.
    auto tooLong = [&](const char* what) {
        platform::tellUserError("The sound file %s is not read: %s more than %lld samples", path.c_str(), what,
                                static_cast<long long>(maxSamples));
        sf_close(handle);
        samples.clear();
        samples.shrink_to_fit();
        return false;
    };
    // SF_COUNT_MAX stands for a length the header does not give.
    const bool lengthKnown = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    if (info.channels <= 0) {
        sf_close(handle);
        return false;
    }
    if (lengthKnown && info.frames > maxSamples / static_cast<sf_count_t>(channels))
        return tooLong("its header gives");
    samples.clear();
    if (lengthKnown)
        samples.reserve(std::min(static_cast<size_t>(info.frames) * channels, kReserveSamples));
    for (;;) {
        const size_t at = samples.size();
        const int64_t room = (maxSamples - static_cast<int64_t>(at)) / static_cast<int64_t>(channels);
        if (room <= 0) {
            // The header said less than the file holds: one more frame says whether it goes on.
            std::vector<Sample> probe(channels);
            if (read(handle, probe.data(), 1) > 0) return tooLong("it holds");
            break;
        }
        const sf_count_t want = std::min<sf_count_t>(kChunkFrames, room);
        samples.resize(at + static_cast<size_t>(want) * channels);
        const sf_count_t got = read(handle, samples.data() + at, want);
        samples.resize(at + static_cast<size_t>(std::max<sf_count_t>(got, 0)) * channels);
        if (got < want) break;
    }
    sf_close(handle);
    return true;
}

}  // namespace

std::optional<SoundFileContents> readSoundFile(const std::string& path, int64_t maxSamples) {
    SF_INFO info{};
    SoundFileContents contents;
    if (!readAll(path, info, contents.samples, sf_readf_short, maxSamples)) return std::nullopt;
    contents.sampleRate = info.samplerate;
    contents.channels = info.channels;
    contents.aiff = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF;
    contents.caf = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_CAF;
    return contents;
}

std::optional<FloatSoundFile> readSoundFileFloat(const std::string& path, int64_t maxSamples) {
    SF_INFO info{};
    FloatSoundFile contents;
    if (!readAll(path, info, contents.samples, sf_readf_float, maxSamples)) return std::nullopt;
    contents.sampleRate = info.samplerate;
    contents.channels = info.channels;
    return contents;
}

bool writeFloatWav(const std::string& path, int sampleRate, int channels,
                   const std::vector<float>& interleaved) {
    if (channels <= 0) return false;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!handle) return false;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool ok = sf_writef_float(handle, interleaved.data(), frames) == frames;
    sf_close(handle);
    return ok;
}

}  // namespace platform::audio
