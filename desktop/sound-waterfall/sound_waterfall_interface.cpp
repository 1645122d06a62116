// The interface "AM2DSpectrumSound" (the "RerizEreri WaterFall Window": two sound waterfall
// views, the popups, the start-frequency field, the colour well and the readouts) and the
// documents' frame request for it; registerSoundWaterfall() plugs them in. Main thread only.
#include <algorithm>
#include <memory>

#include "desktop/document/hooks.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/sound_waterfall_groups.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;
using platform::TextField;
using waterfallui::caption;
using waterfallui::readout;

namespace {

constexpr double kColumn = 196;      // the control column at the right of the normal view
constexpr double kViewBottom = 104;  // the readout rows lie below the normal view
constexpr double kCell = 118;        // one readout: caption and field

void buildSoundWaterfallWindow() {
    // A twelfth window would share another's number: it is refused before it is built.
    if (!numberedWindowHasRoom(soundWaterfallWindows())) return;
    auto controller = std::make_unique<AM2DSpectrumSoundAppController>();
    AM2DSpectrumSoundAppController* c = controller.get();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, 635, 300), platform::NSStandardWindowMask,
                                                     kSoundWaterfallTitle);
    platform::View& v = window->contentView();

    // The full view lies behind everything; the normal view leaves room for the controls.
    c->_gl2View = v.add<AM2DSpectrumSoundGLView>(NSMakeRect(0, 0, 635, 278));
    c->_glView = v.add<AM2DSpectrumSoundGLView>(NSMakeRect(8, kViewBottom, 420, 170));
    c->_gl2View->setIdentifier("fullView");
    c->_glView->setIdentifier("normalView");
    for (AM2DSpectrumSoundGLView* view : {c->_glView, c->_gl2View}) {
        view->_glView = c->_glView;
        view->_gl2View = c->_gl2View;
    }

    // The control column, from the top.
    std::vector<platform::View*> column;
    auto popupOf = [&](const char* identifier, void (AM2DSpectrumSoundAppController::*action)(platform::Control*)) {
        auto* p = v.add<platform::PopUpButton>(NSMakeRect(0, 0, kColumn, 24));
        p->setIdentifier(identifier);
        p->setAction(c, action);
        column.push_back(p);
        return p;
    };
    c->popup = popupOf("source", &AM2DSpectrumSoundAppController::select);
    c->popup2 = popupOf("fftSize", &AM2DSpectrumSoundAppController::select2);
    c->popup3 = popupOf("view", &AM2DSpectrumSoundAppController::select3);
    auto* startCaption = caption(v, NSMakeRect(0, 0, 70, 20), "Start Hz");
    c->displayHereStartFrequency = v.add<TextField>(NSMakeRect(0, 0, kColumn - 74, 22), "0");
    c->displayHereStartFrequency->setIdentifier("StartFrequencyField");
    c->displayHereStartFrequency->setAction(c, &AM2DSpectrumSoundAppController::sendTextStartFrequencyField);
    auto* colourCaption = caption(v, NSMakeRect(0, 0, 70, 20), "Background");
    c->backgroundColorWell =
        v.add<platform::ColorWell>(NSMakeRect(0, 0, kColumn - 74, 22), platform::Color{0.543744, 0.652981, 0.897959, 1});
    c->backgroundColorWell->setIdentifier("backgroundColorWell");
    c->backgroundColorWell->setAction(c, &AM2DSpectrumSoundAppController::changeBackgroundColor);

    // The readouts: one row of five, then the left and the right peak.
    struct Readout {
        const char* caption;
        TextField* WaterfallWindowController::*field;
        const char* identifier;
    };
    static constexpr Readout kReadouts[] = {
        {"Time", &WaterfallWindowController::displayHereploop, "ploopField"},
        {"FPS", &WaterfallWindowController::displayHereFPS, "FPSField"},
        {"Hz/bin", &WaterfallWindowController::displayHereFez, "FezField"},
        {"FFT", &WaterfallWindowController::displayHereFFTpoint, "FFTpointField"},
        {"Rate", &WaterfallWindowController::displayHereSampleSpeed, "SampleSpeedField"},
    };
    double x = 8;
    for (const Readout& r : kReadouts) {
        caption(v, NSMakeRect(x, 78, 44, 20), r.caption);
        c->*r.field = readout(v, NSMakeRect(x + 44, 78, kCell - 48, 22), r.identifier);
        x += kCell;
    }
    struct Side {
        double y;
        const char *label, *prefix;
        TextField *AM2DSpectrumSoundAppController::*value, *AM2DSpectrumSoundAppController::*hz,
            *AM2DSpectrumSoundAppController::*note, *AM2DSpectrumSoundAppController::*name;
    };
    using C = AM2DSpectrumSoundAppController;
    const Side sides[] = {
        {52, "Peak L", "peakL", &C::displayHerepeakLV, &C::displayHerepeakLF, &C::displayHerepeakLNOTE,
         &C::displayHerepeakLCODE},
        {26, "Peak R", "peakR", &C::displayHerepeakRV, &C::displayHerepeakRF, &C::displayHerepeakRNOTE,
         &C::displayHerepeakRCODE},
    };
    for (const Side& s : sides) {
        const std::string p = s.prefix;
        std::vector<platform::View*> views;
        views.push_back(caption(v, NSMakeRect(8, s.y, 50, 20), s.label));
        views.push_back(c->*s.value = readout(v, NSMakeRect(58, s.y, 80, 22), (p + "VField").c_str()));
        views.push_back(caption(v, NSMakeRect(142, s.y, 22, 20), "V"));
        views.push_back(c->*s.hz = readout(v, NSMakeRect(164, s.y, 80, 22), (p + "FField").c_str()));
        views.push_back(caption(v, NSMakeRect(248, s.y, 26, 20), "Hz"));
        views.push_back(caption(v, NSMakeRect(280, s.y, 40, 20), "Note"));
        views.push_back(c->*s.note = readout(v, NSMakeRect(320, s.y, 44, 22), (p + "NOTEField").c_str()));
        views.push_back(c->*s.name = readout(v, NSMakeRect(368, s.y, 70, 22), (p + "CODEField").c_str()));
        if (s.y == 26) c->rightPeakViews = views;
    }

    // The display options in the left drawer: the flags and switches on the left, the
    // drawing choices on the right.
    c->drawers = makeSoundWaterfallDrawers();
    c->drawers->myParentWindow = window.get();
    c->drawers->leftDrawer = window->addDrawer({300, 300}, platform::RectEdge::MinX);
    platform::View& d = c->drawers->leftDrawer->contentView();
    {
        double y = 300 - 24;
        auto box = [&](const char* identifier, const char* title, void (C::*action)(platform::Control*)) {
            auto* b = d.add<platform::CheckBox>(NSMakeRect(6, y, 140, 18), title);
            b->setIdentifier(identifier);
            b->setAction(c, action);
            y -= 19;
            return b;
        };
        for (int i = 0; i < kSoundWaterfallFlags; ++i)
            c->flagBoxes[i] =
                box(kSoundWaterfallFlagTable[i].setter, kSoundWaterfallFlagTable[i].title, &C::flagAction);
        c->setFFT512Band = box("setFFT512Band", "Both sides", &C::DrawLargeGridX);
        c->setCoherenceHighBox = box("setCoherenceHigh", "Level panel", &C::CoherenceHigh);
        c->setWideFrequencyRange = box("setWideFrequencyRange", "128 bins", &C::DrawSurfaceLineX);
        c->setSpectrumSoundLOGBox = box("setSpectrumSoundLOG", "Log scale", &C::SpectrumSoundLOG);
        c->setRunTexture = box("setRunTexture", "Run colours", &C::RunTextureX);

        y = 300 - 26;
        auto matrix = [&](const char* identifier, std::initializer_list<const char*> titles, int rows,
                          void (C::*action)(platform::Control*)) {
            const int n = static_cast<int>(titles.size());
            const int columns = (n + rows - 1) / rows;
            auto* m = d.add<platform::Matrix>(NSMakeRect(150, y - 18.0 * (rows - 1), 146, 18.0 * rows), rows, columns);
            m->setIdentifier(identifier);
            int tag = 0;
            for (const char* t : titles) {
                platform::Button* cell = m->cellAtRow(tag / columns, tag % columns);
                cell->setTitle(t);
                cell->setTag(tag);
                ++tag;
            }
            m->setAction(c, action);
            y -= 18.0 * rows + 4;
            return m;
        };
        c->setDrawMode = matrix("setDrawMode", {"Wire", "Hidden", "Flat", "Smooth"}, 2, &C::DrawModeX);
        c->setTextureMode = matrix("setTextureMode", {"By value", "By Hz"}, 1, &C::TextureModeX);
        c->setPeakNnumber = matrix("setPeakNnumber", {"0", "1", "2", "3"}, 1, &C::PeakNumberX);
        c->setPeakSize = matrix("setPeakSize", {"Large", "Middle", "Small", "Line"}, 2, &C::PeakSizeX);
        c->setNoteLavel = matrix("setNoteLavel", {"None", "Note", "Name", "Hz"}, 2, &C::NoteLabelX);
        auto popupAt = [&](const char* identifier, void (C::*action)(platform::Control*)) {
            auto* p = d.add<platform::PopUpButton>(NSMakeRect(150, y - 4, 146, 22));
            p->setIdentifier(identifier);
            p->addItemsWithTitles({"Material 0", "Material 1", "Material 2", "Material 3", "Material 4", "Material 5"});
            p->setAction(c, action);
            y -= 24;
            return p;
        };
        c->setPeakMaterial = popupAt("setPeakMaterial", &C::PeakMaterialX);
        c->setWaterFallMaterial = popupAt("setWaterFallMaterial", &C::WaterFallMaterialX);
        auto slider = [&](const char* identifier, const char* title, void (C::*action)(platform::Control*)) {
            caption(d, NSMakeRect(150, y, 52, 18), title);
            auto* s = d.add<platform::Slider>(NSMakeRect(202, y, 94, 18), 0.0, 5.0, 1.0);
            s->setIdentifier(identifier);
            s->setAction(c, action);
            y -= 20;
            return s;
        };
        c->setPColor = slider("setPColor", "Peak", &C::setPColorX);
        c->setFColor = slider("setFColor", "Surface", &C::setFColorX);
    }
    auto* options = v.add<platform::Button>(NSMakeRect(0, 0, 90, 22), "Options");
    options->setIdentifier("Options");
    options->setAction(c->drawers.get(), &FourDrawerController::toggleLeftDrawerOnScreen);

    // The views and the column follow the window's size.
    c->layoutViews = [c, &v = v, column, startCaption, colourCaption, options] {
        const double w = v.frame().size.width, h = v.frame().size.height;
        c->_gl2View->setFrame(NSMakeRect(0, 0, std::max(w, 1.0), std::max(h, 1.0)));
        c->_glView->setFrame(
            NSMakeRect(8, kViewBottom, std::max(w - kColumn - 24, 1.0), std::max(h - kViewBottom - 6, 1.0)));
        const double left = std::max(w - kColumn - 8, 8.0);
        double y = h - 30;
        for (platform::View* p : column) {
            p->setFrameOrigin({left, y});
            y -= 28;
        }
        startCaption->setFrameOrigin({left, y});
        c->displayHereStartFrequency->setFrameOrigin({left + 74, y});
        y -= 28;
        colourCaption->setFrameOrigin({left, y});
        c->backgroundColorWell->setFrameOrigin({left + 74, y});
        options->setFrameOrigin({left, y - 30});
        if (c->drawers) c->drawers->windowDidResize();
    };

    c->setWindow(std::move(window));
    waterfallui::keepOpen(std::move(controller));
    c->drawers->awakeFromNib();
    c->awakeFromNib();
    c->layoutViews();
}

}  // namespace

std::unique_ptr<FourDrawerController> makeSoundWaterfallDrawers() {
    return std::make_unique<AM2DSpectrumSoundController>();
}

size_t openSoundWaterfallWindowCount() {
    return waterfallui::openWindows<AM2DSpectrumSoundAppController>().size();
}

AM2DSpectrumSoundAppController* openSoundWaterfallWindow(size_t index) {
    auto& windows = waterfallui::openWindows<AM2DSpectrumSoundAppController>();
    return index < windows.size() ? windows[index].get() : nullptr;
}

void registerSoundWaterfall() {
    platform::InterfaceRegistry::shared().add("AM2DSpectrumSound", buildSoundWaterfallWindow);
    registerSoundWaterfallGroups();
    auto& documents = documentHooks();
    documents.setWframe = [previous = documents.setWframe](WindowKind kind, const WindowFrame& frame) {
        if (kind == WindowKind::SoundWaterfall)
            AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setWframe(frame);
        else if (previous)
            previous(kind, frame);
    };
}
