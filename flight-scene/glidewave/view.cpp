#include "flight-scene/glidewave/view.h"

#include "flight-scene/glidewave/globals.h"
#include "flight-scene/glidewave/scene.h"

namespace glidewave {

GlidewaveView::GlidewaveView(platform::Rect frame, Scene& scene, const Flight& flight)
    : OpenGLView(frame), scene_(scene), flight_(flight) {}

GlidewaveView::~GlidewaveView() {
    // The scene's list and texture belong to this view's context.
    if (context()) context()->runCurrent([this] { scene_.release(); });
}

void GlidewaveView::drawRect(platform::Rect) {
    Wxsize = static_cast<int>(bounds().size.width);
    Wysize = static_cast<int>(bounds().size.height);
    scene_.draw(Wxsize, Wysize, flight_);
}

void GlidewaveView::key(const platform::Event& e, bool down) {
    switch (e.keyCode) {
        case platform::kVK_ANSI_R: setButton(kFlightControls.resetButton, down); break;
        case platform::kVK_ANSI_K:
            if (down && !e.isARepeat) setButton(kFlightControls.keyboardButton, true);
            break;
        case platform::kVK_LeftArrow: arrows_.left = down; break;
        case platform::kVK_RightArrow: arrows_.right = down; break;
        case platform::kVK_UpArrow: arrows_.up = down; break;
        case platform::kVK_DownArrow: arrows_.down = down; break;
        default: break;
    }
}

}  // namespace glidewave
