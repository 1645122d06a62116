// The interfaces of the threshold-training family: the set-up window "AMEEGSpectrumSetting"
// and the training windows "AMEEGSpectrum" (both hemispheres) and "AMEEGSpectrum1" (one),
// built from their rows of kTrainingWindows; registerNeurofeedbackTraining() plugs them in.
// Main thread only.
//
// Sections: [building blocks] [display controls] [set-up controls] [training controls]
//           [windows] [registration]
#include <memory>
#include <string>
#include <vector>

#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"
#include "desktop/neurofeedback/AMEEGSpectrumGLView.h"
#include "desktop/settings/hooks.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;
using platform::TextField;
using platform::View;
using C = AMEEGSpectrumAppController;
using Action = void (C::*)(platform::Control*);

namespace {

// ---- [building blocks] ----------------------------------------------------------------------

std::vector<std::unique_ptr<C>>& openControllers() {
    static std::vector<std::unique_ptr<C>> open;
    return open;
}

TextField* caption(View& v, double x, double y, double w, const char* text) {
    auto* t = v.add<TextField>(NSMakeRect(x, y, w, 20), text, false);
    t->setBordered(false);
    t->setDrawsBackground(false);
    return t;
}

// The shown value x: its display outlet, read-only unless it takes typing (action).
TextField* shownField(View& v, C& c, Shown x, platform::Rect frame, Action action = nullptr) {
    const ShownValue& row = kShownValues[static_cast<size_t>(x)];
    auto* t = v.add<TextField>(frame, "", action != nullptr);
    t->setIdentifier(row.display);
    if (action) t->setAction(&c, action);
    c.displayHere[static_cast<size_t>(x)] = t;
    return t;
}

platform::Button* pushButton(View& v, C& c, platform::Rect frame, const char* title, int tag, Action action) {
    auto* b = v.add<platform::Button>(frame, title);
    b->setIdentifier(title);
    b->setTag(tag);
    b->setAction(&c, action);
    return b;
}

platform::Matrix* radioMatrix(View& v, C& c, platform::Rect frame, const char* identifier, int rows,
                              int columns, const std::vector<const char*>& titles, int selected,
                              Action action) {
    auto* m = v.add<platform::Matrix>(frame, rows, columns);
    m->setIdentifier(identifier);
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        platform::Button* cell = m->cellAtRow(i / columns, i % columns);
        cell->setTitle(titles[static_cast<size_t>(i)]);
        cell->setTag(i);
    }
    m->selectCellWithTag(selected);
    m->setAction(&c, action);
    return m;
}

platform::CheckBox* checkBox(View& v, C& c, platform::Rect frame, const char* title, Action action) {
    auto* b = v.add<platform::CheckBox>(frame, title);
    b->setIdentifier(title);
    b->setAction(&c, action);
    return b;
}

// ---- [display controls] ---------------------------------------------------------------------

// The view's controls: source and play popups, camera presets, draw and colour modes,
// palette animation, the 64-band switch and the background colour, in a row 420 wide or,
// narrow, a column 230 wide (the drawer). From y down; the lowest y used is returned.
double addDisplayControls(View& v, C& c, double x, double y, bool narrow = false) {
    c.popup = v.add<platform::PopUpButton>(NSMakeRect(x, y, narrow ? 230 : 200, 24));
    c.popup->setIdentifier("popup");
    c.popup->setAction(&c, &C::select);
    if (narrow) y -= 30;
    c.popup2 = v.add<platform::PopUpButton>(NSMakeRect(narrow ? x : x + 210, y, 130, 24));
    c.popup2->setIdentifier("popup2");
    c.popup2->setAction(&c, &C::select2);
    y -= 32;
    static constexpr const char* kCameras[] = {"Top", "Front", "Right", "Left"};
    const double step = narrow ? 58 : 86;
    for (int i = 0; i < 4; ++i)
        pushButton(v, c, NSMakeRect(x + step * i, y, step - 4, 24), kCameras[i], i, &C::button);
    y -= 30;
    const std::vector<const char*> drawModes = {"Wire frame", "Hidden line", "Flat", "Smooth"};
    if (narrow) {
        radioMatrix(v, c, NSMakeRect(x, y - 22, 230, 44), "drawMode", 2, 2, drawModes, 3, &C::DrawModeX);
        y -= 48;
    } else {
        radioMatrix(v, c, NSMakeRect(x, y, 420, 22), "drawMode", 1, 4, drawModes, 3, &C::DrawModeX);
        y -= 26;
    }
    radioMatrix(v, c, NSMakeRect(x, y, 230, 22), "textureMode", 1, 2, {"Palette", "Brightness"}, 1,
                &C::TextureModeX);
    if (narrow) y -= 28;
    pushButton(v, c, NSMakeRect(narrow ? x : x + 250, y, 110, 24), "Reset camera", 0, &C::ResetPositionX);
    y -= 28;
    checkBox(v, c, NSMakeRect(x, y, 160, 20), "Palette animation", &C::RunTextureX);
    if (narrow) y -= 24;
    checkBox(v, c, NSMakeRect(narrow ? x : x + 170, y, 100, 20), "64 bands", &C::DrawLargeGridX);
    y -= 30;
    caption(v, x, y, 90, "Background");
    c.backgroundColorWell =
        v.add<platform::ColorWell>(NSMakeRect(x + 95, y - 2, 60, 24), platform::Color::black());
    c.backgroundColorWell->setIdentifier("backgroundColorWell");
    c.backgroundColorWell->setAction(&c, &C::changeBackgroundColor);
    return y;
}

// The four thresholds: label, slider and field each, in two columns of two rows or in one
// column of four.
void addThresholds(View& v, C& c, double x, double y, double columnWidth, int columns) {
    struct Row {
        const char* label;
        Shown field;
        platform::Slider* C::*slider;
        Action slide, type;
    };
    static const Row kRows[] = {
        {"Left reward", Shown::leftMax, &C::leftMaxSlider, &C::setleftMax, &C::sendTextleftMax},
        {"Left low", Shown::leftMin, &C::leftMinSlider, &C::setleftMin, &C::sendTextleftMin},
        {"Right reward", Shown::rightMax, &C::rightMaxSlider, &C::setrightMax, &C::sendTextrightMax},
        {"Right low", Shown::rightMin, &C::rightMinSlider, &C::setrightMin, &C::sendTextrightMin},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = kRows[i];
        const int row = columns == 2 ? i % 2 : i;
        const double cx = x + (columns == 2 ? i / 2 : 0) * columnWidth, cy = y - row * 28;
        caption(v, cx, cy, 90, r.label);
        auto* s = v.add<platform::Slider>(NSMakeRect(cx + 92, cy, columnWidth - 170, 20), 0, 50, 0);
        s->setIdentifier(kShownValues[static_cast<size_t>(r.field)].field);
        s->setAction(&c, r.slide);
        c.*r.slider = s;
        shownField(v, c, r.field, NSMakeRect(cx + columnWidth - 74, cy, 64, 22), r.type);
    }
}

// ---- [set-up controls] ----------------------------------------------------------------------

void addSetupControls(View& v, C& c, double x, double top) {
    double y = top - 24;
    caption(v, x, y, 80, "Protocol");
    std::vector<const char*> protocols = {"Beta",     "SMR",      "Alpha-Theta", "Full spectrum",
                                          "Costum 1", "Costum 2", "Costum 3"};
    c.selectXProtocol = radioMatrix(v, c, NSMakeRect(x, y - 7 * 22, 150, 7 * 22), "selectXProtocol", 7, 1,
                                    protocols, 0, &C::selectProtocol);
    // The custom bands beside their rows.
    static const struct {
        Shown low, high;
        Action lowAction, highAction;
    } kCustom[] = {{Shown::Costum1LowF, Shown::Costum1HighF, &C::sendCostum1LowF, &C::sendCostum1HighF},
                   {Shown::Costum2LowF, Shown::Costum2HighF, &C::sendCostum2LowF, &C::sendCostum2HighF},
                   {Shown::Costum3LowF, Shown::Costum3HighF, &C::sendCostum3LowF, &C::sendCostum3HighF}};
    for (int i = 0; i < 3; ++i) {
        const double ry = y - (5 + i) * 22;
        shownField(v, c, kCustom[i].low, NSMakeRect(x + 160, ry, 50, 20), kCustom[i].lowAction);
        caption(v, x + 212, ry, 14, "-");
        shownField(v, c, kCustom[i].high, NSMakeRect(x + 228, ry, 50, 20), kCustom[i].highAction);
        caption(v, x + 282, ry, 30, "Hz");
    }
    caption(v, x + 160, y - 22, 80, "Band");
    shownField(v, c, Shown::protocolName, NSMakeRect(x + 160, y - 44, 150, 20));
    shownField(v, c, Shown::lowFqNumber, NSMakeRect(x + 160, y - 66, 50, 20));
    caption(v, x + 212, y - 66, 14, "-");
    shownField(v, c, Shown::highFqNumber, NSMakeRect(x + 228, y - 66, 50, 20));
    caption(v, x + 282, y - 66, 30, "Hz");
    shownField(v, c, Shown::lowFqNumberR, NSMakeRect(x + 320, y - 66, 40, 20));
    shownField(v, c, Shown::highFqNumberR, NSMakeRect(x + 364, y - 66, 40, 20));

    y -= 7 * 22 + 40;
    caption(v, x, y, 100, "Hemispheres");
    c.selectXHemisphericMode =
        radioMatrix(v, c, NSMakeRect(x, y - 3 * 22, 150, 3 * 22), "selectXHemisphericMode", 3, 1,
                    {"Both", "Left", "Right"}, 0, &C::selectHemisphericMode);
    shownField(v, c, Shown::hemispheres, NSMakeRect(x + 160, y - 22, 170, 20));

    y -= 3 * 22 + 40;
    caption(v, x, y, 90, "Client");
    shownField(v, c, Shown::clientName, NSMakeRect(x + 92, y, 230, 22), &C::sendclientName);
    y -= 30;
    caption(v, x, y, 90, "Session");
    shownField(v, c, Shown::sessionlength, NSMakeRect(x + 92, y, 60, 22), &C::sendsessionlength);
    caption(v, x + 158, y, 70, "minutes");
}

// The feedback: per outcome its sound switch, sound name, play and load buttons and speech
// box; the sound-set buttons; the flash and coherence switches; the colour switches and
// sliders. From y down.
void addFeedbackControls(View& v, C& c, double x, double y) {
    struct Row {
        const char* title;
        Shown name;
        platform::Button* C::*soundBox;
        platform::Button* C::*speechBox;
        Action sound, play, load, speech;
    };
    static const Row kRows[] = {
        {"Exceeds", Shown::ExceedsSound, &C::onXExceedsSound, &C::ExceedsTextSpeech, &C::onExceedsSound,
         &C::playExceedsSound, &C::loadExceedsSound, &C::onExceedsTextSpeech},
        {"In range", Shown::InRangeSound, &C::onXInRangeSound, &C::InRangeTextSpeech, &C::onInRangeSound,
         &C::playInRangeSound, &C::loadInRangeSound, &C::onInRangeTextSpeech},
        {"Fails to exceed", Shown::FailsToExceedSound, &C::onXFailstoexceedSound, &C::FailsToExceedTextSpeech,
         &C::onFailstoexceedSound, &C::playFailsToExceedSound, &C::loadFailsToExceedSound,
         &C::onFailsToExceedTextSpeech},
    };
    for (const Row& r : kRows) {
        c.*r.soundBox = checkBox(v, c, NSMakeRect(x, y, 140, 20), r.title, r.sound);
        shownField(v, c, r.name, NSMakeRect(x + 142, y, 90, 20));
        auto* play = v.add<platform::Button>(NSMakeRect(x + 236, y, 46, 22), "Play");
        play->setIdentifier(std::string("Play ") + r.title);
        play->setAction(&c, r.play);
        auto* load = v.add<platform::Button>(NSMakeRect(x + 286, y, 56, 22), "Load...");
        load->setIdentifier(std::string("Load ") + r.title);
        load->setAction(&c, r.load);
        c.*r.speechBox = v.add<platform::CheckBox>(NSMakeRect(x + 348, y, 70, 20), "Speak");
        (c.*r.speechBox)->setIdentifier(std::string("Speak ") + r.title);
        (c.*r.speechBox)->setAction(&c, r.speech);
        y -= 26;
    }
    c.DefaultSoundButton = pushButton(v, c, NSMakeRect(x, y, 160, 24), "Default Sound", 0, &C::resetSound);
    c.NewSoundButton = pushButton(v, c, NSMakeRect(x + 170, y, 160, 24), "New Sound", 0, &C::reloadSound);
    y -= 30;
    c.offXExceedsFlash = checkBox(v, c, NSMakeRect(x, y, 160, 20), "No reward flash", &C::offExceedsFlash);
    c.offXFailstoexceedFlash =
        checkBox(v, c, NSMakeRect(x + 170, y, 150, 20), "No low flash", &C::offFailstoexceedFlash);
    c.offXCoherencedisplay =
        checkBox(v, c, NSMakeRect(x + 320, y, 110, 20), "Coherence", &C::offCoherencedisplay);
    y -= 28;
    struct ColourRow {
        const char* box;
        platform::Button* C::*outlet;
        Action toggle;
        const char* slider;
        Action slide;
        double value;
    };
    static const ColourRow kColours[] = {
        {"Mark colours", &C::onXThresholdColor, &C::onThresholdColor, "reward colour",
         &C::setColorrewardthreshold, 100},
        {nullptr, nullptr, nullptr, "low colour", &C::setColorlowthreshold, 20},
        {"Bar colour", &C::onXBarColor, &C::onBarColor, "bar colour", &C::setColorBar, 50},
    };
    for (const ColourRow& r : kColours) {
        if (r.box) c.*r.outlet = checkBox(v, c, NSMakeRect(x, y, 130, 20), r.box, r.toggle);
        auto* s = v.add<platform::Slider>(NSMakeRect(x + 140, y, 270, 20), 0, 255, r.value);
        s->setIdentifier(r.slider);
        s->setAction(&c, r.slide);
        y -= 26;
    }
}

// The palettes of the two colour modes, 0..5, from y down.
void addPaletteSliders(View& v, C& c, double x, double y) {
    const struct {
        const char* label;
        Action slide;
    } kRows[] = {{"Palette", &C::setPColorX}, {"Brightness palette", &C::setFColorX}};
    for (const auto& r : kRows) {
        caption(v, x, y, 140, r.label);
        auto* s = v.add<platform::Slider>(NSMakeRect(x + 142, y, 200, 20), 0, 5, 1);
        s->setIdentifier(r.label);
        s->setAction(&c, r.slide);
        y -= 28;
    }
}

// ---- [training controls] --------------------------------------------------------------------

// The session's readouts in two rows from y down.
void addReadouts(View& v, C& c, double x, double y) {
    static const struct {
        const char* label;
        Shown value;
    } kRows[2][5] = {{{"Samples", Shown::ploop},
                      {"Frames/s", Shown::FPS},
                      {"Hz/bin", Shown::Fez},
                      {"Points", Shown::FFTpoint},
                      {"Rate", Shown::SampleSpeed}},
                     {{"Session", Shown::sessionXlength},
                      {"Minutes left", Shown::sessionZlength},
                      {"Seconds left", Shown::sessionSlength},
                      {"Protocol", Shown::protocolName},
                      {"Side", Shown::hemispheres}}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 5; ++k) {
            const double cx = x + k * 148, cy = y - r * 26;
            caption(v, cx, cy, 76, kRows[r][k].label);
            shownField(v, c, kRows[r][k].value, NSMakeRect(cx + 76, cy, 68, 20));
        }
}

// ---- [windows] ------------------------------------------------------------------------------

void buildTrainingWindow(const TrainingWindowProfile& profile) {
    auto owned = std::make_unique<C>();
    C& c = *owned;
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, profile.width, profile.height),
                                                     platform::NSStandardWindowMask, profile.title);
    View& v = window->contentView();
    const double top = v.frame().size.height;
    c.glView = v.add<AMEEGSpectrumGLView>(
        NSMakeRect(10, top - 10 - profile.viewHeight, profile.viewWidth, profile.viewHeight));
    c.glView->setIdentifier("glView");

    if (profile.kind == TrainingWindowKind::Setup) {
        const double below = top - 20 - profile.viewHeight - 24;
        const double y = addDisplayControls(v, c, 10, below);
        addThresholds(v, c, 10, y - 40, 430, 1);
        addPaletteSliders(v, c, 10, y - 156);
        addSetupControls(v, c, 470, top - 10);
        addFeedbackControls(v, c, 470, 285);
        pushButton(v, c, NSMakeRect(v.frame().size.width - 170, 14, 150, 28), "Start", 0, &C::EEGSpectrumX);
    } else {
        addReadouts(v, c, 10, top - 20 - profile.viewHeight - 22);
        addThresholds(v, c, 10, top - 20 - profile.viewHeight - 84, 370, 2);
        // The display controls live in the left drawer, on the right where the screen has
        // no room on the left.
        c.drawers = std::make_unique<AMEEGSpectrumController>();
        c.drawers->myParentWindow = window.get();
        c.drawers->leftDrawer = window->addDrawer({250, 300}, platform::RectEdge::MinX);
        platform::Drawer* drawer = c.drawers->leftDrawer;
        addDisplayControls(drawer->contentView(), c, 10, 300 - 34, true);
        auto* toggle = v.add<platform::Button>(NSMakeRect(10, 14, 120, 24), "Display");
        toggle->setIdentifier("Display");
        toggle->setAction(static_cast<FourDrawerController*>(c.drawers.get()),
                          &FourDrawerController::toggleLeftDrawerOnScreen);
        window->didResize = [d = c.drawers.get()](platform::Window&) { d->windowDidResize(); };
        pushButton(v, c, NSMakeRect(v.frame().size.width - 170, 12, 150, 26), "Set-up", 0,
                   &C::EEGSpectrumSettingX);
    }

    c.setWindow(std::move(window));
    openControllers().push_back(std::move(owned));
    if (c.drawers) c.drawers->awakeFromNib();
    c.awakeFromNib();
    c.window()->makeFirstResponder(c.glView);
    c.window()->willClose = [&c](platform::Window&) {
        c.windowWillClose();
        platform::releaseClosed(openControllers(), &c);
    };
}

}  // namespace

std::vector<AMEEGSpectrumAppController*> openTrainingControllers() {
    std::vector<AMEEGSpectrumAppController*> out;
    for (const auto& c : openControllers()) out.push_back(c.get());
    return out;
}

// ---- [registration] -------------------------------------------------------------------------

void registerNeurofeedbackTraining() {
    for (const TrainingWindowProfile& p : kTrainingWindows)
        platform::InterfaceRegistry::shared().add(p.interface, [&p] { buildTrainingWindow(p); });
    // A document's background colour goes to the shared view, which assembles it.
    settingsHooks().setBackgroundColorAColorV = [](int channel, float value) {
        AMEEGSpectrumGLView::sharedAMEEGSpectrumGLView().setBackgroundColorA(channel, value);
    };
}
