// The movie mixer's refresh: three 640 x 480 channels (one at half opacity under the star
// mask, one under the speech bubble) composited with their thumbnails into an 800 x 705
// view on the software renderer, the drawing finished. The median refresh must stay within
// 8 ms ("x_goal_8ms" at most 1), half of a 60 Hz display's period.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/offscreen.h"
#include "platform/media/movie_writer.h"

namespace {

struct Movies {
    std::vector<std::string> paths;
    ~Movies() {
        for (const auto& p : paths) std::filesystem::remove(p);
    }
};

const std::vector<std::string>& movies() {
    static const Movies files{[] {
        std::vector<std::string> out;
        for (int k = 0; k < 3; ++k) {
            const auto p =
                std::filesystem::temp_directory_path() /
                ("xelo-bench-mixer-" + std::to_string(::getpid()) + "-" + std::to_string(k) + ".mov");
            platform::media::MovieFileSpec spec;
            spec.width = 640;
            spec.height = 480;
            spec.framesPerSecond = 30;
            spec.frames = 30;
            spec.detailed = true;
            spec.firstColour = 2 * k;
            if (!platform::media::writeMovieFile(p.string(), spec)) return std::vector<std::string>();
            out.push_back(p.string());
        }
        return out;
    }()};
    return files.paths;
}

void CompositeThreeChannels640x480At800x705(benchmark::State& state) {
    platform::RunLoop::bindMainThread();
    if (!platform::gl::offscreenAvailable() || movies().size() != 3) {
        state.SkipWithError("no OpenGL, or the movies could not be written");
        return;
    }
    AMVideoMixerController controller;
    auto view = std::make_unique<AMVideoMixView>(platform::NSMakeRect(0, 0, 800, 705));
    view->controller = &controller;
    controller.mainView = view.get();
    controller.awakeFromNib();
    for (int k = 0; k < 3; ++k) controller.openChannelFileAtPath(k, movies()[static_cast<size_t>(k)]);
    controller.channelController(1)->setChannelOpacity(50);
    controller.channelController(1)->setChannelShape(0);
    controller.channelController(2)->setChannelOpacity(100);
    controller.channelController(2)->setChannelShape(1);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view->setDirty(true);
        view->flushOutput();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    controller.teardown();
    std::nth_element(ms.begin(), ms.begin() + static_cast<ptrdiff_t>(ms.size() / 2), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["x_goal_8ms"] = median / 8.0;
    state.SetLabel(platform::gl::rendererName());
}
BENCHMARK(CompositeThreeChannels640x480At800x705)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
