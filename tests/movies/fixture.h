#pragma once
// Movies for the mixer tests, written once per run: 64 x 48 at ten frames a second, told
// apart by colour, and a mixer controller with its view and switches outside a window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/offscreen.h"
#include "platform/media/movie_writer.h"
#include "tests/support/test_output.h"

inline std::string mixerMovie(int firstColour, int frames = 30, int width = 64, int height = 48) {
    static const auto dir = [] { return testFolder("mixer"); }();
    const auto path = (dir / ("c" + std::to_string(firstColour) + "-" + std::to_string(frames) + "-" +
                              std::to_string(width) + ".mov"))
                          .string();
    if (!std::filesystem::exists(path)) {
        platform::media::MovieFileSpec spec;
        spec.frames = frames;
        spec.width = width;
        spec.height = height;
        spec.keyframeInterval = 10;
        spec.firstColour = firstColour;
        EXPECT_TRUE(platform::media::writeMovieFile(path, spec)) << path;
    }
    return path;
}

// A controller wired as the interface file wires it, its view of the given size.
struct MixerRig {
    explicit MixerRig(double width = 800, double height = 705)
        : view(std::make_unique<AMVideoMixView>(platform::NSMakeRect(0, 0, width, height))) {
        view->controller = &controller;
        controller.mainView = view.get();
        for (int k = 0; k < 3; ++k) {
            switches[k] = std::make_unique<platform::Button>(platform::Rect{}, "Position",
                                                             platform::ButtonType::PushOnPushOff);
            switches[k]->setTag(k);
            switches[k]->setEnabled(false);
            controller.positionSwitch[static_cast<size_t>(k)] = switches[k].get();
        }
        controller.playButton = &play;
        controller.awakeFromNib();
    }
    ~MixerRig() { controller.teardown(); }
    void position(int k, bool on) {
        switches[k]->setState(on ? 1 : 0);
        controller.setChannelPosition(switches[k].get());
    }
    platform::Button play{platform::Rect{}, "Play"};
    std::unique_ptr<platform::Button> switches[3];
    AMVideoMixerController controller;
    std::unique_ptr<AMVideoMixView> view;
};

#define SKIP_WITHOUT_OPENGL()                                                      \
    do {                                                                           \
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no OpenGL here"; \
    } while (0)
