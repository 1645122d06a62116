#include "desktop/output-windows/port_window.h"

#include <string>

#include "desktop/output/globals.h"
#include "desktop/output/serial_rules.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;

namespace {

constexpr double kWidth = 340, kHeight = 330;

const char* const kSpeeds[] = {"2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400"};

// The boxes of one group: (outlet, identifier, title, setter); a click calls the setter with
// the box's new state, and the setter ticks the group's box of the stored code.
struct Choice {
    platform::Button* OutputPortWindow::*box;
    const char* identifier;
    const char* title;
    void (*setter)(int on);
};
const Choice kChoices[] = {
    {&OutputPortWindow::setOptionOutputData6bit, "setOptionOutputData6bit", "6 bits",
     setOptionOutputData6bit},
    {&OutputPortWindow::setOptionOutputData7bit, "setOptionOutputData7bit", "7 bits",
     setOptionOutputData7bit},
    {&OutputPortWindow::setOptionOutputData8bit, "setOptionOutputData8bit", "8 bits",
     setOptionOutputData8bit},
    {&OutputPortWindow::setOptionOutputNoParity, "setOptionOutputNoParity", "No parity",
     setOptionOutputNoParity},
    {&OutputPortWindow::setOptionOutputOddParity, "setOptionOutputOddParity", "Odd parity",
     setOptionOutputOddParity},
    {&OutputPortWindow::setOptionOutputEvenParity, "setOptionOutputEvenParity", "Even parity",
     setOptionOutputEvenParity},
    {&OutputPortWindow::setOptionOutputCTSflowOFF, "setOptionOutputCTSflowOFF", "CTS flow control off",
     setOptionOutputCTSflowOFF},
    {&OutputPortWindow::setOptionOutputCTSflowON, "setOptionOutputCTSflowON", "CTS flow control on",
     setOptionOutputCTSflowON},
};
constexpr int kGroupOf[] = {0, 0, 0, 1, 1, 1, 2, 2};
static_assert(std::size(kGroupOf) == std::size(kChoices));

}  // namespace

OutputPortWindow& OutputPortWindow::shared() {
    static OutputPortWindow* window = new OutputPortWindow();  // lives with the process
    return *window;
}

OutputPortWindow::OutputPortWindow() {
    window_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Output Port");
    platform::View& v = window_->contentView();
    double y = v.frame().size.height - 40;
    auto* title = v.add<platform::TextField>(NSMakeRect(20, y, kWidth - 40, 20), "Port 1", false);
    title->setIdentifier("port");
    portTitle = title;
    y -= 34;
    v.addSubview(platform::TextField::label(NSMakeRect(20, y, 100, 20), "Speed (baud)"));
    popupOutportBPS = v.add<platform::PopUpButton>(NSMakeRect(130, y, 180, 22));
    popupOutportBPS->setIdentifier("popupOutportBPS");
    for (const char* speed : kSpeeds) popupOutportBPS->addItemWithTitle(speed);
    popupOutportBPS->setAction([](platform::Control* sender) {
        if (sender) setpopupOutportBPS(static_cast<int>(sender->doubleValue()));
    });
    y -= 36;
    int group = 0;
    double x = 20;
    for (size_t i = 0; i < std::size(kChoices); ++i) {
        if (kGroupOf[i] != group) {
            group = kGroupOf[i];
            y -= 40;
            x = 20;
        }
        const Choice& c = kChoices[i];
        const double width = group == 2 ? 150 : 95;
        auto* box = v.add<platform::CheckBox>(NSMakeRect(x, y, width, 22), c.title);
        box->setIdentifier(c.identifier);
        box->setAction([setter = c.setter](platform::Control* sender) {
            setter(sender ? static_cast<int>(sender->doubleValue()) : 0);
        });
        this->*c.box = box;
        x += width + 5;
    }
    auto button = [&](double bx, const char* label, void (*action)()) {
        auto* b = v.add<platform::Button>(NSMakeRect(bx, 16, 100, 26), label);
        b->setIdentifier(label);
        b->setAction([action](platform::Control*) { action(); });
    };
    button(kWidth - 230, "Default", SetToDefaultPortSetup);
    button(kWidth - 120, "Close", CloseOptionPortSetup);
    window_->center();
    refresh();
}

platform::Window& OutputPortWindow::OptionPortWindow() { return *window_; }

void OutputPortWindow::refresh() {
    const int port = OptionPortWindowNumber.load();
    portTitle->setStringValue(port > 0 ? "Port " + std::to_string(port) : "No port");
    if (port < 1 || port > 3) return;
    const int p = port - 1;
    const int codes[3] = {OutportDatabit[p].load(), OutportParity[p].load(),
                          OutportCTSflowControl[p].load() != 0};
    int index[3] = {0, 0, 0};
    for (size_t i = 0; i < std::size(kChoices); ++i) {
        const int g = kGroupOf[i];
        (this->*kChoices[i].box)->setState(index[g] == codes[g] ? 1 : 0);
        ++index[g];
    }
    const int speed = OutportBPS[p].load();
    if (speed >= 0 && speed < popupOutportBPS->numberOfItems()) popupOutportBPS->selectItemAtIndex(speed);
}

void installOutputPortWindow() {
    auto& hooks = outputPortWindowHooks();
    hooks.show = [] { OutputPortWindow::shared().OptionPortWindow().makeKeyAndOrderFront(); };
    hooks.close = [] { OutputPortWindow::shared().OptionPortWindow().close(); };
    hooks.refresh = [] { OutputPortWindow::shared().refresh(); };
    platform::InterfaceRegistry::shared().add("OptionPortWindow", [] { setOptionPortQ(1); });
}
