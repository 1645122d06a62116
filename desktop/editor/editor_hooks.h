#pragma once
// What the brain-note window asks of subsystems above it or built after it: the shell's
// shared controllers, the channel switch and printing. Each starts empty (nothing
// happens). Main thread only.
#include <functional>
#include <string>
#include <vector>

class Xelo4DrawWindowController;

struct EditorHooks {
    // The second init of the port pane, the worker-connection controller and the application
    // controller, in this order (the first brain-note window sends it).
    std::function<void()> initSharedControllers;
    // Opens files dropped on a note's canvas when every one is a document the program opens
    // (brain notes, preference files), as File > Open does; false, opening nothing, otherwise.
    std::function<bool(const std::vector<std::string>& paths)> openDocumentFiles;
    // Prints the window's document; empty while the program cannot print.
    std::function<void(Xelo4DrawWindowController& controller)> printDocument;

    // What a script's brain-channel and view settings reach: the shared view of an analysis
    // window (kind 1 raw wave, 2 bar graph, 3 waterfall, 4 waterfall BS), the FFT pane, the
    // application controller's transport and the port pane. The shell fills them in.
    struct ScriptedWindows {
        std::function<void(int kind, int number)> setDemoNumberA, setDemoNumberB;
        std::function<void(int index)> setFFTpoint;
        std::function<void(int state)> setPause;
        std::function<void()> setPlayMode, setRecMode, offPortByManualy, setAutoPortON;
        std::function<void(int mode)> setsamplingF;
    } scripted;

    // The 3D spectrum model's flashing square (state, record). The shell fills them in.
    std::function<void(int state, int record)> setONFlashBSdisplay, setOffFlashBSdisplay;
};

EditorHooks& editorHooks();
