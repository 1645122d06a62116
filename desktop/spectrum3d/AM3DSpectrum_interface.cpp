// The interfaces "AM3DSpectrum" (the "WaterfallBS Window": its two views and controls) and
// "AM3DSpectrumSound" (the same window over the sound brain states), the settings group
// "Xelo4DisplayBS", and the document, launch and start-up hooks of the 3D waterfall;
// registerWaterfall3D() plugs them in. Main thread only.
#include <array>
#include <memory>
#include <utility>

#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/document/hooks.h"
#include "desktop/document/settings_groups.h"
#include "desktop/settings/color_channels.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "desktop/spectrum2d/element_table_group.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;
using waterfallui::caption;
using waterfallui::pushButton;
using C = AM3DSpectrumAppController;

// ---- settings group ---------------------------------------------------------------------------

namespace {

constexpr auto kDisplayBSRows = waterfallui::elementTableRows<displayModeX>();
static_assert(kDisplayBSRows.size() == 13);

const settings::Group kDisplayBSGroup{"Xelo4DisplayBS",
                                      "putXelo4DisplayBS",
                                      settings::Shape::Setups,
                                      kDisplayElements3D,
                                      false,
                                      kDisplayBSRows,
                                      "totalNumberOfInfoX putXelo4DisplayBS=%d",
                                      "totalNumberOfInfoX putXelo4DisplayBS =%d"};

}  // namespace

std::optional<std::string> getXelo4DisplayBS(int row, int setup) {
    return settings::encodeElement(kDisplayBSGroup, row, setup);
}

void putXelo4DisplayBS(const platform::PlistValue& document) {
    settings::decodeGroup(kDisplayBSGroup, document, 0);
}

// ---- the window -------------------------------------------------------------------------------

namespace {

constexpr double kWidth = 1000, kHeight = 700;
constexpr double kSide = 660;    // left edge of the control columns
constexpr double kColumn = 330;  // their width
constexpr double kHalf = 165;    // one of the two sub-columns

platform::Matrix* radios(platform::View& v, platform::Rect frame, int rows, int columns,
                         const char* identifier, std::initializer_list<const char*> titles, int selected,
                         void (C::*action)(platform::Control*), C* c) {
    auto* m = v.add<platform::Matrix>(frame, rows, columns);
    m->setIdentifier(identifier);
    int tag = 0;
    for (const char* title : titles) {
        platform::Button* cell = m->cellAtRow(tag / columns, tag % columns);
        cell->setTitle(title);
        cell->setTag(tag);
        ++tag;
    }
    // Cells past the titles are not modes.
    for (int spare = tag; spare < rows * columns; ++spare) {
        platform::Button* cell = m->cellAtRow(spare / columns, spare % columns);
        cell->setTag(-1);
        cell->setEnabled(false);
        cell->setHidden(true);
    }
    m->selectCellWithTag(selected);
    m->setAction(c, action);
    return m;
}

platform::CheckBox* check(platform::View& v, platform::Rect frame, const char* title, const char* identifier,
                          void (C::*action)(platform::Control*), C* c, int state = 0) {
    auto* b = v.add<platform::CheckBox>(frame, title);
    b->setIdentifier(identifier);
    b->setIntValue(state);
    b->setAction(c, action);
    return b;
}

platform::Slider* slider(platform::View& v, platform::Rect frame, const char* identifier, double low,
                         double high, double value, void (C::*action)(platform::Control*), C* c) {
    auto* s = v.add<platform::Slider>(frame, low, high, value);
    s->setIdentifier(identifier);
    s->setAction(c, action);
    return s;
}

template <class Controller>
void buildWaterfallBSWindow() {
    auto controller = std::make_unique<Controller>();
    C* c = controller.get();
    const WaterfallBSKind& kind = c->kind();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, kWidth, kHeight),
                                                     platform::NSStandardWindowMask, kind.title);
    // Its control column runs the whole height: a shorter window would hide the top controls.
    window->setContentMinSize({kWidth, kHeight});
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;

    // The full view lies behind everything; the normal view leaves room for the controls.
    c->_gl3View = v.add<AM3DSpectrumGLView>(NSMakeRect(0, 0, kWidth, top));
    c->_glView = v.add<AM3DSpectrumGLView>(NSMakeRect(10, 160, kSide - 20, top - 170));
    c->_gl3View->setIdentifier("fullView");
    c->_glView->setIdentifier("normalView");
    for (AM3DSpectrumGLView* view : {c->_glView, c->_gl3View}) {
        view->_glView = c->_glView;
        view->_gl3View = c->_gl3View;
        view->controls = c;
        view->Viwe_Angle1_value = view->Viwe_Angle2_value = 35;  // awakeFromNib
    }

    // ---- the control columns ----
    double y = top - 32;
    auto popupAt = [&](const char* identifier, void (C::*action)(platform::Control*)) {
        auto* p = v.add<platform::PopUpButton>(NSMakeRect(kSide, y, kColumn, 24));
        p->setIdentifier(identifier);
        p->setAction(c, action);
        y -= 28;
        return p;
    };
    c->popup = popupAt("source", &C::select);
    c->popup2 = popupAt("speed", &C::select2);
    c->popup3 = popupAt("view", &C::select3);

    static constexpr const char* kCameras[] = {"Top", "Front", "Right", "Left", "Back"};
    for (int i = 0; i < 5; ++i)
        pushButton(v, NSMakeRect(kSide + 66 * i, y, 64, 24), kCameras[i], i, c, &C::button);
    y -= 30;
    c->DrawModeXMatrix =
        radios(v, NSMakeRect(kSide, y - 22, kColumn, 44), 2, 3, "drawMode",
               {"Wire frame", "Hidden line", "Flat", "Smooth", "Textured"}, 3, &C::DrawModeX, c);
    y -= 50;
    c->TextureModeXMatrix =
        radios(v, NSMakeRect(kSide, y - 22, kColumn, 44), 2, 2, "textureMode",
               {"By value", "By frequency", "Picture", "Moving picture"}, 0, &C::TextureModeX, c);
    y -= 50;
    // Box editing edits the EEG brain-state table.
    c->MoveModeXMatrix = kind.eegStates ? radios(v, NSMakeRect(kSide, y, kColumn, 22), 1, 3, "moveMode",
                                                 {"Turn", "Move", "Edit box"}, 0, &C::MoveModeX, c)
                                        : radios(v, NSMakeRect(kSide, y, kColumn * 2 / 3, 22), 1, 2, "moveMode",
                                                 {"Turn", "Move"}, 0, &C::MoveModeX, c);
    y -= 28;

    // Element boxes on the left, brain-state show buttons on the right.
    const double columnsTop = y;
    for (int k = 0; k < kDisplayElements3D; ++k) {
        c->elementBoxes[k] = check(v, NSMakeRect(kSide, y, kHalf, 20), kWaterfallBSElements[k].title,
                                   kWaterfallBSElements[k].setter, &C::elementAction, c);
        y -= 21;
    }
    static constexpr const char* kShowTitles[10] = {
        "All brain states", "BS1", "BS2", "BS3", "BS4", "BS5", "BS6", "BS7", "BS8", "Brain-state info"};
    static constexpr const char* kShowIds[10] = {"setshowBSall", "setshowBS1",   "setshowBS2", "setshowBS3",
                                                 "setshowBS4",   "setshowBS5",   "setshowBS6", "setshowBS7",
                                                 "setshowBS8",   "setshowBSinfo"};
    double y2 = columnsTop;
    for (int i = 0; i < 10; ++i) {
        c->showButtons[i] = check(v, NSMakeRect(kSide + kHalf, y2, kHalf, 20), kShowTitles[i], kShowIds[i],
                                  &C::showButton, c);
        y2 -= 21;
    }
    check(v, NSMakeRect(kSide + kHalf, y2, kHalf, 20), "Squares", "ViewShowBrainSWX", &C::ViewShowBrainSWX, c,
          1);
    y2 -= 21;
    check(v, NSMakeRect(kSide + kHalf, y2, kHalf, 20), "Surfaces", "ViewShowMainX", &C::ViewShowMainX, c, 1);
    y -= 4;
    // The 64-band switch is the EEG analysis's.
    if (kind.eegStates)
        c->setFFT512Band =
            check(v, NSMakeRect(kSide, y, kHalf, 20), "64 bands", "setFFT512Band", &C::DrawLargeGridX, c);
    check(v, NSMakeRect(kSide + kHalf, y, kHalf, 20), "Face normals", "DrawSurfaceLineX",
          &C::DrawSurfaceLineX, c);
    y -= 21;
    check(v, NSMakeRect(kSide, y, kHalf, 20), "Environment", "TextureEnvX", &C::TextureEnvX, c);
    check(v, NSMakeRect(kSide + kHalf, y, kHalf, 20), "Run texture", "RunTextureX", &C::RunTextureX, c);
    y -= 21;
    check(v, NSMakeRect(kSide, y, kHalf, 20), "Picture per surface", "imagePositionX", &C::imagePositionX, c);
    check(v, NSMakeRect(kSide + kHalf, y, kHalf, 20), "By brain state", "RunbyBrainswX", &C::RunbyBrainswX,
          c);
    y -= 30;
    waterfallui::addStartAndBackground(v, *c, kSide, y, kColumn,
                                       platform::Color{0.587626, 0.559185, 0.841837, 1});
    c->backgroundColorWell->setAction(c, &C::changeBackgroundColor);
    y -= 60;
    // Reloading textures reopens the EEG window.
    if (kind.eegStates) pushButton(v, NSMakeRect(kSide, y, 160, 24), "Load Textures...", 0, c, &C::LoadTextuerX);
    pushButton(v, NSMakeRect(kSide + kHalf, y, 80, 24), "Reset", 0, c, &C::ResetPositionX);

    // ---- under the normal view: readouts, rotation, view angles, colours ----
    waterfallui::addReadouts(v, *c, 130);
    struct SliderRow {
        const char* caption;
        platform::Slider* C::*field;
        const char* identifier;
        double low, high, value;
        void (C::*action)(platform::Control*);
    };
    const SliderRow rotation[] = {
        {"Up", &C::setRotateSpeedUpXX, "setRotateSpeedUpXX", 0, 10, 0, &C::rotationSlider},
        {"Down", &C::setRotateSpeedDownXX, "setRotateSpeedDownXX", 0, 10, 10, &C::rotationSlider},
        {"Left", &C::setRotateSpeedLeftXX, "setRotateSpeedLeftXX", 0, 10, 10, &C::rotationSlider},
        {"Right", &C::setRotateSpeedRightXX, "setRotateSpeedRightXX", 0, 10, 0, &C::rotationSlider},
    };
    const SliderRow angles[] = {
        {"Top", &C::setViewAngleXX, "setViewAngleXX", -90, 90, 35, &C::viewSlider},
        {"Middle", &C::setViewAngleXX1, "setViewAngleXX1", -90, 90, 35, &C::viewSlider},
        {"Bottom", &C::setViewAngleXX2, "setViewAngleXX2", -90, 90, 35, &C::viewSlider},
        {"Spread", &C::setViewModeXX, "setViewModeXX", -40, 40, 16, &C::viewSlider},
        {"High", &C::setViewAngleHXX, "setViewAngleHXX", -80, 40, 0, &C::viewSlider},
        {"Low", &C::setViewAngleLXX, "setViewAngleLXX", -80, 40, 0, &C::viewSlider},
    };
    const SliderRow colours[] = {
        {"Value", &C::setPColorXX, "setPColorXX", 0, 2, 1, &C::colourSlider},
        {"Band", &C::setFColorXX, "setFColorXX", 0, 2, 1, &C::colourSlider},
        {"Picture", &C::setColorMapXX, "setColorMapXX", 1, 12, 1, &C::colourSlider},
        {"Moving", &C::setDynamicTextureXX, "setDynamicTextureXX", 1, 12, 1, &C::colourSlider},
    };
    // A row of captioned sliders; the captions go to `captions` where given.
    auto sliderRow = [&](const SliderRow* rows, int n, double x, double rowY, double width,
                         platform::TextField** captions = nullptr) {
        for (int i = 0; i < n; ++i) {
            const SliderRow& r = rows[i];
            platform::TextField* label = caption(v, NSMakeRect(x, rowY, 50, 18), r.caption);
            if (captions) captions[i] = label;
            c->*r.field = slider(v, NSMakeRect(x + 50, rowY, width - 56, 18), r.identifier, r.low, r.high,
                                 r.value, r.action, c);
            x += width;
        }
    };
    c->AutoRotateField = caption(v, NSMakeRect(10, 100, 120, 18), "Auto rotation");
    c->BSsizeField = caption(v, NSMakeRect(10, 100, 120, 18), "Box size");
    c->BSHVField = caption(v, NSMakeRect(130, 100, 90, 18), "High level");
    c->BSLVField = caption(v, NSMakeRect(220, 100, 90, 18), "Low level");
    c->BSLFField = caption(v, NSMakeRect(310, 100, 90, 18), "Low Hz");
    c->BSHFField = caption(v, NSMakeRect(400, 100, 90, 18), "High Hz");
    for (platform::TextField* f : {c->BSsizeField, c->BSHVField, c->BSLVField, c->BSLFField, c->BSHFField})
        f->setHidden(true);
    static constexpr const char* kAuto[] = {"\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x90", "\xE2\x86\x92"};
    for (int i = 0; i < 4; ++i)
        pushButton(v, NSMakeRect(490 + 32 * i, 98, 30, 22), kAuto[i], i, c, &C::AutoX);
    pushButton(v, NSMakeRect(490 + 128, 98, 30, 22), "\xE2\x96\xA0", 0, c, &C::AutoStopX);
    sliderRow(rotation, 4, 10, 74, 160);
    platform::TextField* angleCaptions[6] = {};
    sliderRow(angles, 6, 10, 50, 107, angleCaptions);
    c->TopField = angleCaptions[0];
    c->MiddleField = angleCaptions[1];
    c->BottomField = angleCaptions[2];
    sliderRow(colours, 4, 10, 26, 140);
    c->displayHereTextureNumber =
        waterfallui::readout(v, NSMakeRect(570, 26, 60, 20), "displayHereTextureNumber");

    c->setWindow(std::move(window));
    waterfallui::keepOpen(std::move(controller));
    c->window()->center();
    c->awakeFromNib();
}

}  // namespace

namespace {
template <class Controller>
AM3DSpectrumAppController* openAt(size_t index) {
    auto& windows = waterfallui::openWindows<Controller>();
    return index < windows.size() ? windows[index].get() : nullptr;
}
}  // namespace

size_t openWaterfallBSWindowCount() { return waterfallui::openWindows<C>().size(); }
AM3DSpectrumAppController* openWaterfallBSWindow(size_t index) { return openAt<C>(index); }
size_t openSoundWaterfallBSWindowCount() {
    return waterfallui::openWindows<AM3DSpectrumSoundAppController>().size();
}
AM3DSpectrumAppController* openSoundWaterfallBSWindow(size_t index) {
    return openAt<AM3DSpectrumSoundAppController>(index);
}

// ---- registration -----------------------------------------------------------------------------

void registerWaterfall3D() {
    platform::InterfaceRegistry::shared().add("AM3DSpectrum", buildWaterfallBSWindow<C>);
    platform::InterfaceRegistry::shared().add("AM3DSpectrumSound",
                                              buildWaterfallBSWindow<AM3DSpectrumSoundAppController>);
    SettingsGroupCodec codec;
    codec.encode = [] { return settings::encodeGroup(kDisplayBSGroup); };
    codec.decode = [](const platform::PlistValue& document) { putXelo4DisplayBS(document); };
    registerSettingsGroup(kDisplayBSGroup.key, std::move(codec));
    // The views reach the window controller through the shared one.
    setWaterfallBSControls(&AM3DSpectrumAppController::sharedAM3DSpectrumAppController());
    // The display-colour group's 3D rows read and write the shared view's background.
    FourCallColor channel;
    channel.get = [](int i) { return AM3DSpectrumGLView::sharedAM3DSpectrumGLView().getBackgroundColor(i); };
    channel.set = [](int i, float v) {
        AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setBackgroundColorA(i, v);
    };
    channel.restart = [] { WinBSColor = 0; };
    setFourCallColor(ColorView::Spectrum3D, std::move(channel));

    auto& documents = documentHooks();
    documents.setWframe = [previous = documents.setWframe](WindowKind kind, const WindowFrame& frame) {
        if (kind == WindowKind::Spectrum3D)
            AM3DSpectrumAppController::sharedAM3DSpectrumAppController().setWframe(frame);
        else if (previous)
            previous(kind, frame);
    };
    documents.getViewMode = [previous = documents.getViewMode](WindowKind kind) {
        if (kind == WindowKind::Spectrum3D) return viewA3DXX;
        return previous ? previous(kind) : 0;
    };
    documents.setViewMode = [previous = documents.setViewMode](WindowKind kind, int mode) {
        if (kind == WindowKind::Spectrum3D)
            AM3DSpectrumAppController::sharedAM3DSpectrumAppController().setViewMode(mode);
        else if (previous)
            previous(kind, mode);
    };
}
