#pragma once
// What the brain-note window asks of subsystems above it or built after it: the shell's
// shared controllers, the channel switch and printing. Each starts empty (nothing
// happens). Main thread only.
#include <functional>

class Xelo4DrawWindowController;

struct EditorHooks {
    // The second init of the port pane, the worker-connection controller and the application
    // controller, in this order (the first brain-note window sends it).
    std::function<void()> initSharedControllers;
    // The channel pop-up chose a page.
    std::function<void(Xelo4DrawWindowController& controller, int page)> setSelect;
    // Prints the window's document; empty while the program cannot print.
    std::function<void(Xelo4DrawWindowController& controller)> printDocument;
};

EditorHooks& editorHooks();
