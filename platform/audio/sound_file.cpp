#include "platform/audio/sound_file.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/foundation/input_files.h"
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

// Frames read per step.
constexpr sf_count_t kChunkFrames = 1 << 16;

std::string megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1.0e6);
    return text;
}

// The most decoded bytes a file of `fileBytes` may give (sound_file.h), and why it is that.
struct DecodedCap {
    uint64_t bytes;
    std::string reason;
};
DecodedCap decodedCap(uint64_t fileBytes) {
    const uint64_t forSize = std::max(
        kDecodedFloorBytes, fileBytes > UINT64_MAX / kMaxExpansion ? UINT64_MAX : fileBytes * kMaxExpansion);
    const uint64_t atHand = platform::memoryAtHand() / 2;
    if (atHand < forSize) return {atHand, "half the " + megabytes(atHand * 2) + " of memory at hand"};
    return {forSize, megabytes(forSize) + " for a file of " + megabytes(fileBytes)};
}

// Opens a sound file and reads every frame through `read` (libsndfile's reader for the
// sample type), in chunks; false when the file cannot be opened, holds more than
// `maxSamples` samples, or would decode to more than its cap (told once, in plain words).
template <typename Sample, typename Read>
bool readAll(const std::string& path, SF_INFO& info, std::vector<Sample>& samples, Read read,
             int64_t maxSamples) {
    std::string why;
    const int fd = platform::openRegularFile(path, &why);
    if (fd < 0) {
        // A missing file is its caller's to tell; anything else in its place is said here.
        if (errno != ENOENT)
            platform::tellUserError("The sound file %s is not read: %s", path.c_str(), why.c_str());
        return false;
    }
    struct stat st {};
    const uint64_t fileBytes = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    SNDFILE* handle = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!handle) return false;
    const auto channels = static_cast<size_t>(std::max(info.channels, 1));
    auto refuse = [&](const std::string& what) {
        platform::tellUserError("The sound file %s is not read: %s", path.c_str(), what.c_str());
        sf_close(handle);
        samples.clear();
        samples.shrink_to_fit();
        return false;
    };
    // `what`: whether the header says so or the samples read do.
    auto tooLong = [&](const char* what) {
        return refuse(std::string(what) + " more than " + std::to_string(maxSamples) + " samples");
    };
    const DecodedCap cap = decodedCap(fileBytes);
    const auto capSamples = static_cast<int64_t>(std::min<uint64_t>(cap.bytes / sizeof(Sample), INT64_MAX));
    auto tooLarge = [&](const std::string& amount) {
        return refuse("it would decode to " + amount + ", more than the " + cap.reason);
    };
    // SF_COUNT_MAX stands for a length the header does not give.
    const bool lengthKnown = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    if (info.channels <= 0) {
        sf_close(handle);
        return false;
    }
    if (lengthKnown && info.frames > maxSamples / static_cast<sf_count_t>(channels))
        return tooLong("its header gives");
    if (lengthKnown && info.frames > capSamples / static_cast<sf_count_t>(channels))
        return tooLarge(megabytes(static_cast<uint64_t>(info.frames) * channels * sizeof(Sample)));
    const int64_t limit = std::min(maxSamples, capSamples);
    samples.clear();
    // Room for what the header gives, or else for all that may be read: address space, which
    // takes memory only as the samples fill it, so they are never copied as they grow (a
    // buffer grown by doubling held up to twice the samples). A header that claims more than
    // its file holds costs no memory for the claim; one that claims less gets all the room
    // once the claim is passed.
    const int64_t expected =
        lengthKnown ? static_cast<int64_t>(info.frames) * static_cast<int64_t>(channels) : limit;
    samples.reserve(static_cast<size_t>(std::min(expected, limit)));
    for (;;) {
        const size_t at = samples.size();
        const int64_t room = (limit - static_cast<int64_t>(at)) / static_cast<int64_t>(channels);
        if (room <= 0) {
            // The header said less than the file holds: one more frame says whether it goes on.
            std::vector<Sample> probe(channels);
            if (read(handle, probe.data(), 1) > 0) {
                if (limit == maxSamples) return tooLong("it holds");
                return tooLarge("more than " + megabytes(at * sizeof(Sample)));
            }
            break;
        }
        const sf_count_t want = std::min<sf_count_t>(kChunkFrames, room);
        if (at + static_cast<size_t>(want) * channels > samples.capacity())
            samples.reserve(static_cast<size_t>(limit));
        samples.resize(at + static_cast<size_t>(want) * channels);
        const sf_count_t got = read(handle, samples.data() + at, want);
        samples.resize(at + static_cast<size_t>(std::max<sf_count_t>(got, 0)) * channels);
        if (got < want) break;
    }
    sf_close(handle);
    // Room the file did not fill is given back; the copy is smaller than the room it frees.
    if (samples.size() < samples.capacity() / 2) samples.shrink_to_fit();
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
