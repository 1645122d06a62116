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

std::optional<SoundFileContents> readSoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle) return std::nullopt;
    SoundFileContents contents;
    contents.sampleRate = info.samplerate;
    contents.channels = info.channels;
    contents.aiff = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF;
    contents.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_short(handle, contents.samples.data(), info.frames);
    contents.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    sf_close(handle);
    return contents;
}

}  // namespace platform::audio
