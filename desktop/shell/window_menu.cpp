#include "desktop/shell/window_menu.h"

#include <iterator>

#include "desktop/shell/AMAppController.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

namespace {

struct WindowCommand {
    const char* title;
    void (AMAppController::*action)(platform::Control*);
};

constexpr WindowCommand kCommands[] = {
    {"Rawwave Window", &AMAppController::showAMRawwaveGraph},
    {"Rawwave Window in Front", &AMAppController::showAMRawwaveGraphFront},
    {"Bargraph Window", &AMAppController::showAM2DBarGarph},
    {"Bargraph Window in Front", &AMAppController::showAM2DBarGarphFront},
    {"Waterfall Window", &AMAppController::showAM2DSpectrum},
    {"Waterfall Window in Front", &AMAppController::showAM2DSpectrumFront},
    {"Waterfall Window in Stereo", &AMAppController::showAM2DSpectrumFrontStereo},
    {"Front Window: Wave CH1 CH2", &AMAppController::showFrontWindowWave},
    {"Front Window: Wave CH3 CH4", &AMAppController::showFrontWindowWave2},
    {"Front Window: Bars CH1 CH2", &AMAppController::showFrontWindowWaveD},
    {"Front Window: Mirrored Bars CH1 CH2", &AMAppController::showFrontWindowWaveE},
    {"Front Window: Bars CH3 CH4", &AMAppController::showFrontWindowWaveD2},
    {"Front Window: Mirrored Bars CH3 CH4", &AMAppController::showFrontWindowWaveE2},
    {"Composition Graph: Butterfly", &AMAppController::startQCgraph8},
    {"Composition Graph: Rings", &AMAppController::startQCgraph16},
    {"Composition Graph: Lines", &AMAppController::startQCgraph32},
    {"Composition Graph: Radar", &AMAppController::startQCgraphA},
    {"Composition Graph: Heat Map", &AMAppController::startQCgraphB},
    {"Composition Graph: Mirror", &AMAppController::startQCgraphC},
    {"Composition Graph from File...", &AMAppController::startQCgraph64},
};
static_assert(std::size(kCommands) == 20);

}  // namespace

platform::Menu& installWindowMenu() {
    platform::Menu& bar = platform::Application::shared().mainMenu();
    platform::MenuItem* item = bar.itemWithTitle("Window");
    platform::Menu* menu = item && item->submenu() ? item->submenu() : bar.addSubmenu("Window");
    int at = 0;
    for (const WindowCommand& c : kCommands) {
        // Once only; a window of the same title in the list below is no command.
        const platform::MenuItem* same = menu->itemWithTitle(c.title);
        if (same && same->tag() == kWindowCommandTag) continue;
        auto entry =
            std::make_unique<platform::MenuItem>(c.title, [action = c.action](platform::Control* sender) {
                (AMAppController::sharedAMAppController().*action)(sender);
            });
        entry->setTag(kWindowCommandTag);
        menu->insertItem(std::move(entry), at++);
    }
    if (at > 0 && !(menu->numberOfItems() > at && menu->itemAtIndex(at)->isSeparatorItem()))
        menu->insertItem(platform::MenuItem::separatorItem(), at);
    menu->update();
    return *menu;
}
