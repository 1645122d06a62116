#pragma once
// Writing movies through FFmpeg (QuickTime files, MPEG-4 or Motion-JPEG pictures, sound as
// linear PCM, AAC, Apple Lossless or IMA 4:1): small synthetic ones for tests and benchmarks
// that need a real file, and the capture engine's recordings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

// A synthetic movie: the picture of frame k is filled with syntheticColour(k) (movie.h),
// with a white bar whose place moves with k.
struct MovieFileSpec {
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    int frames = 10;  // 0: no video track
    int keyframeInterval = 30;
    double soundSeconds = 0;  // > 0: a sound track of a sine tone this long
    int soundRate = 44100;
    double toneHz = 440.0;
    std::optional<uint8_t> playByte;  // a "play" user-data item of one byte
    // Pictures full of moving detail (as costly to decode as filmed ones) instead of flat
    // colour.
    bool detailed = false;
    // Frame k is drawn as frame k + firstColour would be (movies told apart by colour).
    int firstColour = 0;
};

// Writes (or replaces) the file; false when it cannot.
bool writeMovieFile(const std::string& path, const MovieFileSpec& spec);

// Whether this build can write the capture engine's movies: the MOV container, a picture
// encoder (MPEG-4 or Motion-JPEG) and 16-bit PCM sound. Any thread.
bool canWriteMovies();

// How the recording writer encodes its sound track.
inline constexpr uint32_t kSoundLinearPCM = 0x6c70636d;      // 'lpcm'
inline constexpr uint32_t kSoundAAC = 0x61616320;            // 'aac ' (FFmpeg's own encoder)
inline constexpr uint32_t kSoundAppleLossless = 0x616c6163;  // 'alac'
inline constexpr uint32_t kSoundAMR = 0x73616d72;            // 'samr' (never written here)
inline constexpr uint32_t kSoundIMA4 = 0x696d6134;           // 'ima4' (IMA ADPCM, QuickTime packets)
struct SoundEncoding {
    uint32_t formatID = kSoundLinearPCM;
    // Linear PCM: 8, 16, 24 or 32-bit integers or 32/64-bit floats, in either byte order;
    // 8-bit samples are unsigned unless `isSigned`. Apple Lossless: 16 or 24 bits of source
    // (more are written as 24). Ignored by the others.
    int bits = 16;
    bool isFloat = false;
    bool bigEndian = false;
    bool isSigned = true;
    bool operator==(const SoundEncoding&) const = default;
};
// Whether the recording writer can write sound of that encoding with that many channels at
// that rate (the encoder is opened to find out). Any thread.
bool canEncodeSound(const SoundEncoding& encoding, int channels, int rate);
// Whether it can write the encoding at all ('lpcm', 'aac ', 'alac', 'samr', 'ima4'), as
// 16-bit stereo at 44.1 kHz where that matters. Any thread.
bool canEncodeSound(uint32_t formatID);
// Frames of one packet of the encoding (AAC 1024, Apple Lossless 4096, IMA 4:1 64, PCM 1),
// 0 when it cannot be written.
int soundFramesPerPacket(const SoundEncoding& encoding, int channels, int rate);

// Where a sound track's channels sound, as a movie's 'chan' box holds it (the platform's
// AudioChannelLayout): a layout tag (a layout's index << 16 | its channel count; 0: given by
// the descriptions, 0x10000: by the bitmap), a channel bitmap, and one description per
// channel (a speaker label, flags and three coordinates).
struct SoundChannelLayout {
    static constexpr uint32_t kUseChannelDescriptions = 0;
    static constexpr uint32_t kUseChannelBitmap = 0x10000;
    static constexpr uint32_t kDiscreteInOrder = 147u << 16;  // | the channel count
    struct Description {
        uint32_t label = 0;
        uint32_t flags = 0;
        float coordinates[3] = {0, 0, 0};
        bool operator==(const Description&) const = default;
    };
    uint32_t tag = 0;
    uint32_t bitmap = 0;
    std::vector<Description> descriptions;
    bool operator==(const SoundChannelLayout&) const = default;

    // The channels it places; 0 when it places none.
    int channelCount() const;
    // The speaker label of each channel in order (0 for a channel without one); empty when
    // the layout names no speakers (discrete channels, an unknown tag).
    std::vector<uint32_t> labels() const;
    // The platform's in-memory form (tag, bitmap, description count, descriptions; the
    // machine's byte order) and back; none for bytes that are no whole layout.
    std::vector<uint8_t> toBytes() const;
    static std::optional<SoundChannelLayout> fromBytes(const uint8_t* bytes, size_t size);
};
// The layout the 'chan' box of a movie's first sound track gives; none without one. Any thread.
std::optional<SoundChannelLayout> movieSoundChannelLayout(const std::string& path);

// ---- The recording writer ---------------------------------------------------------------
// The capture engine's movie file: pictures as they come from a camera (any of the formats
// below, any rate), encoded as MPEG-4 or Motion-JPEG, and sound in one of the encodings
// above, in a QuickTime file. Sound is encoded in the encoder's packets; the last one is
// filled up with silence where the encoder takes whole packets only, so the tail is kept.
// Sound given at another rate than the file's is resampled (libswresample); the file's
// channels sound where the spec's layout places them. Times are seconds on the caller's
// clock from any origin; the time between
// pause() and resume() is left out of the movie, and what arrives meanwhile is dropped.
// Encoding and writing run on a thread of the writer's own, fed through a bounded queue: a
// picture that finds the queue full is dropped (and counted), never waited for.
//
// Main thread (one thread at a time): every call.

// Picture layouts a camera hands over.
enum class PictureFormat {
    RGBA,  // 8-bit RGBA rows
    UYVY,  // 4:2:2, Cb Y0 Cr Y1 ('2vuy')
    YUYV,  // 4:2:2, Y0 Cb Y1 Cr ('yuvs')
    JPEG,  // one compressed JPEG picture ('jpeg')
};
// The four-character codec type of a layout ('RGBA', '2vuy', 'yuvs', 'jpeg').
uint32_t pictureCodecType(PictureFormat format);
// Bytes of one uncompressed picture (0 for JPEG, whose size varies).
size_t pictureBytes(PictureFormat format, int width, int height);

enum class VideoEncoding { MPEG4, MJPEG };

struct RecordingSpec {
    std::string path;
    int width = 0;  // 0: no video track
    int height = 0;
    double framesPerSecond = 30;  // the length given to the last picture
    VideoEncoding encoding = VideoEncoding::MJPEG;
    // The pictures' quality from 0 (smallest files) to 1 (best pictures).
    double pictureQuality = kDefaultPictureQuality;
    static constexpr double kDefaultPictureQuality = 0.97;
    int soundChannels = 0;  // 0: no sound track
    int soundRate = 44100;
    SoundEncoding soundEncoding;
    // Channels of the frames addSound is given (0: soundChannels). Where they differ, file
    // channel k takes given channel k; a single given channel goes to every file channel,
    // and file channels beyond the given ones are silent otherwise.
    int soundInputChannels = 0;
    // The rate of the frames addSound is given (0: soundRate); another rate is resampled.
    int soundInputRate = 0;
    // Where the file's channels sound: linear PCM and IMA 4:1 keep the channels in the
    // layout's order and the file's 'chan' box gives the layout as it stands; AAC and Apple
    // Lossless, which order their channels themselves, take the channels by speaker. None,
    // or a layout of another channel count (refused): FFmpeg's usual layout for the count.
    std::optional<SoundChannelLayout> soundLayout;
    size_t queueLimit = 120;  // pictures and sound blocks waiting for the writer thread
};

class RecordingWriter {
  public:
    // Creates (or replaces) the file and writes its header; null, with the reason in
    // `error`, when it cannot.
    static std::unique_ptr<RecordingWriter> create(const RecordingSpec& spec, std::string* error = nullptr);
    ~RecordingWriter();  // finishes a writer not finished yet
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    const RecordingSpec& spec() const { return spec_; }
    // A picture shown from `time` on, of the spec's size. False when it was dropped: a
    // wrong size, paused, finished, a time not after the last picture's, or a full queue.
    bool addPicture(PictureFormat format, const uint8_t* bytes, size_t size, double time);
    // Interleaved frames of the spec's input channel count, in [-1, 1]; they follow the
    // sound written before them without a gap. False when dropped (paused, finished).
    bool addSound(const float* interleaved, int frames);
    void pause(double time);
    void resume(double time);
    bool isPaused() const { return paused_; }
    // Writes what is queued, the last picture with its length, and the movie's index.
    // False when anything failed since the start. Later calls answer the same.
    bool finish();

    int64_t droppedPictures() const { return dropped_; }
    // What the writer thread has written so far (sound: frames at the file's rate, without
    // the silence that fills the last packet).
    int64_t picturesWritten() const;
    int64_t soundFramesWritten() const;

    struct Engine;  // the FFmpeg side, private to the writer's source

  private:
    explicit RecordingWriter(const RecordingSpec& spec);
    RecordingSpec spec_;
    std::unique_ptr<Engine> engine_;
    bool paused_ = false;
    bool finished_ = false;
    bool result_ = false;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
    double lastPicture_ = -1e300;
    int64_t dropped_ = 0;
};

// ---- Appending ---------------------------------------------------------------------------
// A movie cannot be written on at its end: a recording appended to one is written as a movie
// of its own and then copied after it into a new file (the packets as they are, nothing
// encoded again), which takes the first one's place.

// Whether the file is a movie that holds pictures or sound: none when it is no movie, false
// for a movie without a sample (a recording stopped before its first). Any thread.
std::optional<bool> movieHoldsSamples(const std::string& path);
// Whether a recording of `spec` can follow the movie at `path`: every track it makes finds a
// track of its kind there in the same encoding, picture size, rate and channels. False with
// the reason when not (a file that is no movie included). Any thread.
bool canAppendRecording(const std::string& path, const RecordingSpec& spec, std::string* why = nullptr);
// Puts the movie `addition` after the movie at `path`: its time starts where the first one's
// ends, and the first one's sound channel layout stays. The file at `path` is unchanged when
// anything fails (the reason in `error`). Any thread.
bool appendMovie(const std::string& path, const std::string& addition, std::string* error = nullptr);

}  // namespace platform::media
