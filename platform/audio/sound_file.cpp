#include "platform/audio/sound_file.h"

#include <sndfile.h>

namespace platform::audio {

struct AiffWriter::File {
    SNDFILE* handle = nullptr;
};

std::unique_ptr<AiffWriter> AiffWriter::create(const std::string& path, int sampleRate, int channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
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

// Opens a sound file and reads every frame through `read` (libsndfile's reader for the
// sample type); false when the file cannot be opened.
template <typename Sample, typename Read>
bool readAll(const std::string& path, SF_INFO& info, std::vector<Sample>& samples, Read read) {
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle) return false;
    samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = read(handle, samples.data(), info.frames);
    samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    sf_close(handle);
    return true;
}

}  // namespace

std::optional<SoundFileContents> readSoundFile(const std::string& path) {
    SF_INFO info{};
    SoundFileContents contents;
    if (!readAll(path, info, contents.samples, sf_readf_short)) return std::nullopt;
    contents.sampleRate = info.samplerate;
    contents.channels = info.channels;
    contents.aiff = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF;
    return contents;
}

std::optional<FloatSoundFile> readSoundFileFloat(const std::string& path) {
    SF_INFO info{};
    FloatSoundFile contents;
    if (!readAll(path, info, contents.samples, sf_readf_float)) return std::nullopt;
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
