// The windows "AMRawwaveGraph" ("Rawwave Window") and "AM2DBarGraph" ("Bargraph Window"):
// the two views above three rows of readouts, a row of sliders and a bottom row of popups,
// colour wells and switches. Each load makes a new window and controller.
#include <algorithm>
#include <memory>
#include <string>

#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/install.h"
#include "desktop/graphs/interface_parts.h"
#include "platform/appkit/appkit.h"

using platform::NSMakeRect;

namespace {

constexpr double kWidth = 800, kHeight = 480;
constexpr double kViewBottom = 136;  // the normal view sits above the controls
constexpr double kFullBottom = 40;   // the full view leaves the bottom row free

// A readout: caption then value field, both in the controller's tables.
void readout(GraphWindowController& c, platform::View& v, GraphReadout r, double x, double y,
             double captionWidth, double valueWidth, const char* caption) {
    c.captions[r] = smallLabel(v, x, y, captionWidth, caption, kReadoutNames[r].caption);
    c.values[r] = smallLabel(v, x + captionWidth, y, valueWidth, "", kReadoutNames[r].value);
}

platform::Slider* slider(platform::View& v, double x, double y, double w, double min, double max,
                         double value, const char* identifier) {
    auto* s = v.add<platform::Slider>(NSMakeRect(x, y, w, 20), min, max, value);
    s->setIdentifier(identifier);
    s->setContinuous(true);
    return s;
}

platform::ColorWell* well(platform::View& v, double x, const char* identifier, platform::Color color) {
    auto* w = v.add<platform::ColorWell>(NSMakeRect(x, 8, 36, 24), color);
    w->setIdentifier(identifier);
    return w;
}

template <class Controller>
void bind(platform::Control* control, Controller& c,
          void (GraphWindowController::*action)(platform::Control*)) {
    GraphWindowController* base = &c;
    control->setAction([base, action](platform::Control* sender) { (base->*action)(sender); });
}

// What both windows have: the views, the bottom row, the sliders and the common readouts.
template <class Controller, class ViewClass>
void buildCommon(Controller& c, const char* hLabel, const char* wLabel, double wMax) {
    const GraphWindowProfile& p = c.profile();
    // The raw wave below the screen's top-left corner, the bar graph in its bottom-right one.
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    const double height = kHeight + platform::kTitleBarHeight;
    const platform::Rect frame =
        p.kind == GraphKind::Rawwave
            ? NSMakeRect(screen.minX() + 20, std::max(screen.minY(), screen.maxY() - 20 - height), kWidth,
                         height)
            : NSMakeRect(std::max(screen.minX(), screen.maxX() - 20 - kWidth), screen.minY() + 20, kWidth,
                         height);
    c.window = std::make_unique<platform::Window>(frame, platform::NSStandardWindowMask, p.title);
    platform::View& v = c.window->contentView();

    // Bottom row: popups, colour wells, switches.
    c.popup = v.add<platform::PopUpButton>(NSMakeRect(10, 8, 210, 24));
    c.popup->setIdentifier("popup");
    bind(c.popup, c, &GraphWindowController::select);
    c.popup2 = v.add<platform::PopUpButton>(NSMakeRect(228, 8, 220, 24));
    c.popup2->setIdentifier("popup2");
    bind(c.popup2, c, &GraphWindowController::select2);
    c.BackField = smallLabel(v, 466, 11, 60, "Colours", "BackField");
    c.lineColorWell = well(v, 530, "lineColorWell", {0.1, 0.1, 0.6, 1});
    bind(c.lineColorWell, c, &GraphWindowController::changeLineColor);
    const float* bg = kGraphViewProfiles[static_cast<int>(p.kind)].defaultBackground;
    c.backgroundColorWell = well(v, 570, "backgroundColorWell", {bg[3], bg[2], bg[1], bg[0]});
    bind(c.backgroundColorWell, c, &GraphWindowController::changeBackgroundColor);
    c.cursorColorWell = well(v, 610, "cursorColorWell", {0.85, 0.1, 0.1, 1});
    bind(c.cursorColorWell, c, &GraphWindowController::changeCursorColor);
    c.cursorON = v.add<platform::Button>(NSMakeRect(652, 8, 70, 24), "Cursor", platform::ButtonType::Switch);
    c.cursorON->setIdentifier("cursorON");
    c.cursorON->setState(1);
    bind(c.cursorON, c, &GraphWindowController::changecursor);

    // Sliders, each after its label.
    smallLabel(v, 10, 42, 62, hLabel);
    c.HSlider = slider(v, 72, 42, 84, 0, 10, 10, "HSlider");
    bind(c.HSlider, c, &GraphWindowController::changeHSlider);
    smallLabel(v, 160, 42, 62, wLabel);
    c.WSlider = slider(v, 222, 42, 84, 0, wMax, 0, "WSlider");
    bind(c.WSlider, c, &GraphWindowController::changeWSlider);
    c.currentVXField = smallLabel(v, 310, 42, 40, "Level", "currentVXField");
    c.currentV2XField = smallLabel(v, 310, 42, 40, "Level", "currentV2XField");
    c.currentV2Field = smallLabel(v, 310, 42, 40, "", "currentV2Field");
    c.VSlider = slider(v, 350, 42, 84, 0, 100, 50, "VSlider");
    bind(c.VSlider, c, &GraphWindowController::changeVSlider);
    c.V2Slider = slider(v, 350, 42, 84, 0, 100, 50, "V2Slider");
    bind(c.V2Slider, c, &GraphWindowController::changeVSlider);
    smallLabel(v, 440, 42, 44, "Cursor");
    c.FSlider = slider(v, 484, 42, 84, 0, 100, 50, "FSlider");
    bind(c.FSlider, c, &GraphWindowController::changeFSlider);
    c.layoutGroups[kGroupVSlider] = {c.VSlider, c.currentVXField};
    c.layoutGroups[kGroupV2Slider] = {c.V2Slider, c.currentV2XField};
    c.layoutGroups[kGroupCurrentV2] = {c.currentV2Field};

    // Readouts of both kinds.
    readout(c, v, kReadoutPloop, 10, 110, 36, 92, "Time");
    readout(c, v, kReadoutFPS, 138, 110, 30, 80, "FPS");
    readout(c, v, kReadoutFFTpoint, 248, 110, 30, 50, "FFT");
    readout(c, v, kReadoutSampleSpeed, 328, 110, 34, 46, "Rate");
    readout(c, v, kReadoutMaxV, 408, 110, 40, 70, "Scale");
    readout(c, v, kReadoutMaxF, 518, 110, 56, 76, p.kind == GraphKind::Rawwave ? "Span s" : "Span Hz");
    readout(c, v, kReadoutCurrentV, 10, 88, 36, 64, "Level");
    readout(c, v, kReadoutCurrentF, 110, 88, 44, 80, "Cursor");

    // The views: the normal one above the controls, the full one over everything but the
    // bottom row (added last, so it takes the clicks while it shows).
    c.aView = v.add<ViewClass>(NSMakeRect(10, kViewBottom, kWidth - 20, kHeight - kViewBottom - 8));
    c.aView->setIdentifier("aView");
    c.bView = v.add<ViewClass>(NSMakeRect(0, kFullBottom, kWidth, kHeight - kFullBottom));
    c.bView->setIdentifier("bView");
    c.bView->setHidden(true);
}

void buildRawwave(AMRawwaveGraphController& c) {
    buildCommon<AMRawwaveGraphController, AMRawwaveGraphView>(c, "Amplitude", "Time span", 0.95);
    platform::View& v = c.window->contentView();
    c.gridON = v.add<platform::Button>(NSMakeRect(724, 8, 64, 24), "Grid", platform::ButtonType::Switch);
    c.gridON->setIdentifier("gridON");
    c.gridON->setState(1);
    bind(c.gridON, c, &GraphWindowController::changegrid);
    smallLabel(v, 574, 42, 30, "Grid");
    c.gridSlider = slider(v, 604, 42, 84, 1, 40, 20, "gridSlider");
    bind(c.gridSlider, c, &GraphWindowController::changegridSlider);
    // Peak-to-peak values of CH1..CH4 and their labels.
    struct Channel {
        GraphReadout r;
        LayoutGroup g;
        const char *name, *nameId, *side, *sideId;
    };
    const Channel channels[] = {
        {kReadoutPPL, kGroupChannel1, "CH1", "displayCH1text", "(L)", "displayL2text"},
        {kReadoutPPR, kGroupChannel2, "CH2", "displayCH2text", "(R)", "displayR2text"},
        {kReadoutPPL3, kGroupChannel3, "CH3", "displayCH3text", nullptr, nullptr},
        {kReadoutPPR4, kGroupChannel4, "CH4", "displayCH4text", nullptr, nullptr},
    };
    double x = 236;
    for (const Channel& ch : channels) {
        auto& group = c.layoutGroups[ch.g];
        group.push_back(smallLabel(v, x, 88, 30, ch.name, ch.nameId));
        if (ch.side) group.push_back(smallLabel(v, x + 28, 88, 26, ch.side, ch.sideId));
        readout(c, v, ch.r, x + 54, 88, 20, 64, "pp");
        group.push_back(c.captions[ch.r]);
        group.push_back(c.values[ch.r]);
        x += 140;
    }
    c.layoutGroups[kGroupLRText] = {smallLabel(v, 10, 66, 120, "L: upper trace", "displayLtext"),
                                    smallLabel(v, 130, 66, 120, "R: lower trace", "displayRtext")};
}

void buildBargraph(AM2DBarGraphController& c) {
    buildCommon<AM2DBarGraphController, AM2DBarGraphView>(c, "Height", "Range", 0.95);
    platform::View& v = c.window->contentView();
    readout(c, v, kReadoutFez, 652, 110, 44, 100, "Hz/bin");
    c.layoutGroups[kGroupLRText] = {smallLabel(v, 240, 88, 110, "L: upper bars", "displayLtext"),
                                    smallLabel(v, 350, 88, 110, "R: lower bars", "displayRtext")};
    for (int k = 0; k < 4; ++k) {
        const double x = 10 + k * 196;
        const std::string n = std::to_string(k + 1);
        auto& group = c.layoutGroups[kGroupChannel1 + k];
        group.push_back(smallLabel(v, x, 66, 30, ("CH" + n).c_str(), ("display" + n + "chtext").c_str()));
        group.push_back(smallLabel(v, x + 30, 66, 30, "peak", ("display" + n + "peaktext").c_str()));
        const auto value = static_cast<GraphReadout>(kReadoutPeakV1 + k);
        const auto hz = static_cast<GraphReadout>(kReadoutPeakF1 + k);
        readout(c, v, value, x + 60, 66, 8, 48, "");
        group.push_back(smallLabel(v, x + 116, 66, 10, "@", ("display" + n + "vtext").c_str()));
        readout(c, v, hz, x + 126, 66, 4, 40, "");
        group.push_back(smallLabel(v, x + 170, 66, 20, "Hz", ("display" + n + "hztext").c_str()));
        for (GraphReadout r : {value, hz}) {
            group.push_back(c.captions[r]);
            group.push_back(c.values[r]);
        }
    }
}

// Both views follow the window's size.
void followSize(GraphWindowController& c) {
    GraphWindowController* raw = &c;
    c.layoutViews = [raw] {
        const platform::Rect content = raw->window->contentRect();
        const double w = content.size.width, h = content.size.height;
        if (raw->aView)
            raw->aView->setFrame(
                NSMakeRect(10, kViewBottom, std::max(w - 20, 1.0), std::max(h - kViewBottom - 8, 1.0)));
        if (raw->bView)
            raw->bView->setFrame(
                NSMakeRect(0, kFullBottom, std::max(w, 1.0), std::max(h - kFullBottom, 1.0)));
    };
}

template <class Controller>
void open(void (*build)(Controller&)) {
    auto owned = std::make_unique<Controller>();
    Controller& c = *owned;
    build(c);
    followSize(c);
    keepGraphController(std::move(owned));
    c.awakeFromNib();
}

}  // namespace

void registerGraphInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add("AMRawwaveGraph", [] { open<AMRawwaveGraphController>(buildRawwave); });
    registry.add("AM2DBarGraph", [] { open<AM2DBarGraphController>(buildBargraph); });
}
