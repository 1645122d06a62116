#pragma once
// The launch of a program without its windows: the shell installed with hooks that record
// the start-up steps, the port pane's initialisation and the raw-wave windows asked for
// instead of starting threads and windows; the document registry empty; the interfaces the
// shell registers gone again after the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"

// The steps of applicationDidFinishLaunching up to the first run, in their order.
inline const std::vector<std::string> kStartupSequence = {
    "initMalloc",         "initbitrevAndFFT",      "initbrainSWX",          "recCleare",
    "setWindowSetup",     "setSetToDefault",       "initPortStr",           "SetPortView init",
    "AM2DSpectrumGLView", "AM3DSpectrumGLView",    "AM2DBarGraphView",      "AMRawwaveGraphView",
    "AM2DBarGraphSoundView", "AMRawwaveGraphSoundView", "AM2DSpectrumSoundGLView", "AMController init",
    "AMAppController init", "initSoundNSStr",      "AMFFT init",            "initSL",
    "firstTimeRunAplication",
};

class LaunchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        interfacesBefore = platform::InterfaceRegistry::shared().names();
        installShell();
        resetShellHooks();
        DocumentRegistry::shared().reset();
        applicationisOpened = 0;
        openFromBrainNote = 0;
        auto& hooks = shellHooks();
        hooks.trace = [this](const char* step) { trace.emplace_back(step); };
        // The port pane's first init would start the input stream's threads.
        hooks.initPortPane = [this] { ++portPaneInits; };
        hooks.showAMRawwaveGraph = [this](int n) { rawwaveWindows += n; };
        hooks.initDisplay = [this](const char* view) { views.emplace_back(view); };
    }
    void TearDown() override {
        resetShellHooks();
        DocumentRegistry::shared().reset();
        platform::RunLoop::main().reset();
        applicationisOpened = 0;
        openFromBrainNote = 0;
        // The interfaces the shell registered go again: a later test of the same process
        // finds only those it registers itself (a movie opened from the media browser
        // would otherwise open a movie window that stays).
        platform::InterfaceRegistry& registry = platform::InterfaceRegistry::shared();
        for (const std::string& name : registry.names())
            if (std::find(interfacesBefore.begin(), interfacesBefore.end(), name) == interfacesBefore.end())
                registry.remove(name);
    }

    std::vector<std::string> interfacesBefore;
    Xelo4DrawAppDelegate& delegate = Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate();
    std::vector<std::string> trace, views;
    int portPaneInits = 0;
    int rawwaveWindows = 0;
};
