#include "desktop/output-windows/mode_window.h"

#include <cstdlib>
#include <string>

#include "desktop/output/globals.h"
#include "desktop/output/serial_rules.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;

namespace {

constexpr double kWidth = 780, kHeight = 600;

const char* const kPeriods[] = {"4 s",   "2 s",   "1 s",    "0.5 s",   "0.333 s", "0.25 s",
                                "0.2 s", "0.1 s", "0.05 s", "0.025 s", "0.01 s"};
const char* const kConditions[] = {"v = N",    "v != N",   "v > N",    "v < N",     "v >= N",   "v <= N",
                                   "within 1", "within 2", "within 5", "within 10", "within 20"};

int intOf(platform::Control* sender) { return sender ? static_cast<int>(sender->doubleValue()) : 0; }
int numberOf(platform::Control* sender) {
    return sender ? static_cast<int>(std::strtol(sender->stringValue().c_str(), nullptr, 10)) : 0;
}

// After an action the window shows what the setters stored.
template <class F>
platform::Action then(F f) {
    return [f](platform::Control* sender) {
        f(sender);
        OutputModeWindow::shared().refresh();
    };
}

// The settings' check boxes: outlet, identifier, title, setter.
struct Switch {
    platform::Button* OutputModeWindow::*box;
    const char* identifier;
    const char* title;
    void (*setter)(int on);
    std::atomic<int>* global;
};
const Switch kReports[] = {
    {&OutputModeWindow::setOptionOutputSendRawdata, "setOptionOutputSendRawdata", "Raw data report",
     setOptionOutputSendRawdata, &OptionOutputSendRawdataX},
    {&OutputModeWindow::setOptionOutputSendCoherence, "setOptionOutputSendCoherence", "Coherence report",
     setOptionOutputSendCoherence, &OptionOutputSendCoherenceX},
    {&OutputModeWindow::setOptionOutputSendLRCoherence, "setOptionOutputSendLRCoherence", "Left/right report",
     setOptionOutputSendLRCoherence, &OptionOutputSendLRCoherenceX},
    {&OutputModeWindow::setOptionOutput64, "setOptionOutput64", "64 coherence values", setOptionOutput64,
     &OptionOutput64X},
    {&OutputModeWindow::setSendNumberOnly63, "setSendNumberOnly63", "Values as counts", setSendNumberOnly63,
     &setSendNumberOnly63X},
    {&OutputModeWindow::setSendNumberOnly255, "setSendNumberOnly255", "Values as counts x 4 (max 255)",
     setSendNumberOnly255, &setSendNumberOnly255X},
};

std::unique_ptr<platform::Window> textWindow(const char* title, const char* text,
                                             void (*closeAction)(platform::Window&)) {
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 460, 300), platform::NSTitledWindowMask | platform::NSClosableWindowMask, title);
    platform::View& v = window->contentView();
    auto* body = v.add<platform::TextView>(NSMakeRect(16, 56, 428, v.frame().size.height - 72), text);
    body->setEditable(false);
    auto* close = v.add<platform::Button>(NSMakeRect(344, 16, 100, 26), "Close");
    close->setIdentifier("Close");
    platform::Window* w = window.get();
    close->setAction([w, closeAction](platform::Control*) { closeAction(*w); });
    window->center();
    return window;
}

}  // namespace

OutputModeWindow& OutputModeWindow::shared() {
    static OutputModeWindow* window = new OutputModeWindow();  // lives with the process
    return *window;
}

OutputModeWindow::OutputModeWindow() {
    window_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Serial Output Mode");
    platform::View& v = window_->contentView();
    const double top = v.frame().size.height;
    buildSettings(v, top);
    buildRules(v, top - 214);
    auto button = [&](double x, const char* title, platform::Action action) {
        auto* b = v.add<platform::Button>(NSMakeRect(x, 16, 110, 26), title);
        b->setIdentifier(title);
        b->setAction(std::move(action));
    };
    button(20, "All Off", then([](platform::Control*) { setSetAllOutputOFFSetup(); }));
    button(kWidth - 360, "Formats...", [this](platform::Control*) { format_->makeKeyAndOrderFront(); });
    button(kWidth - 245, "Help...", [this](platform::Control*) { help_->makeKeyAndOrderFront(); });
    button(kWidth - 130, "Close", [this](platform::Control*) { window_->close(); });
    window_->center();

    format_ = textWindow("Output Formats",
                         "The left/right report takes one of four formats:\n"
                         "1  three-letter band names; each value relative to the largest of its line, one "
                         "decimal\n"
                         "2  three-letter band names; whole numbers of at least three digits\n"
                         "3  band names of five characters; peaks with two decimals, coherence with one\n"
                         "4  full band names; five decimals\n\n"
                         "Brain rhythms: 5 bands (eye movement, delta, theta, alpha, beta) or 8 bands (eye "
                         "movement, delta, theta, alpha, low, mid and high beta, gamma), each with the mains "
                         "noise.",
                         [](platform::Window& w) { w.close(); });
    help_ = textWindow("Serial Output Help",
                       "Every period the output sends, for each switched-on rule of rows CH 1 .. Coherence "
                       "CH 2 & CH 3, its text when the brain-state value meets the condition against N, "
                       "else its else text when that is on; with Number the value follows the text, with "
                       "Suffix the suffix text follows it. Lines go to external output port 1, or to the "
                       "device port while port 1 is closed, ended by CR and/or LF, with the pause after "
                       "each line.",
                       [](platform::Window& w) { w.close(); });
    refresh();
}

void OutputModeWindow::buildSettings(platform::View& v, double top) {
    auto check = [&](double x, double y, double w, const char* identifier, const char* title) {
        auto* box = v.add<platform::CheckBox>(NSMakeRect(x, y, w, 22), title);
        box->setIdentifier(identifier);
        return box;
    };
    auto label = [&](double x, double y, double w, const char* text) {
        v.addSubview(platform::TextField::label(NSMakeRect(x, y, w, 20), text));
    };
    double y = top - 40;
    setSerialOutputON = check(20, y, 150, "setSerialOutputON", "Serial output on");
    setSerialOutputON->setAction(then([](platform::Control* s) { ::setSerialOutputON(intOf(s)); }));
    label(190, y, 50, "Every");
    popupSerialOutputTiming = v.add<platform::PopUpButton>(NSMakeRect(240, y, 100, 22));
    popupSerialOutputTiming->setIdentifier("popupSerialOutputTiming");
    for (const char* p : kPeriods) popupSerialOutputTiming->addItemWithTitle(p);
    popupSerialOutputTiming->setAction(
        then([](platform::Control* s) { setpopupSerialOutputTiming(intOf(s)); }));
    label(370, y, 40, "Row");
    popupBrainChannel = v.add<platform::PopUpButton>(NSMakeRect(410, y, 200, 22));
    popupBrainChannel->setIdentifier("popupBrainChannel");
    for (const char* name : kOutputRowNames) popupBrainChannel->menu().addItem(name);
    for (int r = kEvaluatedRows; r < kOutputRows; ++r)
        popupBrainChannel->menu().addItem("Row " + std::to_string(r + 1) + " (stored only)");
    popupBrainChannel->selectItemAtIndex(0);
    popupBrainChannel->setAction(then([](platform::Control* s) { setpopupBrainChannel(intOf(s)); }));
    y -= 34;
    label(20, y, 170, "Pause after a line (ms)");
    OptionOutputDelayTimeStr = v.add<platform::TextField>(NSMakeRect(190, y, 60, 22), "0");
    OptionOutputDelayTimeStr->setIdentifier("OptionOutputDelayTimeStr");
    OptionOutputDelayTimeStr->setAction(then([](platform::Control* s) { DelayTimeStr(numberOf(s)); }));
    setReturnChar = check(280, y, 180, "setReturnChar", "End lines with CR");
    setReturnChar->setAction(then([](platform::Control* s) { ::setReturnChar(intOf(s)); }));
    setNewLineChar = check(470, y, 180, "setNewLineChar", "End lines with LF");
    setNewLineChar->setAction(then([](platform::Control* s) { ::setNewLineChar(intOf(s)); }));
    y -= 34;
    double x = 20;
    for (size_t i = 0; i < std::size(kReports); ++i) {
        const Switch& r = kReports[i];
        if (i == 4) {
            y -= 30;
            x = 20;
        }
        const double w = i == 5 ? 260 : 180;
        auto* box = check(x, y, w, r.identifier, r.title);
        box->setAction(then([setter = r.setter](platform::Control* s) { setter(intOf(s)); }));
        this->*r.box = box;
        x += w + 6;
    }
    y -= 30;
    label(20, y, 110, "Report format");
    for (int f = 0; f < 4; ++f) {
        const std::string name = "setOptionOutputFormat" + std::to_string(f + 1);
        auto* box = check(130 + f * 92, y, 88, name.c_str(), ("Format " + std::to_string(f + 1)).c_str());
        box->setAction(then([f](platform::Control* s) { ::setOptionOutputFormat(f + 1, intOf(s)); }));
        setOptionOutputFormat[static_cast<size_t>(f)] = box;
    }
    static const char* const kRhythms[] = {"5 bands", "8 bands"};
    for (int f = 0; f < 2; ++f) {
        const std::string name = "setOptionBrainRhythmFormat" + std::to_string(f + 1);
        auto* box = check(510 + f * 96, y, 90, name.c_str(), kRhythms[f]);
        box->setAction(then([f](platform::Control* s) { ::setOptionBrainRhythmFormat(f + 1, intOf(s)); }));
        setOptionBrainRhythmFormat[static_cast<size_t>(f)] = box;
    }
}

void OutputModeWindow::buildRules(platform::View& v, double top) {
    struct Column {
        double x, width;
        const char* heading;
    };
    static constexpr Column kColumns[] = {
        {20, 40, "State"},   {62, 40, "Send"},         {100, 92, "Condition"},  {196, 52, "N"},
        {252, 150, "Text"},  {406, 40, "Else"},        {446, 140, "Else text"}, {590, 56, "Value"},
        {648, 46, "Suffix"}, {696, 64, "Suffix text"},
    };
    for (const Column& c : kColumns)
        v.addSubview(platform::TextField::label(NSMakeRect(c.x, top, c.width + 30, 20), c.heading));
    auto field = [&](const Column& c, double y, std::string identifier) {
        auto* f = v.add<platform::TextField>(NSMakeRect(c.x, y, c.width, 22), "");
        f->setIdentifier(std::move(identifier));
        return f;
    };
    auto box = [&](const Column& c, double y, std::string identifier) {
        auto* b = v.add<platform::CheckBox>(NSMakeRect(c.x + 4, y, 22, 22), "");
        b->setIdentifier(std::move(identifier));
        return b;
    };
    for (int n = 0; n < 9; ++n) {
        const size_t i = static_cast<size_t>(n);
        const std::string d = std::to_string(n);
        const double y = top - 30 - n * 30;
        v.addSubview(platform::TextField::label(NSMakeRect(kColumns[0].x, y, 40, 20), "BS" + d));
        setOptionOutputSendBS[i] = box(kColumns[1], y, "setOptionOutputSendBS" + d);
        setOptionOutputSendBS[i]->setAction(
            then([n](platform::Control* s) { ::setOptionOutputSendBS(n, intOf(s)); }));
        auto* condition = v.add<platform::PopUpButton>(NSMakeRect(kColumns[2].x, y, kColumns[2].width, 22));
        condition->setIdentifier("popupBS" + d + "Condition");
        for (const char* c : kConditions) condition->addItemWithTitle(c);
        condition->setAction(then([n](platform::Control* s) { setpopupBSCondition(n, intOf(s)); }));
        popupBSCondition[i] = condition;
        OptionOutputSendBSInt[i] = field(kColumns[3], y, "OptionOutputSendBS" + d + "Int");
        OptionOutputSendBSInt[i]->setAction(then([n](platform::Control* s) { sendBSInt(n, numberOf(s)); }));
        OptionOutputSendBSStr[i] = field(kColumns[4], y, "OptionOutputSendBS" + d + "Str");
        OptionOutputSendBSStr[i]->setAction(
            then([n](platform::Control* s) { sendBSStr(n, s ? s->stringValue() : std::string()); }));
        setOptionOutputXSendBS[i] = box(kColumns[5], y, "setOptionOutputXSendBS" + d);
        setOptionOutputXSendBS[i]->setAction(
            then([n](platform::Control* s) { ::setOptionOutputXSendBS(n, intOf(s)); }));
        OptionOutputSendBSXStr[i] = field(kColumns[6], y, "OptionOutputSendBS" + d + "XStr");
        OptionOutputSendBSXStr[i]->setAction(
            then([n](platform::Control* s) { sendBSXStr(n, s ? s->stringValue() : std::string()); }));
        setNumberOutputXSendBS[i] = box(kColumns[7], y, "setNumberOutputXSendBS" + d);
        setNumberOutputXSendBS[i]->setAction(
            then([n](platform::Control* s) { ::setNumberOutputXSendBS(n, intOf(s)); }));
        setOptionOutputXXSendBS[i] = box(kColumns[8], y, "setOptionOutputXXSendBS" + d);
        setOptionOutputXXSendBS[i]->setAction(
            then([n](platform::Control* s) { ::setOptionOutputXXSendBS(n, intOf(s)); }));
        OptionOutputXXSendBSStr[i] = field(kColumns[9], y, "OptionOutputXXSendBS" + d + "Str");
        OptionOutputXXSendBSStr[i]->setAction(
            then([n](platform::Control* s) { sendXXBSStr(n, s ? s->stringValue() : std::string()); }));
    }
}

platform::Window& OutputModeWindow::OptionOutPutWindow() { return *window_; }
platform::Window& OutputModeWindow::FormatWindow() { return *format_; }
platform::Window& OutputModeWindow::HelpWindow() { return *help_; }

void OutputModeWindow::refresh() {
    setSerialOutputON->setState(SerialOutX.load() != 0);
    const int timing = SerialOutTimingX.load();
    if (timing >= 0 && timing < popupSerialOutputTiming->numberOfItems())
        popupSerialOutputTiming->selectItemAtIndex(timing);
    for (const Switch& r : kReports) (this->*r.box)->setState(r.global->load() != 0);
    for (int f = 0; f < 4; ++f)
        setOptionOutputFormat[static_cast<size_t>(f)]->setState(OptionOutputFormatX.load() == f);
    for (int f = 0; f < 2; ++f)
        setOptionBrainRhythmFormat[static_cast<size_t>(f)]->setState(OptionBrainRhythmFormatX.load() == f);
    OptionOutputDelayTimeStr->setStringValue(std::to_string(DelayTimeSendStringX.load()));
    setReturnChar->setState(setReturnCharX.load() != 0);
    setNewLineChar->setState(setNewLineCharX.load() != 0);
    const int row = brainChannelX.load();
    if (row < 0 || row >= kOutputRows) return;
    popupBrainChannel->selectItemAtIndex(row);
    for (int n = 0; n < 9; ++n) {
        const size_t i = static_cast<size_t>(n);
        setOptionOutputSendBS[i]->setState(OptionOutputSendBSX[n][row].load() != 0);
        const int code = BSConditionX[n][row].load();
        popupBSCondition[i]->selectItemAtIndex(code >= 0 && code < popupBSCondition[i]->numberOfItems() ? code
                                                                                                        : -1);
        OptionOutputSendBSInt[i]->setStringValue(std::to_string(OptionOutputSendBSXint[n][row].load()));
        OptionOutputSendBSStr[i]->setStringValue(OptionOutputSendBSXstr[n][row].get());
        setOptionOutputXSendBS[i]->setState(BSConditionEX[n][row].load() != 0);
        OptionOutputSendBSXStr[i]->setStringValue(OptionOutputSendBSEXstr[n][row].get());
        setNumberOutputXSendBS[i]->setState(BSNumberOutoutEX[n][row].load() != 0);
        setOptionOutputXXSendBS[i]->setState(OptionOutputXXSendBSX[n][row].load() != 0);
        OptionOutputXXSendBSStr[i]->setStringValue(OptionOutputXXSendBSXstr[n][row].get());
    }
}

void installOutputModeWindow() {
    auto& hooks = outputModeWindowHooks();
    hooks.show = [] { OutputModeWindow::shared().OptionOutPutWindow().makeKeyAndOrderFront(); };
    hooks.refresh = [] { OutputModeWindow::shared().refresh(); };
    platform::InterfaceRegistry::shared().add("OptionOutPutWindow", [] { setOptionModeQ(); });
}
