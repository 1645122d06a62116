// The windows "AMRawwaveSoundGraph" and "AM2DBarGraphSound": the two views above two rows of
// readouts, a row of sliders and a bottom row of popups, colour wells and switches, laid out
// for the 635-point width they open with. Each load makes a new window and controller; a
// twelfth window of a kind is refused.
#include <algorithm>
#include <memory>

#include "desktop/graphs/interface_parts.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AM2DBarGraphSoundView.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"
#include "desktop/sound-displays/install.h"
#include "platform/appkit/appkit.h"

using platform::NSMakeRect;

namespace {

constexpr double kWidth = 635, kHeight = 300 - platform::kTitleBarHeight;
constexpr double kViewBottom = 112;  // the normal view sits above the controls
constexpr double kFullBottom = 38;   // the full view leaves the bottom row free

void readout(GraphWindowController& c, platform::View& v, GraphReadout r, double x, double y, double captionWidth,
             double valueWidth, const char* caption) {
    c.captions[r] = smallLabel(v, x, y, captionWidth, caption, kReadoutNames[r].caption);
    c.values[r] = smallLabel(v, x + captionWidth, y, valueWidth, "", kReadoutNames[r].value);
}

platform::Slider* slider(platform::View& v, double x, double y, double w, double min, double max, double value,
                         const char* identifier) {
    auto* s = v.add<platform::Slider>(NSMakeRect(x, y, w, 20), min, max, value);
    s->setIdentifier(identifier);
    s->setContinuous(true);
    return s;
}

platform::ColorWell* well(platform::View& v, double x, const char* identifier, platform::Color color) {
    auto* w = v.add<platform::ColorWell>(NSMakeRect(x, 8, 34, 22), color);
    w->setIdentifier(identifier);
    return w;
}

void bind(platform::Control* control, GraphWindowController& c,
          void (GraphWindowController::*action)(platform::Control*)) {
    GraphWindowController* base = &c;
    control->setAction([base, action](platform::Control* sender) { (base->*action)(sender); });
}

template <class ViewClass>
void buildCommon(GraphWindowController& c, const char* hLabel, const char* wLabel) {
    const GraphWindowProfile& p = c.profile();
    c.window = std::make_unique<platform::Window>(NSMakeRect(400, 100, kWidth, kHeight + platform::kTitleBarHeight),
                                                  platform::NSStandardWindowMask, p.title);
    platform::View& v = c.window->contentView();

    c.popup = v.add<platform::PopUpButton>(NSMakeRect(8, 8, 196, 22));
    c.popup->setIdentifier("popup");
    bind(c.popup, c, &GraphWindowController::select);
    c.popup2 = v.add<platform::PopUpButton>(NSMakeRect(208, 8, 170, 22));
    c.popup2->setIdentifier("popup2");
    bind(c.popup2, c, &GraphWindowController::select2);
    c.BackField = smallLabel(v, 382, 10, 44, "Colours", "BackField");
    c.lineColorWell = well(v, 428, "lineColorWell", {0.1, 0.1, 0.6, 1});
    bind(c.lineColorWell, c, &GraphWindowController::changeLineColor);
    const float* bg = kGraphViewProfiles[static_cast<int>(p.kind)].defaultBackground;
    c.backgroundColorWell = well(v, 466, "backgroundColorWell", {bg[3], bg[2], bg[1], bg[0]});
    bind(c.backgroundColorWell, c, &GraphWindowController::changeBackgroundColor);
    c.cursorColorWell = well(v, 504, "cursorColorWell", {0.85, 0.1, 0.1, 1});
    bind(c.cursorColorWell, c, &GraphWindowController::changeCursorColor);
    c.cursorON = v.add<platform::Button>(NSMakeRect(542, 8, 88, 22), "Cursor", platform::ButtonType::Switch);
    c.cursorON->setIdentifier("cursorON");
    c.cursorON->setState(1);
    bind(c.cursorON, c, &GraphWindowController::changecursor);

    smallLabel(v, 8, 38, 46, hLabel);
    c.HSlider = slider(v, 54, 38, 70, 0, 10, 10, "HSlider");
    bind(c.HSlider, c, &GraphWindowController::changeHSlider);
    smallLabel(v, 128, 38, 40, wLabel);
    c.WSlider = slider(v, 168, 38, 70, 0, 0.97, 0, "WSlider");
    bind(c.WSlider, c, &GraphWindowController::changeWSlider);
    c.currentVXField = smallLabel(v, 242, 38, 34, "Level", "currentVXField");
    c.currentV2XField = smallLabel(v, 242, 38, 34, "Level", "currentV2XField");
    c.currentV2Field = smallLabel(v, 242, 38, 34, "", "currentV2Field");
    c.VSlider = slider(v, 276, 38, 70, 0, 100, 50, "VSlider");
    bind(c.VSlider, c, &GraphWindowController::changeVSlider);
    c.V2Slider = slider(v, 276, 38, 70, 0, 100, 50, "V2Slider");
    bind(c.V2Slider, c, &GraphWindowController::changeVSlider);
    smallLabel(v, 350, 38, 40, "Cursor");
    c.FSlider = slider(v, 390, 38, 70, 0, 100, 50, "FSlider");
    bind(c.FSlider, c, &GraphWindowController::changeFSlider);
    c.layoutGroups[kGroupVSlider] = {c.VSlider, c.currentVXField};
    c.layoutGroups[kGroupV2Slider] = {c.V2Slider, c.currentV2XField};
    c.layoutGroups[kGroupCurrentV2] = {c.currentV2Field};

    readout(c, v, kReadoutPloop, 8, 86, 30, 78, "Time");
    readout(c, v, kReadoutFPS, 118, 86, 26, 48, "FPS");
    readout(c, v, kReadoutFFTpoint, 196, 86, 26, 40, "FFT");
    readout(c, v, kReadoutSampleSpeed, 266, 86, 30, 44, "Rate");
    readout(c, v, kReadoutMaxV, 344, 86, 34, 56, "Scale");
    readout(c, v, kReadoutMaxF, 438, 86, 52, 110, isRawKind(p.kind) ? "Span s" : "Span Hz");
    readout(c, v, kReadoutCurrentV, 8, 64, 32, 50, "Level");
    readout(c, v, kReadoutCurrentF, 92, 64, 40, 62, "Cursor");

    c.aView = v.add<ViewClass>(NSMakeRect(8, kViewBottom, kWidth - 16, kHeight - kViewBottom - 6));
    c.aView->setIdentifier("aView");
    c.bView = v.add<ViewClass>(NSMakeRect(0, kFullBottom, kWidth, kHeight - kFullBottom));
    c.bView->setIdentifier("bView");
    c.bView->setHidden(true);
}

void buildRawwave(AMRawwaveGraphSoundController& c) {
    buildCommon<AMRawwaveGraphSoundView>(c, "Height", "Width");
    platform::View& v = c.window->contentView();
    smallLabel(v, 464, 38, 26, "Grid");
    c.gridSlider = slider(v, 490, 38, 60, 1, 40, 20, "gridSlider");
    bind(c.gridSlider, c, &GraphWindowController::changegridSlider);
    c.gridON = v.add<platform::Button>(NSMakeRect(554, 38, 70, 20), "Grid", platform::ButtonType::Switch);
    c.gridON->setIdentifier("gridON");
    c.gridON->setState(1);
    bind(c.gridON, c, &GraphWindowController::changegrid);
    // The peak-to-peak values of the left and right readouts, with the L and R labels.
    auto& labels = c.layoutGroups[kGroupLRText];
    labels.push_back(smallLabel(v, 206, 64, 40, "L p-p", "displayLtext"));
    readout(c, v, kReadoutPPL, 246, 64, 4, 70, "");
    labels.push_back(smallLabel(v, 324, 64, 40, "R p-p", "displayRtext"));
    readout(c, v, kReadoutPPR, 364, 64, 4, 70, "");
    labels.push_back(smallLabel(v, 440, 64, 90, "L: upper", "displayL2text"));
    labels.push_back(smallLabel(v, 530, 64, 90, "R: lower", "displayR2text"));
    c.layoutGroups[kGroupChannel2] = {c.values[kReadoutPPR], c.captions[kReadoutPPR]};
}

void buildBargraph(AM2DBarGraphSoundController& c) {
    buildCommon<AM2DBarGraphSoundView>(c, "Height", "Width");
    platform::View& v = c.window->contentView();
    readout(c, v, kReadoutFez, 464, 38, 40, 60, "Hz/bin");
    c.layoutGroups[kGroupLRText] = {smallLabel(v, 200, 64, 12, "L", "displayLtext"),
                                    smallLabel(v, 370, 64, 12, "R", "displayRtext")};
    c.layoutGroups[kGroupChannel3] = {smallLabel(v, 544, 64, 40, "peaks", "displayL2text"),
                                      smallLabel(v, 584, 64, 40, "", "displayR2text")};
    for (int k = 0; k < 2; ++k) {
        const double x = 212 + k * 170;
        const auto value = static_cast<GraphReadout>(kReadoutPeakV1 + k);
        const auto hz = static_cast<GraphReadout>(kReadoutPeakF1 + k);
        readout(c, v, value, x, 64, 0, 56, "");
        readout(c, v, hz, x + 56, 64, 12, 62, "@");
        auto& group = c.layoutGroups[kGroupChannel1 + k];
        for (GraphReadout r : {value, hz}) {
            group.push_back(c.captions[r]);
            group.push_back(c.values[r]);
        }
        group.push_back(smallLabel(v, x + 134, 64, 18, "Hz"));
    }
}

void followSize(GraphWindowController& c) {
    GraphWindowController* raw = &c;
    c.layoutViews = [raw] {
        const platform::Rect content = raw->window->contentRect();
        const double w = content.size.width, h = content.size.height;
        if (raw->aView)
            raw->aView->setFrame(NSMakeRect(8, kViewBottom, std::max(w - 16, 1.0), std::max(h - kViewBottom - 6, 1.0)));
        if (raw->bView) raw->bView->setFrame(NSMakeRect(0, kFullBottom, std::max(w, 1.0), std::max(h - kFullBottom, 1.0)));
    };
}

template <class Controller>
void open(GraphKind kind, void (*build)(Controller&)) {
    // A twelfth window would share another's number: it is refused before it is built.
    if (!numberedWindowHasRoom(*kGraphWindowProfiles[static_cast<int>(kind)].numbered)) return;
    auto owned = std::make_unique<Controller>();
    Controller& c = *owned;
    build(c);
    followSize(c);
    keepGraphController(std::move(owned));
    c.awakeFromNib();
    if (c.layoutViews) c.layoutViews();
}

}  // namespace

void registerSoundGraphInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add("AMRawwaveSoundGraph", [] { open<AMRawwaveGraphSoundController>(GraphKind::SoundRawwave, buildRawwave); });
    registry.add("AM2DBarGraphSound", [] { open<AM2DBarGraphSoundController>(GraphKind::SoundBargraph, buildBargraph); });
}
