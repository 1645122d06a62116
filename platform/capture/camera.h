#pragma once
// Cameras: the sources of the capture engine's pictures. Each hands out its newest picture
// in the layout it produces (platform/media's PictureFormat), stamped with the time it was
// taken on the source's clock. Three kinds:
//   - V4L2 devices (/dev/video*): YUYV or Motion-JPEG, 640 x 480 where offered, streamed
//     through memory-mapped buffers;
//   - the synthetic "Test Pattern": colour bars and a frame counter drawn in pixels, its
//     frame k due at k / rate seconds after start on the main run loop's clock (so a
//     virtual clock steps it deterministically);
//   - a movie file, played in a loop through platform/media.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/image.h"
#include "platform/media/movie_writer.h"

namespace platform::capture {

using media::PictureFormat;

// The name of the synthetic source in device lists.
inline constexpr const char* kTestPatternName = "Test Pattern";

struct CameraFrame {
    PictureFormat format = PictureFormat::UYVY;
    int width = 0;
    int height = 0;
    double time = 0;       // seconds on the source's clock since its start
    int64_t number = 0;    // the source's own count (the test pattern's frame index)
    std::vector<uint8_t> bytes;
};

class CameraSource {
  public:
    virtual ~CameraSource() = default;
    virtual std::string name() const = 0;
    // What start() will produce (the size a device agreed to).
    virtual PictureFormat format() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double framesPerSecond() const = 0;
    // False, with nothing running, when the source cannot start.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The newest picture taken since the last call; false when there is none yet. A
    // source that fell behind skips the pictures it missed.
    virtual bool readFrame(CameraFrame& out) = 0;
};

struct CameraDevice {
    std::string name;  // shown in device lists
    std::string path;  // /dev/videoN; empty for the test pattern
};

// The test pattern first, then every V4L2 capture device that answers.
std::vector<CameraDevice> cameraDevices();
// A source by its device-list name, or a movie file by its path (starting with '/'); null
// when there is no such device or file.
std::unique_ptr<CameraSource> openCamera(const std::string& nameOrPath);

class TestPatternSource : public CameraSource {
  public:
    // Pictures of width x height (even, at least 16 x 16) in UYVY at `rate` a second.
    explicit TestPatternSource(int width = 640, int height = 480, double rate = 30.0);
    std::string name() const override { return kTestPatternName; }
    PictureFormat format() const override { return PictureFormat::UYVY; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    double framesPerSecond() const override { return rate_; }
    bool start() override;
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    bool readFrame(CameraFrame& out) override;

    // Frame k's picture, as the source draws it.
    void draw(int64_t k, std::vector<uint8_t>& uyvy) const;
    // The counter a picture of the pattern shows (after any scaling or lossy coding):
    // 16 bits, white blocks for ones along the top eighth; -1 when it is not a pattern.
    static int64_t readCounter(const ImageRGBA& picture);

  private:
    int width_, height_;
    double rate_;
    bool running_ = false;
    double start_ = 0;
    int64_t last_ = -1;
};

class MovieFileSource : public CameraSource {
  public:
    // Null when the file is no movie with pictures.
    static std::unique_ptr<MovieFileSource> open(const std::string& path, double rate = 30.0);
    ~MovieFileSource() override;
    std::string name() const override { return path_; }
    PictureFormat format() const override { return PictureFormat::RGBA; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    double framesPerSecond() const override { return rate_; }
    bool start() override;
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    bool readFrame(CameraFrame& out) override;

    struct State;

  private:
    MovieFileSource() = default;
    std::unique_ptr<State> state_;
    std::string path_;
    int width_ = 0, height_ = 0;
    double rate_ = 30;
    bool running_ = false;
    double start_ = 0;
    int64_t last_ = -1;
};

class V4L2Source : public CameraSource {
  public:
    // Null when the device cannot be opened or is no streaming capture device.
    static std::unique_ptr<V4L2Source> open(const std::string& path);
    ~V4L2Source() override;
    std::string name() const override;
    PictureFormat format() const override;
    int width() const override;
    int height() const override;
    double framesPerSecond() const override;
    bool start() override;
    void stop() override;
    bool isRunning() const override;
    bool readFrame(CameraFrame& out) override;

    // The card name of a device; empty when it is no capture device.
    static std::string probe(const std::string& path);

    struct State;

  private:
    V4L2Source() = default;
    std::unique_ptr<State> state_;
};

}  // namespace platform::capture
