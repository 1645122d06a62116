// The interface "AMVideoMixer": the mixer view over a row of controls per channel (open,
// opacity in percent, mask, position switch), the play button and the switch that slaves
// channels 1 and 2 to channel 0's clock. Every load makes a new window and controller.
#include <memory>
#include <string>
#include <vector>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;

namespace {

// The view: a 640 x 480 picture over the 105-unit thumbnail strip.
constexpr double kViewWidth = 640, kViewHeight = 585, kControls = 100;
constexpr double kWidth = kViewWidth + 20, kHeight = kViewHeight + kControls + 10;

// The controller goes first: its teardown still draws in the window's view.
struct OpenMixer {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<AMVideoMixerController> controller;
};

std::vector<std::unique_ptr<OpenMixer>>& openMixers() {
    static std::vector<std::unique_ptr<OpenMixer>> all;
    return all;
}

void redraw(AMVideoMixerController* c) {
    if (c->isPlaying() || !c->mainView) return;
    c->mainView->setDirty(true);
    c->mainView->flushOutput();
    c->mainView->setNeedsDisplay();
}

void buildVideoMixer() {
    auto open = std::make_unique<OpenMixer>();
    open->controller = std::make_unique<AMVideoMixerController>();
    open->window = std::make_unique<platform::Window>(NSMakeRect(80, 36, kWidth, kHeight),
                                                      platform::NSStandardWindowMask, "Video Mixer");
    open->window->setContentSize({kWidth, kHeight});
    AMVideoMixerController* c = open->controller.get();
    platform::View& content = open->window->contentView();
    auto* view = content.add<AMVideoMixView>(NSMakeRect(10, kControls, kViewWidth, kViewHeight));
    view->setIdentifier("mainView");
    view->controller = c;
    c->mainView = view;
    c->window = open->window.get();

    static const std::vector<std::string> kShapes = {"No Mask", "Star", "Speech Bubble", "Brush",
                                                     "Bubble Picture"};
    for (int k = 0; k < 3; ++k) {
        const double x = 10 + 175.0 * k;
        const std::string n = std::to_string(k);
        auto* openButton = content.add<platform::Button>(NSMakeRect(x, 66, 80, 26), "Open " + n + "...");
        openButton->setTag(k);
        openButton->setIdentifier("open" + n);
        openButton->setAction(c, &AMVideoMixerController::openChannelFile);
        auto* position = content.add<platform::Button>(NSMakeRect(x + 86, 66, 80, 26), "Position",
                                                       platform::ButtonType::PushOnPushOff);
        position->setTag(k);
        position->setIdentifier("positionSwitch" + n);
        position->setEnabled(false);
        position->setAction(c, &AMVideoMixerController::setChannelPosition);
        c->positionSwitch[static_cast<size_t>(k)] = position;
        auto* opacity = content.add<platform::Slider>(NSMakeRect(x, 40, 166, 20), 0, 100, k == 0 ? 100 : 0);
        opacity->setIdentifier("opacity" + n);
        opacity->setAction([c, k](platform::Control* sender) {
            if (auto channel = c->channelController(k)) channel->setChannelOpacity(sender->doubleValue());
            redraw(c);
        });
        auto* shape = content.add<platform::PopUpButton>(NSMakeRect(x, 10, 166, 26));
        shape->setIdentifier("shape" + n);
        shape->addItemsWithTitles(kShapes);
        shape->selectItemAtIndex(0);
        shape->setAction([c, k, shape](platform::Control*) {
            const int i = shape->indexOfSelectedItem();
            if (auto channel = c->channelController(k))
                channel->setChannelShape(i > 0 ? std::optional<int>(i - 1) : std::nullopt);
            redraw(c);
        });
    }
    auto* play = content.add<platform::Button>(NSMakeRect(545, 66, 105, 26), "Play");
    play->setIdentifier("playButton");
    play->setAction(c, &AMVideoMixerController::togglePlayback);
    c->playButton = play;
    auto* sync = content.add<platform::Button>(NSMakeRect(545, 40, 105, 20), "Sync to 0",
                                               platform::ButtonType::Switch);
    sync->setIdentifier("useMasterTimeBase");
    sync->setAction([c](platform::Control* sender) { c->useMasterTimeBase = sender->intValue() != 0; });

    platform::Window* w = open->window.get();
    openMixers().push_back(std::move(open));
    OpenMixer* raw = openMixers().back().get();
    w->shouldClose = [raw](platform::Window& window) { return raw->controller->windowShouldClose(&window); };
    w->willClose = [raw](platform::Window&) {
        raw->controller->teardown();
        platform::releaseClosed(openMixers(), raw);
    };
    c->awakeFromNib();
    w->makeKeyAndOrderFront();
}

}  // namespace

std::vector<AMVideoMixerController*> openVideoMixers() {
    std::vector<AMVideoMixerController*> out;
    for (const auto& m : openMixers()) out.push_back(m->controller.get());
    return out;
}

void registerVideoMixerInterface() {
    platform::InterfaceRegistry::shared().add("AMVideoMixer", std::function<void()>(buildVideoMixer));
}
