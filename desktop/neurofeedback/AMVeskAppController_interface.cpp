// The interface "AMVeskSetting": the set-up window with its three choice lists, the protocol
// read-outs, the custom band, coherence and two-person rows, the mirror graph's buttons and
// the start button. Each load makes a new window and controller; the controller is let go
// once its window has closed.
#include <memory>
#include <string>
#include <vector>

#include "desktop/neurofeedback/AMVeskAppController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

using platform::Button;
using platform::NSMakeRect;
using platform::TextField;

namespace {

constexpr double kWidth = 560, kHeight = 470;

struct OpenSetup {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<AMVeskAppController> controller;
};
std::vector<std::unique_ptr<OpenSetup>>& openSetups() {
    static std::vector<std::unique_ptr<OpenSetup>> all;
    return all;
}

using Action = void (AMVeskAppController::*)(platform::Control*);

struct Builder {
    platform::View& v;
    AMVeskAppController* c;

    TextField* caption(platform::Rect frame, const std::string& text, const std::string& id = {}) {
        auto* f = static_cast<TextField*>(v.addSubview(TextField::label(frame, text)));
        f->setIdentifier(id);
        return f;
    }
    // A display field: the window writes the accepted value there.
    TextField* display(platform::Rect frame, const std::string& id) {
        auto* f = v.add<TextField>(frame, "", false);
        f->setIdentifier(id);
        f->setBordered(false);
        f->setDrawsBackground(false);
        return f;
    }
    TextField* input(platform::Rect frame, const std::string& id, Action action) {
        auto* f = v.add<TextField>(frame, "");
        f->setIdentifier(id);
        f->setAction(c, action);
        return f;
    }
    platform::Matrix* choices(platform::Rect frame, const char* id, std::initializer_list<const char*> titles,
                              Action action) {
        auto* m = v.add<platform::Matrix>(frame, static_cast<int>(titles.size()), 1);
        m->setIdentifier(id);
        int r = 0;
        for (const char* t : titles) {
            m->cellAtRow(r, 0)->setTitle(t);
            m->cellAtRow(r, 0)->setTag(r);
            ++r;
        }
        m->selectCellAtRow(0, 0);
        m->setAction(c, action);
        return m;
    }
    Button* toggle(platform::Rect frame, const char* title, const char* id, Action action) {
        auto* b = v.add<Button>(frame, title, platform::ButtonType::Switch);
        b->setIdentifier(id);
        b->setAction(c, action);
        return b;
    }
    void group(AMVeskAppController::Group g, std::initializer_list<platform::View*> views) {
        for (platform::View* view : views) c->groups[static_cast<size_t>(g)].push_back(view);
    }
};

void buildSetupWindow() {
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        "Training Protocol Set-up");
    window->setContentSize({kWidth, kHeight});
    auto controller = std::make_unique<AMVeskAppController>();
    AMVeskAppController* c = controller.get();
    c->myParentWindow = window.get();
    Builder b{window->contentView(), c};
    using G = AMVeskAppController;

    // Left column: the graph mode, the protocol, the hemispheres.
    double y = kHeight - 28;
    b.caption(NSMakeRect(10, y, 200, 18), "Window");
    c->selectXGraph = b.choices(
        NSMakeRect(10, y - 100, 200, 98), "selectXGraph",
        {"Mirror band graph", "Session graph", "Coherence steps", "Two persons", "Coherence composition"},
        &G::selectGraph);
    y -= 128;
    c->selectXProtocolText = b.caption(NSMakeRect(10, y, 200, 18), "Protocol", "selectXProtocolText");
    c->selectXProtocol =
        b.choices(NSMakeRect(10, y - 136, 200, 134), "selectXProtocol",
                  {"Beta", "SMR", "Alpha-Theta", "Full spectrum", "Costum 1", "Costum 2", "Costum 3"},
                  &G::selectProtocol);
    b.group(G::kProtocolGroup, {c->selectXProtocol, c->selectXProtocolText});
    y -= 164;
    c->selectXHemisphericModeText =
        b.caption(NSMakeRect(10, y, 200, 18), "Hemispheres", "selectXHemisphericModeText");
    c->selectXHemisphericMode =
        b.choices(NSMakeRect(10, y - 58, 200, 56), "selectXHemisphericMode",
                  {"Both hemispheres", "Left hemisphere", "Right hemisphere"}, &G::selectHemisphericMode);
    b.group(G::kHemisphereGroup, {c->selectXHemisphericMode, c->selectXHemisphericModeText});

    // Right column: what the session will use.
    const double x = 230;
    y = kHeight - 28;
    b.caption(NSMakeRect(x, y, 90, 18), "Client");
    b.input(NSMakeRect(x + 90, y, 200, 20), "clientNameField", &G::sendclientName);
    y -= 22;
    c->displayHereclientName = b.display(NSMakeRect(x + 90, y, 230, 18), "displayHereclientName");
    y -= 24;
    // The protocol's edges, for the left side and again for the right.
    auto edgeRow = [&](const char* caption, const char* lowId, const char* highId, TextField*& low,
                       TextField*& high) {
        b.caption(NSMakeRect(x, y, 90, 18), caption);
        low = b.display(NSMakeRect(x + 200, y, 30, 18), lowId);
        b.caption(NSMakeRect(x + 230, y, 16, 18), "..");
        high = b.display(NSMakeRect(x + 246, y, 30, 18), highId);
        b.caption(NSMakeRect(x + 276, y, 24, 18), "Hz");
    };
    edgeRow("Protocol", "displayHerelowFqNumber", "displayHerehighFqNumber", c->displayHerelowFqNumber,
            c->displayHerehighFqNumber);
    c->displayHereprotocolName = b.display(NSMakeRect(x + 90, y, 110, 18), "displayHereprotocolName");
    y -= 20;
    edgeRow("Right side", "displayHerelowFqNumberR", "displayHerehighFqNumberR", c->displayHerelowFqNumberR,
            c->displayHerehighFqNumberR);
    y -= 20;
    b.caption(NSMakeRect(x, y, 90, 18), "Hemispheres");
    c->displayHerehemispheres = b.display(NSMakeRect(x + 90, y, 200, 18), "displayHerehemispheres");
    c->displayHerehemispheres->setStringValue("Both hemispheres");
    y -= 20;
    b.caption(NSMakeRect(x, y, 90, 18), "Session");
    c->displayHeresessionlength = b.display(NSMakeRect(x + 90, y, 40, 18), "displayHeresessionlength");
    b.caption(NSMakeRect(x + 130, y, 40, 18), "min");

    // Custom bands: low and high edge per band, each with its read-out.
    struct Edge {
        TextField* AMVeskAppController::*input;
        TextField* AMVeskAppController::*shown;
        const char *inputId, *shownId;
        Action action;
    };
    const Edge edges[2][3] = {
        {{&G::Costum1LowFField, &G::displayHereCostum1LowF, "Costum1LowFField", "displayHereCostum1LowF",
          &G::sendCostum1LowF},
         {&G::Costum2LowFField, &G::displayHereCostum2LowF, "Costum2LowFField", "displayHereCostum2LowF",
          &G::sendCostum2LowF},
         {&G::Costum3LowFField, &G::displayHereCostum3LowF, "Costum3LowFField", "displayHereCostum3LowF",
          &G::sendCostum3LowF}},
        {{&G::Costum1HighFField, &G::displayHereCostum1HighF, "Costum1HighFField", "displayHereCostum1HighF",
          &G::sendCostum1HighF},
         {&G::Costum2HighFField, &G::displayHereCostum2HighF, "Costum2HighFField", "displayHereCostum2HighF",
          &G::sendCostum2HighF},
         {&G::Costum3HighFField, &G::displayHereCostum3HighF, "Costum3HighFField", "displayHereCostum3HighF",
          &G::sendCostum3HighF}},
    };
    y -= 30;
    for (int band = 0; band < 3; ++band, y -= 24) {
        const std::string n = std::to_string(band + 1);
        double cx = x;
        for (int side = 0; side < 2; ++side) {
            const Edge& e = edges[side][band];
            const int caption = side * 3 + band + 1;
            const double at = side == 0 ? 92 : 36;
            auto* t = b.caption(NSMakeRect(cx, y, at - 2, 18), (side == 0 ? "Costum " + n + " low" : "high"),
                                (side == 0 ? "LowFreqText" : "HighFreqText") + n);
            auto* in = b.input(NSMakeRect(cx + at, y, 34, 20), e.inputId, e.action);
            auto* shown = b.display(NSMakeRect(cx + at + 36, y, 28, 18), e.shownId);
            auto* hz =
                b.caption(NSMakeRect(cx + at + 64, y, 22, 18), "Hz", "HzText" + std::to_string(caption));
            c->*e.input = in;
            c->*e.shown = shown;
            b.group(G::kCustomGroup, {t, in, shown, hz});
            cx += 184;
        }
    }

    // Coherence target and minimum time.
    y -= 6;
    const double sharedTop = y;
    auto* k1 = b.caption(NSMakeRect(x, y, 150, 18), "Coherence above", "setupCoherenceStepupText1");
    c->coherenceAVField = b.input(NSMakeRect(x + 150, y, 40, 20), "coherenceAVField", &G::sendcoherenceAV);
    c->displayHerecoherenceAV = b.display(NSMakeRect(x + 194, y, 30, 18), "displayHerecoherenceAV");
    auto* k2 = b.caption(NSMakeRect(x + 224, y, 80, 18), "percent", "setupCoherenceStepupText2");
    y -= 26;
    auto* k3 = b.caption(NSMakeRect(x, y, 150, 18), "for at least", "setupCoherenceStepupText3");
    c->coherenceMinField = b.input(NSMakeRect(x + 150, y, 40, 20), "coherenceMinField", &G::sendcoherenceMin);
    c->displayHerecoherenceMin = b.display(NSMakeRect(x + 194, y, 30, 18), "displayHerecoherenceMin");
    auto* k4 = b.caption(NSMakeRect(x + 224, y, 80, 18), "minutes", "setupCoherenceStepupText4");
    y -= 20;
    auto* k5 = b.caption(NSMakeRect(x, y, 320, 18), "in total climbs one step;", "setupCoherenceStepupText5");
    y -= 18;
    auto* k6 = b.caption(NSMakeRect(x, y, 320, 18), "the top step starts again at the bottom.",
                         "setupCoherenceStepupText6");
    b.group(G::kCoherenceGroup, {k1, k2, k3, k4, k5, k6, c->coherenceAVField, c->displayHerecoherenceAV,
                                 c->coherenceMinField, c->displayHerecoherenceMin});

    // Two-person gain (shares the coherence rows' place: never shown together).
    auto* g1 = b.caption(NSMakeRect(x, sharedTop, 150, 18), "Two-person gain", "setupTwoPersonGainText1");
    c->TwoPersonGainField =
        b.input(NSMakeRect(x + 150, sharedTop, 40, 20), "TwoPersonGainField", &G::sendTwoPersonGain);
    c->displayHereTwoPersonGain =
        b.display(NSMakeRect(x + 194, sharedTop, 40, 18), "displayHereTwoPersonGain");
    auto* g2 = b.caption(NSMakeRect(x, sharedTop - 26, 320, 18), "(0.1 .. 10; 1 moves 10 points per micro V)",
                         "setupTwoPersonGainText2");
    b.group(G::kTwoPersonGroup, {g1, g2, c->TwoPersonGainField, c->displayHereTwoPersonGain});

    // Mirror graph options.
    y -= 26;
    auto* mirrorCaption = b.caption(NSMakeRect(x, y, 116, 18), "Mirror graph scale", "mirrorGraphText");
    // Two columns of switches wide enough for their titles.
    const double left = x + 118, right = x + 228;
    c->mirrorMicroV = b.toggle(NSMakeRect(left, y, 106, 18), "micro V", "mirrorMicroV", &G::onmirrorMicroV);
    c->mirrorPercent =
        b.toggle(NSMakeRect(right, y, 96, 18), "percent", "mirrorPercent", &G::onmirrorPercent);
    b.group(G::kMirrorScaleGroup, {mirrorCaption, c->mirrorMicroV, c->mirrorPercent});
    y -= 22;
    c->LinearXMode = b.toggle(NSMakeRect(left, y, 106, 18), "linear", "LinearXMode", &G::onLinearMode);
    c->LogXMode = b.toggle(NSMakeRect(right, y, 96, 18), "64 bands", "LogXMode", &G::onLogMode);
    y -= 22;
    c->simpleGraphMode =
        b.toggle(NSMakeRect(left, y, 106, 18), "band curves", "simpleGraphMode", &G::onsimpleGraphMode);
    c->detailedGraphMode =
        b.toggle(NSMakeRect(right, y, 96, 18), "spectrum", "detailedGraphMode", &G::ondetailedGraphMode);
    b.group(G::kSpectrumButtonsGroup,
            {c->LinearXMode, c->LogXMode, c->simpleGraphMode, c->detailedGraphMode});

    auto* start = b.v.add<Button>(NSMakeRect(kWidth - 110, 12, 100, 28), "Start");
    start->setIdentifier("EEGSpectrumX");
    start->setAction(c, &G::EEGSpectrumX);

    platform::Window* w = window.get();
    openSetups().push_back(std::make_unique<OpenSetup>(OpenSetup{std::move(window), std::move(controller)}));
    w->willClose = [open = openSetups().back().get()](platform::Window&) {
        open->controller->windowWillClose();
        // Let go once the close, and the start action that may have closed it, ran.
        platform::releaseClosed(openSetups(), open);
    };
    c->awakeFromNib();
}

}  // namespace

std::vector<AMVeskAppController*> openProtocolSetups() {
    std::vector<AMVeskAppController*> out;
    for (const auto& s : openSetups()) out.push_back(s->controller.get());
    return out;
}

void registerProtocolSetupInterface() {
    platform::InterfaceRegistry::shared().add("AMVeskSetting", buildSetupWindow);
}
