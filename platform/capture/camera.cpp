// Cameras: the device list, the synthetic test pattern and the movie-file source (the
// V4L2 devices are in v4l2_camera.cpp).
#include "platform/capture/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"

namespace platform::capture {

std::vector<CameraDevice> cameraDevices() {
    std::vector<CameraDevice> list{{kTestPatternName, {}}};
    std::error_code ec;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) == 0) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::string card = V4L2Source::probe(path);
        if (!card.empty()) list.push_back({card, path});
    }
    return list;
}

std::unique_ptr<CameraSource> openCamera(const std::string& nameOrPath) {
    if (nameOrPath == kTestPatternName) return std::make_unique<TestPatternSource>();
    if (!nameOrPath.empty() && nameOrPath[0] == '/' && nameOrPath.rfind("/dev/", 0) != 0)
        return MovieFileSource::open(nameOrPath);
    for (const auto& device : cameraDevices())
        if (!device.path.empty() && (device.name == nameOrPath || device.path == nameOrPath))
            return V4L2Source::open(device.path);
    return nullptr;
}

// ---- Test pattern ----------------------------------------------------------------------

namespace {

struct Yuv {
    uint8_t y, u, v;
};

// 75 % colour bars, left to right: white, yellow, cyan, green, magenta, red, blue, black.
Yuv barColour(int bar) {
    static constexpr std::array<std::array<double, 3>, 8> rgb = {{{191, 191, 191},
                                                                 {191, 191, 0},
                                                                 {0, 191, 191},
                                                                 {0, 191, 0},
                                                                 {191, 0, 191},
                                                                 {191, 0, 0},
                                                                 {0, 0, 191},
                                                                 {0, 0, 0}}};
    const auto& c = rgb[static_cast<size_t>(bar)];
    auto clamp = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {clamp(0.257 * c[0] + 0.504 * c[1] + 0.098 * c[2] + 16),
            clamp(-0.148 * c[0] - 0.291 * c[1] + 0.439 * c[2] + 128),
            clamp(0.439 * c[0] - 0.368 * c[1] - 0.071 * c[2] + 128)};
}

constexpr int kCounterBits = 16;

double mainClockNow() { return RunLoop::main().clock().now(); }

}  // namespace

TestPatternSource::TestPatternSource(int width, int height, double rate)
    : width_(std::max(16, width & ~1)), height_(std::max(16, height & ~1)), rate_(rate > 0 ? rate : 30.0) {}

bool TestPatternSource::start() {
    running_ = true;
    start_ = mainClockNow();
    last_ = -1;
    return true;
}

void TestPatternSource::draw(int64_t k, std::vector<uint8_t>& uyvy) const {
    uyvy.resize(media::pictureBytes(PictureFormat::UYVY, width_, height_));
    const int band = height_ / 8;
    const int block = width_ / kCounterBits;
    for (int row = 0; row < height_; ++row) {
        uint8_t* line = &uyvy[static_cast<size_t>(row) * static_cast<size_t>(width_) * 2];
        for (int x = 0; x < width_; x += 2) {
            Yuv c;
            if (row < band) {
                const int bit = std::min(kCounterBits - 1, x / std::max(1, block));
                const bool one = (k >> (kCounterBits - 1 - bit)) & 1;
                c = one ? Yuv{235, 128, 128} : Yuv{16, 128, 128};
            } else {
                c = barColour(std::min(7, x * 8 / width_));
            }
            uint8_t* p = line + static_cast<ptrdiff_t>(x) * 2;
            p[0] = c.u;
            p[1] = c.y;
            p[2] = c.v;
            p[3] = c.y;
        }
    }
}

bool TestPatternSource::readFrame(CameraFrame& out) {
    if (!running_) return false;
    const double elapsed = mainClockNow() - start_;
    // A small allowance, so that a clock stepped by exactly 1/rate counts a whole frame.
    const auto k = static_cast<int64_t>(std::floor(elapsed * rate_ + 1e-6));
    if (k <= last_ || elapsed < 0) return false;
    last_ = k;
    out.format = PictureFormat::UYVY;
    out.width = width_;
    out.height = height_;
    out.time = static_cast<double>(k) / rate_;
    out.number = k;
    draw(k, out.bytes);
    return true;
}

int64_t TestPatternSource::readCounter(const ImageRGBA& picture) {
    if (picture.width < 16 || picture.height < 16) return -1;
    auto luma = [&](int x, int y) {
        const auto p = picture.at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    const int w = picture.width, h = picture.height;
    // The white bar at the left, the black one at the right.
    if (luma(w / 32, h * 3 / 4) < 140 || luma(w - w / 32 - 1, h * 3 / 4) > 60) return -1;
    const double block = static_cast<double>(w) / kCounterBits;
    int64_t value = 0;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const int x = static_cast<int>((bit + 0.5) * block);
        value = (value << 1) | (luma(x, h / 16) > 128 ? 1 : 0);
    }
    return value;
}

// ---- Movie file ------------------------------------------------------------------------

struct MovieFileSource::State {
    std::shared_ptr<media::Movie> movie;
};

MovieFileSource::~MovieFileSource() = default;

std::unique_ptr<MovieFileSource> MovieFileSource::open(const std::string& path, double rate) {
    auto movie = media::Movie::open(path);
    if (!movie || !movie->hasVideo() || movie->naturalWidth() < 2 || movie->naturalHeight() < 2) return nullptr;
    std::unique_ptr<MovieFileSource> s(new MovieFileSource);
    s->state_ = std::make_unique<State>();
    s->state_->movie = std::move(movie);
    s->path_ = path;
    s->width_ = s->state_->movie->naturalWidth();
    s->height_ = s->state_->movie->naturalHeight();
    s->rate_ = rate > 0 ? rate : 30.0;
    return s;
}

bool MovieFileSource::start() {
    running_ = true;
    start_ = mainClockNow();
    last_ = -1;
    return true;
}

bool MovieFileSource::readFrame(CameraFrame& out) {
    if (!running_) return false;
    const double elapsed = mainClockNow() - start_;
    const auto k = static_cast<int64_t>(std::floor(elapsed * rate_ + 1e-6));
    if (k <= last_ || elapsed < 0) return false;
    last_ = k;
    media::Movie& movie = *state_->movie;
    const media::TimeValue length = std::max<media::TimeValue>(1, movie.duration());
    const auto t = static_cast<media::TimeValue>(std::llround(static_cast<double>(k) / rate_ * media::kMovieTimeScale)) %
                   length;
    const ImageRGBA& picture = movie.frameAt(t);
    if (picture.width != width_ || picture.height != height_) return false;
    out.format = PictureFormat::RGBA;
    out.width = width_;
    out.height = height_;
    out.time = static_cast<double>(k) / rate_;
    out.number = k;
    out.bytes = picture.pixels;
    return true;
}

}  // namespace platform::capture
