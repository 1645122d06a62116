// The interface of a switch panel ("MainMenuBezierPath", and the sound one through its
// profile): the window with its row controls, eight state blocks built from one
// description, the buttons and the drawing area (the panel itself, inside a scroll view);
// and the documents' reload through the shared EEG panel.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "desktop/document/hooks.h"
#include "desktop/switch-panel/BezierView.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;
using platform::PopUpButton;
using platform::Slider;
using platform::TextField;

namespace {

constexpr double kWidth = 639, kHeight = 650;

struct OpenPanel {
    std::unique_ptr<platform::Window> window;
    BezierView* panel;
};

std::vector<OpenPanel>& openPanels() {
    static std::vector<OpenPanel> panels;
    return panels;
}

template <class T>
void connect(T* control, BezierView* panel, void (BezierView::*action)(platform::Control*)) {
    control->setAction(panel, action);
}

PopUpButton* popup(platform::View& root, platform::Rect frame, const std::string& id,
                   const std::vector<std::string>& items) {
    auto* p = root.add<PopUpButton>(frame);
    p->setIdentifier(id);
    p->addItemsWithTitles(items);
    if (!items.empty()) p->selectItemAtIndex(0);
    return p;
}

TextField* field(platform::View& root, platform::Rect frame, const std::string& id) {
    auto* f = root.add<TextField>(frame, "0");
    f->setIdentifier(id);
    return f;
}

void label(platform::View& root, platform::Rect frame, const char* text) {
    root.addSubview(TextField::label(frame, text));
}

platform::Button* button(platform::View& root, platform::Rect frame, const char* title, const char* id,
                         BezierView* panel, void (BezierView::*action)(platform::Control*),
                         platform::ButtonType type = platform::ButtonType::MomentaryPush) {
    auto* b = root.add<platform::Button>(frame, title, type);
    b->setIdentifier(id);
    connect(b, panel, action);
    return b;
}

// A pop-up's items: the values of its table.
template <class T>
std::vector<std::string> itemsOf(std::span<const T> values) {
    std::vector<std::string> items;
    for (T v : values) items.push_back(std::to_string(static_cast<int>(v)));
    return items;
}

// The slider actions of the four limits and the warning level, by state: the numbered
// entry points of the panel.
using Action = void (BezierView::*)(platform::Control*);
#define XELO_STATE_ACTIONS(n)                                                                                \
    {                                                                                                        \
        {&BezierView::setPL##n##Slider, &BezierView::setPH##n##Slider, &BezierView::setFL##n##Slider,        \
         &BezierView::setFH##n##Slider},                                                                     \
            &BezierView::setBS##n##Slider, &BezierView::selectBS##n##popup, &BezierView::selectBS##n##Cpopup \
    }
struct StateActions {
    Action limit[kBSLimits];
    Action warning, action, count;
};
const StateActions kStateActions[kBSStates] = {
    XELO_STATE_ACTIONS(1), XELO_STATE_ACTIONS(2), XELO_STATE_ACTIONS(3), XELO_STATE_ACTIONS(4),
    XELO_STATE_ACTIONS(5), XELO_STATE_ACTIONS(6), XELO_STATE_ACTIONS(7), XELO_STATE_ACTIONS(8)};
#undef XELO_STATE_ACTIONS

const char* const kLimitNames[kBSLimits] = {"PL", "PH", "FL", "FH"};

// One state's block: action, count, warning and live level on the first line, the four
// limit sliders with their fields on the second.
void buildState(platform::View& v, BezierView* p, int n, double top) {
    const BezierProfile& profile = p->profile();
    BSStateControls& s = p->states[n - 1];
    const StateActions& a = kStateActions[n - 1];
    const std::string num = std::to_string(n);
    const std::string letter(1, static_cast<char>('a' + n - 1));
    label(v, NSMakeRect(10, top, 36, 20), ("BS" + num).c_str());
    s.actionPopup = popup(v, NSMakeRect(46, top, 236, 22), "BS" + num + "popup", {});
    connect(s.actionPopup, p, a.action);
    if (profile.countGroup >= 0) {
        s.countPopup =
            popup(v, NSMakeRect(286, top, 64, 22), "BS" + num + "Cpopup", itemsOf(profile.countResolutions));
        connect(s.countPopup, p, a.count);
    }
    s.warningSlider = v.add<Slider>(NSMakeRect(356, top, 110, 20), 0, 64, 32);
    s.warningSlider->setIdentifier("BS" + num + "Slider");
    s.warningSlider->setContinuous(true);
    connect(s.warningSlider, p, a.warning);
    s.warningField = field(v, NSMakeRect(470, top, 44, 20), "BS" + num + "Mfield");
    s.warningField->setEditable(false);
    s.warningField->setStringValue("");  // until a warning setter shows a level
    // Normalised levels run to 64; raw counts to the count resolution.
    const int levelMax = profile.normaliser ? profile.countMax->load() : 64;
    s.levelIndicator = v.add<platform::LevelIndicator>(NSMakeRect(518, top + 2, 70, 16), 0, levelMax);
    s.levelIndicator->setIdentifier("BScountLevel" + num);
    s.liveField = field(v, NSMakeRect(592, top, 42, 20), "BS" + num + "field");
    s.liveField->setEditable(false);

    const double y = top - 23;
    for (int l = 0; l < kBSLimits; ++l) {
        const double x = 46 + l * 148;
        auto* slider = v.add<Slider>(NSMakeRect(x, y, 96, 20), 0, l < 2 ? 20 : 50, 0);
        slider->setIdentifier(std::string(kLimitNames[l]) + letter + "Slider");
        slider->setContinuous(true);
        connect(slider, p, a.limit[l]);
        s.limitSlider[l] = slider;
        auto* f = field(v, NSMakeRect(x + 100, y, 44, 20), kLimitNames[l] + num + "Field");
        connect(f, p, l < 2 ? &BezierView::sendTextLevelField : &BezierView::sendTextFrequencyField);
        s.limitField[l] = f;
    }
}

platform::Matrix* radios(platform::View& root, platform::Rect frame, const char* id,
                         std::initializer_list<const char*> titles, BezierView* panel, Action action) {
    auto* m = root.add<platform::Matrix>(frame, 1, static_cast<int>(titles.size()));
    m->setIdentifier(id);
    int c = 0;
    for (const char* t : titles) m->cellAtRow(0, c++)->setTitle(t);
    m->selectCellAtRow(0, 0);
    connect(m, panel, action);
    return m;
}

void buildSwitchPanel(const BezierProfile& profile) {
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        profile.title);
    platform::View& v = window->contentView();

    // The drawing area is the panel itself, inside a scroll view so a zoom can grow it.
    auto* scroll = v.add<platform::ScrollView>(NSMakeRect(474, 6, 160, 116));
    auto* p = static_cast<BezierView*>(scroll->setDocumentView(profile.makeView(NSMakeRect(0, 0, 140, 96))));
    p->setIdentifier("drawing");
    p->owner = p;
    p->BSWindow = window.get();

    // Row-wide controls.
    double y = kHeight - 32;
    label(v, NSMakeRect(10, y, 60, 20), "Channel");
    p->BrainChannelpopup = popup(v, NSMakeRect(70, y, 200, 22), "BrainChannelpopup", {});
    connect(p->BrainChannelpopup, p, &BezierView::selectBrainChannelpopup);
    label(v, NSMakeRect(280, y, 90, 20), "Count (rows)");
    p->BSMAxTotalCountpopup =
        popup(v, NSMakeRect(370, y, 64, 22), "BSMAxTotalCountpopup", itemsOf(profile.countResolutions));
    connect(p->BSMAxTotalCountpopup, p, &BezierView::selectBSMAxTotalCountpopup);
    label(v, NSMakeRect(444, y, 120, 20), "Coherence offset");
    p->PeakAVCoherenceBandOffsetpopup = popup(v, NSMakeRect(566, y, 64, 22), "PeakAVCoherenceBandOffsetpopup",
                                              {"5", "4", "3", "2", "1", "0"});
    connect(p->PeakAVCoherenceBandOffsetpopup, p, &BezierView::selectPeakAVCoherenceBandOffsetpopup);
    y -= 28;
    label(v, NSMakeRect(10, y, 80, 20), "Level max");
    p->BSMaxVsliderpopup =
        popup(v, NSMakeRect(90, y, 70, 22), "BSMaxVsliderpopup", itemsOf(profile.levelMaximums));
    connect(p->BSMaxVsliderpopup, p, &BezierView::selectBSMaxVsliderpopup);
    label(v, NSMakeRect(170, y, 100, 20), "Frequency max");
    p->BSMaxFXsliderpopup =
        popup(v, NSMakeRect(270, y, 70, 22), "BSMaxFXsliderpopup", itemsOf(profile.frequencyMaximums));
    connect(p->BSMaxFXsliderpopup, p, &BezierView::selectBSMaxFXsliderpopup);
    p->setTotalCountNormalizeSWBox =
        button(v, NSMakeRect(350, y, 100, 20), "Normalise", "setTotalCountNormalizeSW", p,
               &BezierView::TotalCountNormalizeSW, platform::ButtonType::Switch);
    if (profile.playerChoice)
        p->setApp = button(v, NSMakeRect(456, y, 170, 20), "VLC (off: iTunes)", "setApp", p,
                           &BezierView::AppModeSW, platform::ButtonType::Switch);
    y -= 26;
    label(v, NSMakeRect(46, y, 236, 18), "Action");
    if (profile.countGroup >= 0) label(v, NSMakeRect(286, y, 64, 18), "Count");
    label(v, NSMakeRect(356, y, 110, 18), "Warning level");
    label(v, NSMakeRect(518, y, 116, 18), "Live level");
    y -= 20;
    const char* const limitTitles[] = {"Level low", "Level high", "Frequency low", "Frequency high"};
    for (int l = 0; l < kBSLimits; ++l) label(v, NSMakeRect(46 + l * 148, y, 144, 18), limitTitles[l]);

    // The eight states.
    y -= 26;
    for (int n = 1; n <= kBSStates; ++n, y -= 48) buildState(v, p, n, y);

    // Buttons.
    y = 128;
    p->SetDefaultThisChannelButton = button(v, NSMakeRect(10, y, 150, 24), "Default This Channel",
                                            "SetDefaultThisChannel", p, &BezierView::DefaultThisChannel);
    p->SetDefaultAllChannelButton = button(v, NSMakeRect(164, y, 150, 24), "Default All Channels",
                                           "SetDefaultAllChannel", p, &BezierView::DefaultAllChannel);
    p->SetReloadSWfromInspectorButton =
        button(v, NSMakeRect(318, y, 70, 24), "Redraw", "SetReloadSWfromInspector", p,
               &BezierView::ReloadSWfromInspector);
    p->SetSpeech =
        button(v, NSMakeRect(392, y, 110, 24), "Open Speech", "SetSpeech", p, &BezierView::OpenSpeech);
    p->SetRePositionSpeechButton = button(v, NSMakeRect(506, y, 128, 24), "Reposition Speech",
                                          "SetRePositionSpeech", p, &BezierView::RePositionSpeech);

    // Drawing controls.
    y = 98;
    auto well = [&](double x, const char* id, platform::Color c, Action action) {
        auto* w = v.add<platform::ColorWell>(NSMakeRect(x, y, 36, 22), c);
        w->setIdentifier(id);
        connect(w, p, action);
        return w;
    };
    p->lineColorWell = well(10, "lineColorWell", {0.1, 0.2, 0.7, 1}, &BezierView::changeLineColor);
    p->fillColorWell = well(50, "fillColorWell", {1.0, 0.85, 0.3, 1}, &BezierView::changeFillColor);
    p->backgroundColorWell =
        well(90, "backgroundColorWell", platform::Color::white(), &BezierView::changeBackgroundColor);
    p->filledBox = button(v, NSMakeRect(134, y, 60, 22), "Fill", "filledBox", p, &BezierView::setFilled,
                          platform::ButtonType::Switch);
    p->pathTypeMatrix = radios(v, NSMakeRect(200, y, 268, 22), "pathTypeMatrix",
                               {"Square", "Circle", "Arc", "Line"}, p, &BezierView::setPathType);
    auto slider = [&](double top, const char* title, const char* id, double lo, double hi, double value,
                      Action action, const char* fieldId, platform::TextField*& out) {
        label(v, NSMakeRect(10, top, 46, 20), title);
        auto* s = v.add<Slider>(NSMakeRect(56, top, 90, 20), lo, hi, value);
        s->setIdentifier(id);
        s->setContinuous(true);
        connect(s, p, action);
        out = field(v, NSMakeRect(150, top, 40, 20), fieldId);
        out->setEditable(false);
        out->setIntValue(static_cast<int>(value));
        return s;
    };
    y -= 28;
    p->lineWidthSlider = slider(y, "Width", "lineWidthSlider", 1, 20, 3, &BezierView::changeLineWidth,
                                "displayLineWidthHere", p->displayLineWidthHere);
    p->capStyleMatrix = radios(v, NSMakeRect(200, y, 268, 22), "capStyleMatrix", {"Butt", "Square", "Round"},
                               p, &BezierView::setCapStyle);
    y -= 28;
    p->angleSlider = slider(y, "Angle", "angleSlider", 0, 360, 0, &BezierView::changeAngleSlider,
                            "displayHere", p->displayHere);
    p->lineTypeMatrix = radios(v, NSMakeRect(200, y, 268, 22), "lineTypeMatrix",
                               {"Solid", "5-5", "8-3-8", "9-6-3"}, p, &BezierView::changeLineType);
    y -= 28;
    p->zoomSlider = slider(y, "Zoom", "zoomSlider", 1, 4, 1, &BezierView::changeZoomSlider, "displayzoomHere",
                           p->displayzoomHere);

    platform::Window* w = window.get();
    if (!profile.place) w->center();
    openPanels().push_back({std::move(window), p});
    p->awakeFromNib();
    w->willClose = [w](platform::Window&) {
        for (OpenPanel& o : openPanels())
            if (o.window.get() == w) o.panel->windowWillClose();
        platform::releaseClosedIf(openPanels(), [w](const OpenPanel& o) { return o.window.get() == w; });
    };
}

}  // namespace

std::vector<BezierView*> openSwitchPanels(const BezierProfile& profile) {
    std::vector<BezierView*> out;
    for (const OpenPanel& o : openPanels())
        if (&o.panel->profile() == &profile) out.push_back(o.panel);
    return out;
}

void registerBezierInterface(const BezierProfile& profile) {
    platform::InterfaceRegistry::shared().add(profile.interfaceName,
                                              [&profile] { buildSwitchPanel(profile); });
}

void registerSwitchPanelInterface() {
    registerBezierInterface(eegBezierProfile());
    documentHooks().reloadSW = [] { BezierView::sharedBezierView().setReloadSW(1); };
}
