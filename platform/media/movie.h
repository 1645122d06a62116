#pragma once
// Movies: open a file, read its time line and tracks, play it at a rate with its sound
// mixed into the sound output, and take its picture at any time.
//
// Times are in movie time units of a fixed scale, 600 a second. A movie plays against
// the main run loop's clock and is serviced by a timer of that loop while it plays (so on
// a virtual clock, tests step it with the loop's advance()). All calls on the main
// thread, except where said otherwise.
//
// Backends: files through FFmpeg, and synthetic movies (a given length, frame rate and
// tracks, pictures made from the frame number) for tests that need no file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/image.h"

namespace platform {
class Timer;
}

namespace platform::media {

using TimeValue = int64_t;
inline constexpr TimeValue kMovieTimeScale = 600;
// The movie library's parameter error.
inline constexpr int kParamErr = -50;
// Full volume.
inline constexpr int kFullVolume = 256;

// A picture, 8-bit RGBA rows from the top.
using Image = ImageRGBA;

enum class MediaKind { video, sound, text, data, other };

// What a backend supplies; the Movie does the playing.
class MovieSource {
  public:
    virtual ~MovieSource() = default;
    virtual TimeValue duration() const = 0;
    // Start times of the video samples, ascending (empty without a video track).
    virtual const std::vector<TimeValue>& videoSampleTimes() const = 0;
    virtual std::vector<MediaKind> trackKinds() const = 0;
    // A user-data item by its four-character type ("play"), raw bytes.
    virtual std::optional<std::string> userData(const std::string& type) const = 0;
    // Natural size of the picture (0 x 0 without video).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The picture shown at time t (the last video sample starting at or before t).
    virtual bool frameAt(TimeValue t, Image& out) = 0;
    // Sound: whether there is a sound track; reading it as interleaved stereo floats at
    // `rate` frames a second from frame `frame` of that rate on (seekSound), then in order
    // (readSound, which returns the frames read, fewer at the end).
    virtual bool hasSound() const = 0;
    virtual void seekSound(int64_t frame, double rate) = 0;
    virtual int readSound(float* out, int frames) = 0;
};

class SoundFeed;

class Movie {
  public:
    // A file through FFmpeg; null when it cannot be opened or holds neither picture nor
    // sound.
    static std::shared_ptr<Movie> open(const std::string& path);
    static std::shared_ptr<Movie> fromSource(std::unique_ptr<MovieSource> source);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Time line.
    TimeValue duration() const { return source_->duration(); }
    TimeValue timeScale() const { return kMovieTimeScale; }
    TimeValue time() const;
    // Moves to t, clamped to 0..duration; a playing movie plays on from there.
    void setTime(TimeValue t);
    void goToBeginning() { setTime(0); }
    void goToEnd() { setTime(duration()); }
    // The start of the first video sample after t (with edgeOK, a sample starting at t
    // counts); -1 when none is left.
    TimeValue nextVideoSampleTime(TimeValue t, bool edgeOK = false) const;
    // The start of the last video sample before t; -1 when none.
    TimeValue previousVideoSampleTime(TimeValue t) const;
    size_t videoSampleCount() const { return source_->videoSampleTimes().size(); }
    void stepForward();
    void stepBackward();
    // At the end of its play range (its beginning, when it last played backwards).
    bool isDone() const;
    // The error of the last operation (0, or kParamErr for a time out of range).
    int lastError() const { return lastError_; }

    // Playing. start() plays at the preferred rate; setRate(0) stops; a negative rate
    // plays backwards, the sound reversed; the sound's pitch follows the speed. A rate that
    // is not finite stops.
    void start() { setRate(preferredRate_); }
    void stop() { setRate(0); }
    bool isPlaying() const { return rate_ != 0; }
    float rate() const { return rate_; }
    void setRate(float rate);
    // The rate start() uses (1.0 at first; a non-zero setRate keeps it).
    float preferredRate() const { return preferredRate_; }
    // Volume, 256 = full (the gain is volume / 256); 0 or below is silent. A 16-bit value:
    // beyond it the volume saturates.
    int volume() const { return volume_; }
    void setVolume(int volume);
    void setLooping(bool on);
    bool isLooping() const { return looping_; }
    // Selection: a stretch of the time line; with playsSelectionOnly the movie plays
    // only inside it (an empty selection plays the whole movie).
    void setSelection(TimeValue start, TimeValue length);
    TimeValue selectionStart() const { return selStart_; }
    TimeValue selectionDuration() const { return selLength_; }
    void setPlaysSelectionOnly(bool on);
    bool playsSelectionOnly() const { return selectionOnly_; }
    // Called on the main thread, from the run loop, when the movie stops at the end of its
    // play range playing forwards: never while looping, never when a backward run stops at
    // the beginning. One callback at a time; an empty function disarms it.
    void setEndCallback(std::function<void()> callback) { endCallback_ = std::move(callback); }
    // Services the movie: the play head against the clock, looping, the end, the sound
    // read ahead. The movie's own timer calls it while it plays.
    void task();

    // Tracks.
    int trackCount() const { return static_cast<int>(source_->trackKinds().size()); }
    // Track 1..count; nothing outside.
    std::optional<MediaKind> trackKind(int track) const;
    // The name of a track's media handler ("Video Media Handler", ...), empty outside.
    std::string trackMediaTypeName(int track) const;
    bool hasVideo() const { return !source_->videoSampleTimes().empty(); }
    bool hasSound() const { return source_->hasSound(); }
    std::optional<std::string> userData(const std::string& type) const { return source_->userData(type); }

    // Pictures.
    int naturalWidth() const { return source_->width(); }
    int naturalHeight() const { return source_->height(); }
    // The picture at t (an empty image without video or when decoding fails).
    const Image& frameAt(TimeValue t);
    const Image& currentFrame() { return frameAt(time()); }

  private:
    explicit Movie(std::unique_ptr<MovieSource> source);
    double clockNow() const;
    TimeValue rangeStart() const;
    TimeValue rangeEnd() const;
    void anchor(TimeValue t);
    void restartSound();
    void fillSound();
    int readSoundAt(int64_t frame, float* out, int frames);
    void updateTimer();

    std::unique_ptr<MovieSource> source_;
    TimeValue anchorTime_ = 0;
    double anchorClock_ = 0;
    float rate_ = 0;
    float preferredRate_ = 1.0f;
    int volume_ = kFullVolume;
    bool looping_ = false;
    bool selectionOnly_ = false;
    TimeValue selStart_ = 0;
    TimeValue selLength_ = 0;
    bool lastBackward_ = false;
    int lastError_ = 0;
    std::function<void()> endCallback_;
    Image frame_;
    TimeValue frameSample_ = -2;  // start time of the sample in frame_
    std::shared_ptr<SoundFeed> sound_;
    double soundRate_ = 0;      // output frames a second of the sound queued
    int64_t soundNext_ = 0;     // the frame queued next, walking in the direction of play
    int64_t sourceAt_ = -1;     // the frame the source reads next (-1: unknown)
    std::vector<float> stretch_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<bool> alive_;
};

// Synthetic movies for tests: `frames` video samples of equal length (or none), an
// optional sound track of a sine tone, and an optional "play" user-data byte. The
// picture of sample k is filled with syntheticColour(k).
struct SyntheticMovieSpec {
    TimeValue duration = 600;
    int frames = 0;
    int width = 64;
    int height = 48;
    bool sound = false;
    double toneHz = 440.0;
    std::optional<uint8_t> playByte;
};
std::unique_ptr<MovieSource> makeSyntheticSource(const SyntheticMovieSpec& spec);
// {r, g, b} of sample k's picture.
std::array<uint8_t, 3> syntheticColour(int k);

}  // namespace platform::media
