#include "tests/editor/editor_fixture.h"

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/graphic_classes.h"

namespace {
constexpr double kCanvasSide = 600;

class FlippedView : public platform::View {
  public:
    using platform::View::View;
    bool isFlipped() const override { return true; }
};
}  // namespace

TestCanvas::TestCanvas()
    : root_(std::make_unique<FlippedView>(platform::Rect{{0, 0}, {kCanvasSide, kCanvasSide}})) {}

std::optional<platform::Event> TestCanvas::nextTrackingEvent() {
    if (events.empty()) return std::nullopt;
    platform::Event e = events.front();
    events.pop_front();
    return e;
}

platform::Event TestCanvas::mouse(platform::EventType type, double x, double y) {
    return platform::Event::mouse(type, {x, kCanvasSide - y});
}

void EditorTest::SetUp() {
    moveByX = 0;
    windowColor.reset();
    fillColorChanged = 0;
    graphicWindowClassActive = 0;
    graphicWindowClass = 0;
    windowSetupActive = 0;
    AlwaysUpdateBSX = 0;
    setXPositionX = setYPositionX = setWidthX = setHeightX = 0;
    for (int k = 0; k < kAnalysisWindowKinds; ++k)
        analysisWindowColors()[k].changed = analysisWindowColors()[k].count = 0;
    registerGraphicClasses();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "", [this](const platform::Notification& n) { notifications.push_back(n.name); });
}

void EditorTest::TearDown() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    setGraphicFactory({});
    setGraphicsPainter({});
}

int EditorTest::posted(const std::string& name) const {
    return static_cast<int>(std::count(notifications.begin(), notifications.end(), name));
}

platform::ImageRGBA gradientPicture(int w, int h) {
    platform::ImageRGBA image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(w > 1 ? 255 * x / (w - 1) : 0);
            p[1] = static_cast<uint8_t>(h > 1 ? 255 * y / (h - 1) : 0);
            p[2] = 40;
            p[3] = 255;
        }
    return image;
}
