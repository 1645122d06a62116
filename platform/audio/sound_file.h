#pragma once
// Writing sound files (AIFF or CAF, 16-bit) and reading them back, through libsndfile.
// One writer belongs to one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

// The container a writer makes; the samples are 16-bit linear PCM in either.
enum class SoundFileType { Aiff, Caf };

class AiffWriter {
  public:
    // Creates (or replaces) the file; null when it cannot be written.
    static std::unique_ptr<AiffWriter> create(const std::string& path, int sampleRate, int channels,
                                              SoundFileType type = SoundFileType::Aiff);
    ~AiffWriter();
    AiffWriter(const AiffWriter&) = delete;
    AiffWriter& operator=(const AiffWriter&) = delete;
    // Appends interleaved frames; false when the write failed.
    bool write(const int16_t* frames, int64_t count);
    // Ends the file (also done by the destructor).
    void close();

  private:
    AiffWriter() = default;
    struct File;
    std::unique_ptr<File> file_;
    int channels_ = 1;
};

// The most samples (all channels together) a sound file may hold to be read: 2^29, 2 GiB as
// 32-bit floats, about 93 minutes of 48 kHz stereo. A longer file is refused with a line
// for the user; a header claiming more than its file holds reserves nothing for the claim.
inline constexpr int64_t kMaxSoundFileSamples = int64_t{1} << 29;
// Besides, what a file decodes to is held to what its size can honestly give: at most
// kMaxExpansion times its bytes (the thinnest speech codecs stay below that, while a
// megabyte of FLAC silence would give 2 GB), and never less than kDecodedFloorBytes for a
// small file; and to half the memory at hand. A file past that is refused with a line
// for the user saying how much it would take.
inline constexpr uint64_t kMaxExpansion = 256;
inline constexpr uint64_t kDecodedFloorBytes = uint64_t{32} << 20;

struct SoundFileContents {
    int sampleRate = 0;
    int channels = 0;
    bool aiff = false;
    bool caf = false;
    std::vector<int16_t> samples;  // interleaved
};
// Any sound file libsndfile reads; nothing when it cannot, it is no regular file (a named
// pipe is never opened), it holds more than maxSamples or it decodes past its cap.
std::optional<SoundFileContents> readSoundFile(const std::string& path,
                                               int64_t maxSamples = kMaxSoundFileSamples);

// The same as 32-bit floats (a float file's samples as stored, integer ones scaled to
// -1..1).
struct FloatSoundFile {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};
std::optional<FloatSoundFile> readSoundFileFloat(const std::string& path,
                                                 int64_t maxSamples = kMaxSoundFileSamples);
// Writes a WAV file of 32-bit float samples; false when it cannot.
bool writeFloatWav(const std::string& path, int sampleRate, int channels,
                   const std::vector<float>& interleaved);

}  // namespace platform::audio
