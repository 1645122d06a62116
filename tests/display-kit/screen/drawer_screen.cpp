// A window of the EEG copy of the four-drawer controller with all four drawers open,
// on a real screen: the Xvfb test runs it with XELO_GUI_SCRIPT taking a screenshot.
// The window shows the Quartz ramps of the raw-wave kit. Exits 2 without a display.
#include <memory>
#include <string>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/drawer_controller.h"
#include "platform/appkit/appkit.h"
#include "platform/gui/gui.h"
#include "platform/quartz/canvas2d.h"

using namespace platform;

namespace {

// Palettes 1..4 of the raw-wave kit as rows of strokes.
class Ramps : public QuartzView {
  public:
    using QuartzView::QuartzView;
    void drawRect(Canvas2D& c, Rect dirty) override {
        c.setFillColor(Color::black());
        c.fillRect(dirty);
        const double step = (dirty.size.width - 20) / 256;
        c.setLineWidth(step + 0.6);  // neighbouring strokes overlap: no seams
        double rowHeight = dirty.size.height / 4;
        for (int style = 1; style <= 4; ++style) {
            resetColor(style);
            double y0 = dirty.size.height - style * rowHeight + 4;
            for (int i = 0; i < 256; ++i) {
                rampColorCN(i, 0, c);
                double x = 10 + (i + 0.5) * step;
                c.strokeLine(x, y0, x, y0 + rowHeight - 8);
            }
        }
    }
};

void label(View& parent, Rect frame, const std::string& text) {
    auto* field = parent.add<TextField>(frame, text, false);
    field->setAlignment(Control::Alignment::Center);
}

}  // namespace

int main() {
    Window window(NSMakeRect(0, 0, 480, 360), NSStandardWindowMask, "Drawer Check");
    window.contentView().add<Ramps>(NSMakeRect(0, 0, 480, 338));
    AMEEGSpectrumController controller;
    controller.myParentWindow = &window;
    controller.leftDrawer = window.addDrawer({230, 230}, RectEdge::MinX);
    window.didResize = [&](Window&) { controller.windowDidResize(); };
    controller.awakeFromNib();

    const std::pair<Drawer*, const char*> drawers[] = {{controller.leftDrawer, "Left drawer"},
                                                       {controller.bottomDrawer(), "Bottom drawer"},
                                                       {controller.upperRightDrawer(), "Upper right"},
                                                       {controller.lowerRightDrawer(), "Lower right"}};

    bool shown = gui::runIfDisplay([&] {
        // Room for the left drawer and the right ones beside the window, the bottom one below.
        Rect screen = Application::shared().visibleScreenFrame();
        window.setFrameOrigin({screen.minX() + (screen.size.width - 480 - 230 + 150) / 2 + 80,
                               screen.minY() + (screen.size.height - 360 + 100) / 2});
        window.makeKeyAndOrderFront();
        controller.openLeftDrawer(nullptr);
        controller.openBottomDrawer(nullptr);
        controller.openUpperRightDrawer(nullptr);
        controller.openLowerRightDrawer(nullptr);
        // Labels near the top of each drawer as it stands beside the window.
        for (auto [drawer, text] : drawers) {
            Size s = drawer->frameOnScreen().size;
            label(drawer->contentView(), NSMakeRect(5, s.height - 30, s.width - 10, 22), text);
        }
    });
    return shown ? 0 : 2;
}
