#pragma once
// Writing sound files (AIFF, 16-bit) and reading them back, through libsndfile.
// One writer belongs to one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

class AiffWriter {
  public:
    // Creates (or replaces) the file; null when it cannot be written.
    static std::unique_ptr<AiffWriter> create(const std::string& path, int sampleRate, int channels);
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

struct SoundFileContents {
    int sampleRate = 0;
    int channels = 0;
    bool aiff = false;
    std::vector<int16_t> samples;  // interleaved
};
// Any sound file libsndfile reads; nothing when it cannot.
std::optional<SoundFileContents> readSoundFile(const std::string& path);

// The same as 32-bit floats (a float file's samples as stored, integer ones scaled to
// -1..1).
struct FloatSoundFile {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};
std::optional<FloatSoundFile> readSoundFileFloat(const std::string& path);
// Writes a WAV file of 32-bit float samples; false when it cannot.
bool writeFloatWav(const std::string& path, int sampleRate, int channels,
                   const std::vector<float>& interleaved);

}  // namespace platform::audio
