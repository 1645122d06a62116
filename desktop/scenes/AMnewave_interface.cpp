// The interface "AMnewave": the wave-mesh window with its view, its controls, its drawers
// controller and its scene controller. Every load makes a new window.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/scenes/AMnewaveAppController.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/scenes/scene_windows.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;
using C = AMnewaveAppController;

namespace {

constexpr double kWidth = 990, kHeight = 650;
constexpr double kSide = 640, kColumn = 340;

SceneWindows<AMnewaveAppController>& openWindows() {
    static SceneWindows<AMnewaveAppController> windows;
    return windows;
}

struct Builder {
    platform::View& v;
    AMnewaveAppController* c;

    platform::Button* button(platform::Rect frame, const char* title, void (C::*action)(platform::Control*),
                             platform::ButtonType type = platform::ButtonType::MomentaryPush, int tag = 0) {
        auto* b = v.add<platform::Button>(frame, title, type);
        b->setIdentifier(title);
        b->setTag(tag);
        b->setAction(c, action);
        return b;
    }
    platform::CheckBox* check(platform::Rect frame, const char* title, void (C::*action)(platform::Control*)) {
        auto* b = v.add<platform::CheckBox>(frame, title);
        b->setIdentifier(title);
        b->setAction(c, action);
        return b;
    }
    platform::Matrix* matrix(platform::Rect frame, const char* identifier, std::vector<const char*> titles,
                             int selected, void (C::*action)(platform::Control*)) {
        const int n = static_cast<int>(titles.size());
        auto* m = v.add<platform::Matrix>(frame, 1, n);
        m->setIdentifier(identifier);
        for (int i = 0; i < n; ++i) {
            m->cellAtRow(0, i)->setTitle(titles[static_cast<size_t>(i)]);
            m->cellAtRow(0, i)->setTag(i);
        }
        m->selectCellWithTag(selected);
        m->setAction(c, action);
        return m;
    }
    platform::Slider* slider(double y, const char* caption, double maximum, double value,
                             void (C::*action)(platform::Control*)) {
        auto* label = static_cast<platform::TextField*>(
            v.addSubview(platform::TextField::label(NSMakeRect(kSide, y, 90, 20), caption)));
        label->setIdentifier(std::string(caption) + " caption");
        auto* s = v.add<platform::Slider>(NSMakeRect(kSide + 95, y, kColumn - 95, 20), 0, maximum, value);
        s->setIdentifier(caption);
        s->setContinuous(true);
        s->setAction(c, action);
        return s;
    }
};

void buildWaveMeshWindow() {
    auto controller = std::make_unique<AMnewaveAppController>();
    AMnewaveAppController* c = controller.get();
    c->Window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight + platform::kTitleBarHeight), platform::NSStandardWindowMask, "Wave Mesh");
    platform::View& v = c->Window->contentView();
    Builder b{v, c};

    c->_glView = v.add<AMnewaveGLView>(NSMakeRect(10, 200, 620, 440));
    c->_glView->setIdentifier("waveView");
    c->_glView->_glView = c->_glView;

    // Source, brain state, link.
    c->RerizEreri = v.add<platform::PopUpButton>(NSMakeRect(kSide, 612, 200, 24));
    c->RerizEreri->setIdentifier("source");
    c->RerizEreri->setAction(c, &C::selectRerizEreri);
    c->SoundPFC = v.add<platform::PopUpButton>(NSMakeRect(kSide + 210, 612, 130, 24));
    c->SoundPFC->setIdentifier("brainState");
    c->SoundPFC->setAction(c, &C::selectSoundPFC);
    c->setRunbyBrainswXButton = b.check(NSMakeRect(kSide, 582, 120, 22), "Brain Link", &C::RunbyBrainswX);
    c->displayHereTextureNumber = v.add<platform::TextField>(NSMakeRect(kSide + 125, 582, 60, 22), "1", false);
    c->displayHereTextureNumber->setIdentifier("textureNumber");
    c->backgroundColorWell = v.add<platform::ColorWell>(NSMakeRect(kSide + 200, 582, 60, 24), platform::Color{0, 0, 0, 0});
    c->backgroundColorWell->setIdentifier("background");
    c->backgroundColorWell->setAction(c, &C::changeBackgroundColor);

    // Modes.
    c->DrawModeXMatrix =
        b.matrix(NSMakeRect(kSide, 550, kColumn, 24), "drawMode", {"Wire", "Hidden", "Flat", "Smooth", "Texture"}, 4,
                 &C::DrawModeX);
    c->TextureModeXMatrix = b.matrix(NSMakeRect(kSide, 520, kColumn, 24), "textureMode",
                                     {"Palette", "Blend", "Image", "Dynamic"}, 2, &C::TextureModeX);
    b.matrix(NSMakeRect(kSide, 490, 250, 24), "moveMode", {"Turn", "Shift", "Depth"}, 0, &C::MoveModeX);
    b.matrix(NSMakeRect(kSide, 460, 250, 24), "grid", {"15", "31", "42", "63"}, 0, &C::DrawLargeGridX);

    // Palettes, images, rotation speeds (down and left stand still at 10).
    double y = 430;
    auto row = [&](const char* caption, double maximum, double value, void (C::*action)(platform::Control*)) {
        platform::Slider* s = b.slider(y, caption, maximum, value, action);
        y -= 26;
        return s;
    };
    c->setPColorXX = row("Palette", 5, 1, &C::setPColorX);
    c->setFColorXX = row("Blend", 5, 1, &C::setFColorX);
    c->setColorMapXX = row("Image", 1, 0, &C::setColorMapX);
    c->setDynamicTextureXX = row("Dynamic", 1, 0, &C::setDynamicTextureX);
    c->imageSliderCaptions = {v.find<platform::TextField>("Image caption"), v.find<platform::TextField>("Dynamic caption")};
    c->setRotateSpeedUpXX = row("Up", 10, 0, &C::setRotateSpeedUpX);
    c->setRotateSpeedDownXX = row("Down", 10, 10, &C::setRotateSpeedDownX);
    c->setRotateSpeedLeftXX = row("Left", 10, 10, &C::setRotateSpeedLeftX);
    c->setRotateSpeedRightXX = row("Right", 10, 0, &C::setRotateSpeedRightX);

    b.check(NSMakeRect(kSide, 216, 105, 22), "Image Step", &C::imagePositionX);
    b.check(NSMakeRect(kSide + 110, 216, 105, 22), "Normals", &C::DrawSurfaceLineX);
    c->TextureEnvXButton = b.check(NSMakeRect(kSide + 220, 216, 120, 22), "Sphere Map", &C::TextureEnvX);
    c->RunTextureXButton = b.check(NSMakeRect(kSide, 190, 105, 22), "Run Texture", &C::RunTextureX);
    b.check(NSMakeRect(kSide + 110, 190, 105, 22), "Show BS", &C::ViewShowBrainSWX);
    b.button(NSMakeRect(kSide + 220, 188, 120, 24), "Reverse", &C::ReversedX);

    // The eight rhythm bands: the lit button of the current band and its effect code.
    static constexpr const char* kBands[kNewaveBands] = {"Eye", "Delta", "Theta", "Alpha",
                                                         "SMR", "BetaM", "Beta",  "Gamma"};
    for (int band = 0; band < kNewaveBands; ++band) {
        const double x = 10 + 78 * band;
        c->bandButtons[static_cast<size_t>(band)] = b.button(NSMakeRect(x, 160, 72, 24), kBands[band], &C::bandButton,
                                                             platform::ButtonType::PushOnPushOff, band);
        auto* s = v.add<platform::Slider>(NSMakeRect(x, 132, 72, 20), 0, 20, band + 1);
        s->setIdentifier(std::string(kBands[band]) + " effect");
        s->setTag(band);
        s->setAction(c, &C::bandSlider);
        c->bandSliders[static_cast<size_t>(band)] = s;
    }
    // Start shapes 0..9 and stop.
    for (int tag = 0; tag <= 10; ++tag) {
        static const char* kTitles[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Stop"};
        b.button(NSMakeRect(10 + 56 * tag, 96, 52, 24), kTitles[tag], &C::button,
                 platform::ButtonType::MomentaryPush, tag);
    }
    b.button(NSMakeRect(10, 60, 110, 24), "Reset View", &C::ResetPositionX);
    b.button(NSMakeRect(126, 60, 110, 24), "Auto Stop", &C::AutoStopX);
    b.button(NSMakeRect(242, 60, 130, 24), "Load Textures", &C::LoadTextuerX);

    // The drawers: the left one holds the key list; the others are made by their controller.
    c->drawers = std::make_unique<AMnewaveController>();
    AMnewaveController* d = c->drawers.get();
    d->myParentWindow = c->Window.get();
    d->leftDrawer = c->Window->addDrawer({200, 200}, platform::RectEdge::MinX);
    d->leftDrawer->contentView().addSubview(
        platform::TextField::label(NSMakeRect(10, 120, 180, 60), "Keys Y U I O P H J K L M restart the sheet."));
    auto toggle = [&](platform::Rect frame, const char* title, void (FourDrawerController::*action)(platform::Control*)) {
        auto* t = v.add<platform::Button>(frame, title);
        t->setIdentifier(title);
        t->setAction([d, action](platform::Control* sender) { (d->*action)(sender); });
    };
    toggle(NSMakeRect(378, 60, 80, 24), "Keys", &FourDrawerController::toggleLeftDrawer);
    toggle(NSMakeRect(464, 60, 80, 24), "Bottom", &FourDrawerController::toggleBottomDrawer);
    toggle(NSMakeRect(550, 60, 80, 24), "Right", &FourDrawerController::toggleUpperRightDrawer);
    d->awakeFromNib();
    c->Window->didResize = [d](platform::Window&) { d->windowDidResize(); };

    openWindows().adopt(std::move(controller));
    c->awakeFromNib();
}

}  // namespace

void registerWaveMeshInterface() {
    platform::InterfaceRegistry::shared().add("AMnewave", std::function<void()>(buildWaveMeshWindow));
}

size_t openWaveMeshWindowCount() { return openWindows().count(); }

AMnewaveAppController* openWaveMeshWindow(size_t index) { return openWindows().at(index); }
