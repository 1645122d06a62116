#include "desktop/output-windows/motion_panel.h"

#include "desktop/output-windows/motion_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;
using Controller = VUdedadazeveAppController;

const char* const kMotionPeriodTitles[10] = {"2 s",   "1 s",   "0.5 s",  "0.333 s", "0.25 s",
                                             "0.2 s", "0.1 s", "0.05 s", "0.025 s", "0.01 s"};
const char* const kMotionConditionTitles[22] = {"v = N",
                                                "v != N",
                                                "v > N",
                                                "v < N",
                                                "v >= N",
                                                "v <= N",
                                                "d = 0",
                                                "d <= 1",
                                                "d <= 2",
                                                "d <= 4",
                                                "d <= 9",
                                                "steady 1 / other =",
                                                "steady 2 / other !=",
                                                "steady 3 / other >",
                                                "steady 5 / other <",
                                                "steady 10 / other >=",
                                                "other <=",
                                                "other d = 0",
                                                "other d <= 1",
                                                "other d <= 2",
                                                "other d <= 4",
                                                "other d <= 9"};
const char* const kPaneConditionTitles[11] = {"v = N", "v != N", "v > N",  "v < N",  "v >= N", "v <= N",
                                              "d = 0", "d <= 1", "d <= 2", "d <= 4", "d <= 9"};

namespace {

constexpr double kWidth = 1000, kHeight = 600;

// The conditions each rule knows: BS0 and BS8 0..21, BS1, BS3, BS4 0..15, the others 0..10.
int conditionCount(int n) {
    if (n == 0 || n == 8) return 22;
    if (n == 1 || n == 3 || n == 4) return 16;
    return 11;
}

const char* const kChannelTitles[12] = {"CH 1",        "CH 2",        "CH 3",        "CH 4",
                                        "CH 1 & CH 2", "CH 3 & CH 4", "CH 1 & CH 3", "CH 2 & CH 4",
                                        "CH 1 & CH 4", "CH 2 & CH 3", "Row 11",      "Row 12"};

struct MotionButtonRow {
    Controller::MotionButton button;
    const char* identifier;
    const char* title;
};
const MotionButtonRow kMotionButtonRows[Controller::kMotionButtons] = {
    {Controller::kFront, "setFrontButton", "Front"},     {Controller::kBack, "setBackButton", "Back"},
    {Controller::kLeft, "setLeftButton", "Left"},        {Controller::kRight, "setRightButton", "Right"},
    {Controller::kFly, "setFlyButton", "Fly"},           {Controller::kStop, "setStopButton", "Stop"},
    {Controller::kFrontT, "setFrontTButton", "Front T"}, {Controller::kBackT, "setBackTButton", "Back T"},
    {Controller::kLeftT, "setLeftTButton", "Left T"},    {Controller::kRightT, "setRightTButton", "Right T"},
    {Controller::kFlyT, "setFlyTButton", "Fly T"},       {Controller::kResetT, "setResetTButton", "Reset T"},
};

// A panel: its window and controller; the window goes before the controller.
struct Panel {
    std::unique_ptr<Controller> controller;
    std::unique_ptr<platform::Window> window;
};

std::vector<std::unique_ptr<Panel>>& openPanels() {
    static std::vector<std::unique_ptr<Panel>> panels;
    return panels;
}

void release(Controller* c) {
    platform::releaseClosedIf(openPanels(),
                              [c](const std::unique_ptr<Panel>& p) { return p->controller.get() == c; });
}

void buildRules(Controller& c, platform::View& v, double top) {
    struct Column {
        double x, width;
        const char* heading;
    };
    static constexpr Column kColumns[] = {{16, 36, "Rule"},          {54, 30, "On"},
                                          {86, 210, "Command text"}, {300, 50, "N"},
                                          {354, 150, "Condition"},   {508, 40, "Else"}};
    for (const Column& col : kColumns)
        v.addSubview(platform::TextField::label(NSMakeRect(col.x, top, col.width + 20, 20), col.heading));
    Controller* owner = &c;
    for (int n = 0; n < kBrainStates; ++n) {
        const size_t i = size_t(n);
        const std::string d = std::to_string(n);
        const double y = top - 30 - n * 30;
        v.addSubview(platform::TextField::label(NSMakeRect(kColumns[0].x, y, 40, 20), "BS" + d));
        auto* on = v.add<platform::CheckBox>(NSMakeRect(kColumns[1].x + 4, y, 22, 22), "");
        on->setIdentifier("setOptionOutputSendBS" + d);
        on->setAction([owner, n](platform::Control* s) { owner->OptionOutputSendBS(n, s); });
        c.setOptionOutputSendBS_[i] = on;
        auto* text = v.add<platform::TextField>(NSMakeRect(kColumns[2].x, y, kColumns[2].width, 22), "");
        text->setIdentifier("OptionOutputSendBS" + d + "Str");
        text->setAction([owner, n](platform::Control* s) { owner->sendBSStr(n, s); });
        c.OptionOutputSendBSStr[i] = text;
        auto* number = v.add<platform::TextField>(NSMakeRect(kColumns[3].x, y, kColumns[3].width, 22), "");
        number->setIdentifier("OptionOutputSendBS" + d + "Int");
        number->setAction([owner, n](platform::Control* s) { owner->sendBSInt(n, s); });
        c.OptionOutputSendBSInt[i] = number;
        auto* condition = v.add<platform::PopUpButton>(NSMakeRect(kColumns[4].x, y, kColumns[4].width, 22));
        condition->setIdentifier("popupBS" + d + "Condition");
        for (int k = 0; k < conditionCount(n); ++k) condition->addItemWithTitle(kMotionConditionTitles[k]);
        condition->setAction([owner, n](platform::Control* s) { owner->selectpopupBSCondition(n, s); });
        c.popupBSCondition[i] = condition;
        auto* otherwise = v.add<platform::CheckBox>(NSMakeRect(kColumns[5].x + 4, y, 22, 22), "");
        otherwise->setIdentifier("setOptionOutputElse" + d);
        otherwise->setAction([owner, n](platform::Control* s) { owner->OptionOutputElse(n, s); });
        c.setOptionOutputElse_[i] = otherwise;
    }
}

void buildSettings(Controller& c, platform::View& v, double y) {
    auto check = [&](double x, double w, const char* identifier, const char* title) {
        auto* box = v.add<platform::CheckBox>(NSMakeRect(x, y, w, 22), title);
        box->setIdentifier(identifier);
        return box;
    };
    c.setSerialOutputON_ = check(16, 110, "setSerialOutputON", "Rules on");
    c.setSerialOutputON_->setAction(&c, &Controller::SerialOutputON);
    c.setReturnChar_ = check(130, 60, "setReturnChar", "CR");
    c.setReturnChar_->setAction(&c, &Controller::sendReturnChar);
    c.setNewLineChar_ = check(190, 60, "setNewLineChar", "LF");
    c.setNewLineChar_->setAction(&c, &Controller::sendNewLineChar);
    v.addSubview(platform::TextField::label(NSMakeRect(254, y, 46, 20), "Every"));
    c.popupSerialOutputTiming = v.add<platform::PopUpButton>(NSMakeRect(300, y, 90, 22));
    c.popupSerialOutputTiming->setIdentifier("popupSerialOutputTiming");
    for (const char* t : kMotionPeriodTitles) c.popupSerialOutputTiming->addItemWithTitle(t);
    c.popupSerialOutputTiming->setAction(&c, &Controller::selectpopupSerialOutputTiming);
    c.popupBrainChannel = v.add<platform::PopUpButton>(NSMakeRect(400, y, 120, 22));
    c.popupBrainChannel->setIdentifier("popupBrainChannel");
    for (const char* t : kChannelTitles) c.popupBrainChannel->addItemWithTitle(t);
    c.popupBrainChannel->setAction(&c, &Controller::selectpopupBrainChannel);
}

void buildMotions(Controller& c, platform::View& v, double x, double y) {
    Controller* owner = &c;
    for (const MotionButtonRow& row : kMotionButtonRows) {
        const int k = int(row.button);
        const double bx = x + (k % 6) * 70, by = y - (k / 6) * 32;
        // Each shows whether its motion is on.
        auto* b = v.add<platform::Button>(NSMakeRect(bx, by, 66, 26), row.title,
                                          platform::ButtonType::PushOnPushOff);
        b->setIdentifier(row.identifier);
        b->setAction(
            [owner, button = row.button](platform::Control* s) { owner->MotionButtonAction(button, s); });
        c.motionButtons[size_t(k)] = b;
    }
}

void buildMotionPanel() {
    auto panel = std::make_unique<Panel>();
    panel->controller = std::make_unique<Controller>();
    Controller& c = *panel->controller;
    c.initSL();
    panel->window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Motion Command Rules");
    platform::Window& w = *panel->window;
    c.Window = &w;
    platform::View& v = w.contentView();
    const double top = v.frame().size.height;
    buildSettings(c, v, top - 36);
    buildRules(c, v, top - 76);
    auto* allOff = v.add<platform::Button>(NSMakeRect(16, 20, 110, 26), "All Off");
    allOff->setIdentifier("SetAllOutputOFFSetup");
    allOff->setAction(&c, &Controller::SetAllOutputOFFSetup);
    // The scene as wide as its overlay needs (40 degrees high, about 1.45 : 1).
    auto* scene = v.add<VUdedadazeveGLView>(NSMakeRect(566, top - 330, 420, 290));
    scene->setIdentifier("VUdedadazeveGLView");
    c._glView = scene;
    buildMotions(c, v, 566, top - 372);
    w.center();
    Controller* owner = &c;
    w.willClose = [owner](platform::Window&) {
        owner->windowWillClose();
        release(owner);
    };
    c.timer = platform::RunLoop::main().scheduleTimer(0.01, true, [owner] { owner->timerUpdate(); });
    c.awakeFromNib();
    openPanels().push_back(std::move(panel));
}

}  // namespace

void installMotionPanel() {
    platform::InterfaceRegistry::shared().add("VUdedadazeve", [] { buildMotionPanel(); });
    installPortPaneOutput();
    installMotionFloor();
}

size_t openMotionPanelCount() { return openPanels().size(); }
Controller* motionPanel(size_t index) {
    return index < openPanels().size() ? openPanels()[index]->controller.get() : nullptr;
}
