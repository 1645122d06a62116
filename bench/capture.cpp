// The capture engine's work for each camera picture: the 640 x 480 test pattern taken at
// 30 a second, queued to the recording writer (UYVY to 4:2:0 and Motion-JPEG on its thread)
// and decoded to RGBA for the preview. One row is one second of recording, ended by the
// writer's finish, so the writer thread's encoding is inside the figure; its median cost a
// picture must stay within 10 ms ("x_goal_10ms" at most 1).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/capture/camera.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"
#include "platform/media/picture_decoder.h"

namespace {

namespace media = platform::media;

void EncodeAndPreview640x480At30(benchmark::State& state) {
    platform::RunLoop::bindMainThread();
    platform::VirtualClock& clock = platform::RunLoop::main().useVirtualClock(0.0);
    const auto path = std::filesystem::temp_directory_path() /
                      ("xelo-bench-capture-" + std::to_string(::getpid()) + ".mov");
    auto decoder = media::PictureDecoder::create(media::PictureFormat::UYVY, 640, 480, media::kCodecNormalQuality);
    if (!decoder) {
        state.SkipWithError("no decoder");
        return;
    }
    platform::ImageRGBA preview;
    std::vector<double> msPerPicture;
    constexpr int kPictures = 30;
    for (auto _ : state) {
        media::RecordingSpec spec;
        spec.path = path.string();
        spec.width = 640;
        spec.height = 480;
        spec.encoding = media::VideoEncoding::MJPEG;
        auto writer = media::RecordingWriter::create(spec);
        if (!writer) {
            state.SkipWithError("the movie cannot be written");
            return;
        }
        platform::capture::TestPatternSource camera(640, 480, 30);
        camera.start();
        platform::capture::CameraFrame frame;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kPictures; ++k) {
            if (camera.readFrame(frame)) {
                writer->addPicture(frame.format, frame.bytes.data(), frame.bytes.size(), frame.time);
                decoder->decode(frame.bytes.data(), frame.bytes.size(), preview);
                benchmark::DoNotOptimize(preview.pixels.data());
            }
            clock.advance(1.0 / 30);
        }
        writer->finish();
        msPerPicture.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kPictures);
    }
    std::filesystem::remove(path);
    std::nth_element(msPerPicture.begin(), msPerPicture.begin() + static_cast<ptrdiff_t>(msPerPicture.size() / 2),
                     msPerPicture.end());
    const double median = msPerPicture[msPerPicture.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["x_goal_10ms"] = median / 10.0;
}
BENCHMARK(EncodeAndPreview640x480At30)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
