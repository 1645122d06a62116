// The interface "AM2DSpectrum" (the "Waterfall Window": its two surfaces and controls),
// the settings group "Xelo4DisplayWaterfall", the 2D rows of the display-colour group, and
// the document and launch hooks of the 2D waterfall; registerWaterfall2D() plugs them in.
// Main thread only.
#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/document/hooks.h"
#include "desktop/document/settings_groups.h"
#include "desktop/settings/color_channels.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "desktop/spectrum2d/element_table_group.h"
#include "platform/appkit/interface.h"

using platform::Button;
using platform::ButtonType;
using platform::NSMakeRect;
using platform::TextField;

// ---- settings group -------------------------------------------------------------------------

namespace {

constexpr auto kWaterfallRows = waterfallui::elementTableRows<displayMode2DX>();
static_assert(kWaterfallRows.size() == 13);

const settings::Group kWaterfallGroup{"Xelo4DisplayWaterfall",
                                      "putXelo4DisplayWaterfall",
                                      settings::Shape::Setups,
                                      kDisplayElements2D,
                                      false,
                                      kWaterfallRows,
                                      "totalNumberOfInfoX putXelo4DisplayWaterfall=%d",
                                      "totalNumberOfInfoX putXelo4DisplayWaterfall =%d"};

}  // namespace

std::optional<std::string> getXelo4DisplayWaterfall(int row, int setup) {
    return settings::encodeElement(kWaterfallGroup, row, setup);
}

void putXelo4DisplayWaterfall(const platform::PlistValue& document) {
    settings::decodeGroup(kWaterfallGroup, document, 0);
}

// ---- the window -----------------------------------------------------------------------------

namespace {

constexpr double kWidth = 1000, kHeight = 660;
constexpr double kSide = 745;    // left edge of the control column
constexpr double kColumn = 240;  // its width

using waterfallui::caption;
using waterfallui::pushButton;
using waterfallui::readout;

void buildWaterfallWindow() {
    auto controller = std::make_unique<AM2DSpectrumAppController>();
    AM2DSpectrumAppController* c = controller.get();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, kWidth, kHeight),
                                                     platform::NSStandardWindowMask, "Waterfall Window");
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;

    // The full view lies behind everything; the normal view leaves room for the controls.
    c->_gl2View = v.add<AM2DSpectrumGLView>(NSMakeRect(0, 0, kWidth, top));
    c->_glView = v.add<AM2DSpectrumGLView>(NSMakeRect(10, 130, 725, top - 140));
    c->_gl2View->setIdentifier("fullView");
    c->_glView->setIdentifier("normalView");
    for (AM2DSpectrumGLView* view : {c->_glView, c->_gl2View}) {
        view->_glView = c->_glView;
        view->_gl2View = c->_gl2View;
    }

    double y = top - 36;
    auto popupAt = [&](const char* identifier,
                       void (AM2DSpectrumAppController::*action)(platform::Control*)) {
        auto* p = v.add<platform::PopUpButton>(NSMakeRect(kSide, y, kColumn, 24));
        p->setIdentifier(identifier);
        p->setAction(c, action);
        y -= 30;
        return p;
    };
    c->popup = popupAt("source", &AM2DSpectrumAppController::select);
    c->popup2 = popupAt("speed", &AM2DSpectrumAppController::select2);
    c->popup3 = popupAt("view", &AM2DSpectrumAppController::select3);

    static constexpr const char* kCameras[] = {"Top", "Front", "Right", "Left"};
    for (int i = 0; i < 4; ++i)
        pushButton(v, NSMakeRect(kSide + 60 * i, y, 57, 24), kCameras[i], i, c,
                   &AM2DSpectrumAppController::button);
    y -= 30;

    auto* drawModes = v.add<platform::Matrix>(NSMakeRect(kSide, y - 22, kColumn, 44), 2, 2);
    drawModes->setIdentifier("drawMode");
    static constexpr const char* kDrawModes[] = {"Wire frame", "Hidden line", "Flat", "Smooth"};
    for (int i = 0; i < 4; ++i) {
        Button* cell = drawModes->cellAtRow(i / 2, i % 2);
        cell->setTitle(kDrawModes[i]);
        cell->setTag(i);
    }
    drawModes->selectCellWithTag(3);
    drawModes->setAction(c, &AM2DSpectrumAppController::DrawModeX);
    y -= 52;
    auto* textures = v.add<platform::Matrix>(NSMakeRect(kSide, y, kColumn, 22), 1, 2);
    textures->setIdentifier("textureMode");
    textures->cellAtRow(0, 0)->setTitle("By value");
    textures->cellAtRow(0, 1)->setTitle("By frequency");
    textures->cellAtRow(0, 0)->setTag(0);
    textures->cellAtRow(0, 1)->setTag(1);
    textures->selectCellWithTag(0);
    textures->setAction(c, &AM2DSpectrumAppController::TextureModeX);
    y -= 28;

    for (int i = 0; i < kWaterfallElements; ++i) {
        const WaterfallElement& e = kWaterfallElementTable[i];
        auto* box = v.add<platform::CheckBox>(NSMakeRect(kSide, y, kColumn, 20), e.title);
        box->setIdentifier(e.setter);
        box->setAction(c, &AM2DSpectrumAppController::elementAction);
        c->elementBoxes[i] = box;
        y -= 22;
    }
    c->setFFT512Band = v.add<platform::CheckBox>(NSMakeRect(kSide, y, kColumn, 20), "64 bands");
    c->setFFT512Band->setIdentifier("setFFT512Band");
    c->setFFT512Band->setAction(c, &AM2DSpectrumAppController::DrawLargeGridX);
    y -= 30;

    waterfallui::addStartAndBackground(v, *c, kSide, y, kColumn,
                                       platform::Color{0.543744, 0.652981, 0.897959, 1});
    c->backgroundColorWell->setAction(c, &AM2DSpectrumAppController::changeBackgroundColor);
    // Readouts under the normal view.
    waterfallui::addReadouts(v, *c, 98);
    // The peak readouts of the left and right channel.
    struct Side {
        double y;
        TextField *AM2DSpectrumAppController::*text, *AM2DSpectrumAppController::*value,
            *AM2DSpectrumAppController::*unit, *AM2DSpectrumAppController::*hzValue,
            *AM2DSpectrumAppController::*hz;
        const char *label, *valueId, *hzId;
    };
    const Side sides[] = {
        {64, &AM2DSpectrumAppController::peakLText, &AM2DSpectrumAppController::displayHerepeakLV,
         &AM2DSpectrumAppController::microVLText, &AM2DSpectrumAppController::displayHerepeakLF,
         &AM2DSpectrumAppController::HzLText, "Peak L", "peakLVField", "peakLFField"},
        {34, &AM2DSpectrumAppController::peakRText, &AM2DSpectrumAppController::displayHerepeakRV,
         &AM2DSpectrumAppController::microVRText, &AM2DSpectrumAppController::displayHerepeakRF,
         &AM2DSpectrumAppController::HzRText, "Peak R", "peakRVField", "peakRFField"},
    };
    for (const Side& s : sides) {
        c->*s.text = caption(v, NSMakeRect(10, s.y, 60, 20), s.label);
        c->*s.value = readout(v, NSMakeRect(70, s.y, 90, 22), s.valueId);
        c->*s.unit = caption(v, NSMakeRect(164, s.y, 50, 20), "\xC2\xB5V");
        c->*s.hzValue = readout(v, NSMakeRect(214, s.y, 90, 22), s.hzId);
        c->*s.hz = caption(v, NSMakeRect(308, s.y, 40, 20), "Hz");
    }
    c->peakLVField = c->displayHerepeakLV;
    c->peakLFField = c->displayHerepeakLF;
    c->peakRVField = c->displayHerepeakRV;
    c->peakRFField = c->displayHerepeakRF;

    c->setWindow(std::move(window));
    waterfallui::keepOpen(std::move(controller));
    c->window()->center();
    c->awakeFromNib();
}

}  // namespace

size_t openWaterfallWindowCount() { return waterfallui::openWindows<AM2DSpectrumAppController>().size(); }

AM2DSpectrumAppController* openWaterfallWindow(size_t index) {
    auto& windows = waterfallui::openWindows<AM2DSpectrumAppController>();
    return index < windows.size() ? windows[index].get() : nullptr;
}

// ---- registration ---------------------------------------------------------------------------

void registerWaterfall2D() {
    platform::InterfaceRegistry::shared().add("AM2DSpectrum", buildWaterfallWindow);
    SettingsGroupCodec codec;
    codec.encode = [] { return settings::encodeGroup(kWaterfallGroup); };
    codec.decode = [](const platform::PlistValue& document) { putXelo4DisplayWaterfall(document); };
    registerSettingsGroup(kWaterfallGroup.key, std::move(codec));
    // The display-colour group's 2D rows read and write the shared view's background.
    FourCallColor channel;
    channel.get = [](int i) { return AM2DSpectrumGLView::sharedAM2DSpectrumGLView().getBackgroundColor(i); };
    channel.set = [](int i, float v) {
        AM2DSpectrumGLView::sharedAM2DSpectrumGLView().setBackgroundColorA(i, v);
    };
    channel.restart = [] { WinColor = 0; };
    setFourCallColor(ColorView::Spectrum2D, std::move(channel));

    // Documents: the window's frame, its view mode, and the clear of its history.
    auto& documents = documentHooks();
    documents.setWframe = [previous = documents.setWframe](WindowKind kind, const WindowFrame& frame) {
        if (kind == WindowKind::Spectrum2D)
            AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setWframe(frame);
        else if (previous)
            previous(kind, frame);
    };
    documents.getViewMode = [previous = documents.getViewMode](WindowKind kind) {
        if (kind == WindowKind::Spectrum2D) return viewA2DX;
        return previous ? previous(kind) : 0;
    };
    documents.setViewMode = [previous = documents.setViewMode](WindowKind kind, int mode) {
        if (kind == WindowKind::Spectrum2D)
            AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setViewMode(mode);
        else if (previous)
            previous(kind, mode);
    };
    documents.initPositionZ = [] { AM2DSpectrum::sharedAM2DSpectrum().initPositionZ(); };
}
