// The screen layout presets: close what is open, then the five main windows at fixed
// frames in a fixed order, then the preset's extra steps. One routine over one table.
#include <array>
#include <iterator>
#include <string>

#include "desktop/document/window_state.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/script/applescript.h"

namespace {

using K = LayoutWindow;
using X = LayoutExtra;
constexpr std::array<K, 5> kTopRow = {K::preferences, K::rawwave, K::bargraph, K::spectrum2D, K::spectrum3D};
constexpr std::array<K, 5> kSpectraFirst = {K::preferences, K::spectrum2D, K::spectrum3D, K::rawwave,
                                            K::bargraph};

// The brain presets stack the five windows in one column in the top-row order; the frames
// depend on the size (1680 has the 1920 column).
using Frames = std::array<WindowFrame, 5>;
constexpr Frames kColumn1920 = {
    {{0, 900, 635, 143}, {0, 900, 635, 200}, {0, 700, 635, 200}, {0, 400, 635, 300}, {0, 0, 635, 400}}};
constexpr Frames kColumn1920B = {
    {{0, 1000, 635, 143}, {0, 950, 635, 250}, {0, 700, 635, 250}, {0, 400, 635, 300}, {0, 0, 635, 400}}};
constexpr Frames kColumn2560 = {
    {{0, 1240, 635, 143}, {0, 1130, 635, 280}, {0, 850, 635, 280}, {0, 450, 635, 400}, {0, 0, 635, 450}}};

// Frames by window kind (Preferences, raw wave, bar graph, 2D, 3D), origin bottom left.
constexpr LayoutPreset kPresets[] = {
    {"showAll1900",
     false,
     kTopRow,
     {{{0, 24, 790, 143},
       {0, 721, 821, 451},
       {825, 720, 976, 451},
       {0, 154, 790, 564},
       {792, 24, 1007, 702}}}},
    {"showAll1900B",
     false,
     kTopRow,
     {{{0, -116, 790, 143},
       {0, 581, 821, 451},
       {825, 580, 976, 451},
       {0, 14, 790, 574},
       {792, -116, 1007, 702}}}},
    {"showAll1600",
     false,
     kSpectraFirst,
     {{{0, 0, 550, 143}, {0, 526, 640, 300}, {640, 526, 608, 300}, {0, 145, 550, 381}, {550, 0, 698, 526}}}},
    {"showAll1440",
     false,
     kSpectraFirst,
     {{{0, 0, 550, 143}, {0, 600, 640, 300}, {640, 600, 740, 300}, {0, 145, 550, 455}, {550, 0, 830, 600}}}},
    {"showAll1280",
     false,
     kTopRow,
     {{{0, 0, 550, 143}, {0, 600, 640, 400}, {640, 600, 640, 400}, {0, 145, 550, 455}, {550, 0, 730, 600}}}},
    {"showAll1280B",
     false,
     kTopRow,
     {{{0, 0, 550, 143}, {0, 426, 640, 282}, {640, 426, 640, 282}, {0, 145, 550, 281}, {550, 0, 730, 426}}}},
    {"showAll1024",
     false,
     kTopRow,
     {{{0, 0, 430, 143}, {0, 470, 510, 282}, {510, 470, 510, 282}, {0, 125, 430, 345}, {430, 0, 592, 470}}}},
    {"showAll1024B",
     false,
     kTopRow,
     {{{0, 0, 430, 143}, {0, 392, 510, 232}, {510, 392, 510, 232}, {0, 125, 430, 267}, {430, 0, 592, 392}}}},
    {"showAllBrain1680", false, kTopRow, kColumn1920, X::none, 1},
    {"showAllBrainQC1680", false, kTopRow, kColumn1920, X::composition, 1},
    {"showAllBrain1Sound1680", true, kTopRow, kColumn1920, X::activate, 1},
    {"showAllBrain1SoundQC1680", true, kTopRow, kColumn1920, X::compositionThenActivate, 1},
    {"showAllBrain1920", false, kTopRow, kColumn1920, X::none, 2},
    {"showAllBrainQC1920", false, kTopRow, kColumn1920, X::composition, 2},
    {"showAllBrain1Sound1920", true, kTopRow, kColumn1920, X::activate, 2},
    {"showAllBrain1SoundQC1920", true, kTopRow, kColumn1920, X::compositionThenActivate, 2},
    {"showAllBrain1920B", false, kTopRow, kColumn1920B, X::none, 2},
    {"showAllBrainQC1920B", false, kTopRow, kColumn1920B, X::composition, 2},
    {"showAllBrain1Sound1920B", true, kTopRow, kColumn1920B, X::activate, 2},
    {"showAllBrain1SoundQC1920B", true, kTopRow, kColumn1920B, X::activateThenComposition, 2},
    {"showAllBrain2560", false, kTopRow, kColumn2560, X::none, 3},
    {"showAllBrainQC2560", false, kTopRow, kColumn2560, X::composition, 3},
    {"showAllBrain1Sound2560", true, kTopRow, kColumn2560, X::activate, 3},
    {"showAllBrain1SoundQC2560", true, kTopRow, kColumn2560, X::compositionThenActivate, 3},
};
static_assert(std::size(kPresets) == 24);

platform::Rect rectOf(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }

// The frame goes to the kind's class-wide controller; the next window of the kind applies it.
void requestFrame(K kind, const WindowFrame& f) {
    switch (kind) {
        case K::preferences: WindowController::sharedWindowController().setWframe(f); break;
        case K::rawwave:
            AMRawwaveGraphController::sharedAMRawwaveGraphController().setWframe(rectOf(f));
            break;
        case K::bargraph: AM2DBarGraphController::sharedAM2DBarGraphController().setWframe(rectOf(f)); break;
        case K::spectrum2D: AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setWframe(f); break;
        case K::spectrum3D: AM3DSpectrumAppController::sharedAM3DSpectrumAppController().setWframe(f); break;
    }
}

constexpr const char* kInterfaces[5] = {"Preferences", "AMRawwaveGraph", "AM2DBarGraph", "AM2DSpectrum",
                                        "AM3DSpectrum"};

// XelosoundA .. the preset's count of them, in order; a script that fails is passed over.
void activateInstances(int count) {
    for (int i = 0; i < count; ++i) {
        const std::string script = std::string("tell application  \"Xelosound") + static_cast<char>('A' + i) +
                                   "\"\nactivate\nend tell";
        SimpleRunAppleScript(script.c_str());
    }
}

// The bottom-left corner of the monitor the control panel stands on (the primary one
// without it).
platform::Point layoutMonitorOrigin() {
    platform::Application& app = platform::Application::shared();
    for (platform::Window* w : app.visibleWindows())
        if (w->title().rfind("Control Panel", 0) == 0)
            for (const platform::Screen& screen : app.screens())
                if (screen.visibleFrame == app.visibleFrameOfScreenWith(w->frame()))
                    return screen.frame.origin;
    return app.screens().front().frame.origin;
}

}  // namespace

std::span<const LayoutPreset> AMAppController::layoutPresets() { return kPresets; }

const char* AMAppController::layoutInterface(LayoutWindow kind) {
    return kInterfaces[static_cast<int>(kind)];
}

bool AMAppController::showLayout(std::string_view name) {
    const LayoutPreset* preset = nullptr;
    for (const LayoutPreset& p : kPresets)
        if (name == p.name) preset = &p;
    if (!preset) return false;
    if (preset->closeAll)
        closeAllWindow(1);
    else
        closeAllBrainWindow(1);
    // The frames are those of one screen: they go on the monitor the control panel is on.
    const platform::Point origin = layoutMonitorOrigin();
    for (K kind : preset->order) {
        WindowFrame f = preset->frames[static_cast<int>(kind)];
        f.x += static_cast<float>(origin.x);
        f.y += static_cast<float>(origin.y);
        requestFrame(kind, f);
        // A window that does not load is passed over quietly; its frame waits for the next.
        platform::InterfaceRegistry::shared().load(kInterfaces[static_cast<int>(kind)], *this);
    }
    auto composition = [this] {
        QCgraphWithText = 4;
        return platform::loadNibNamed("AMGraphBMainMenu", *this);
    };
    switch (preset->extra) {
        case X::none: break;
        case X::composition: composition(); break;
        case X::activate: activateInstances(preset->instances); break;
        case X::compositionThenActivate:
            if (composition()) activateInstances(preset->instances);
            break;
        case X::activateThenComposition:
            activateInstances(preset->instances);
            composition();
            break;
    }
    return true;
}
