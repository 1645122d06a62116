#pragma once
// The small windows whose interface files alone say what they hold: the About panel
// ("aboutPirow", and "InfoPanel" of Xelo > About Xelo), "Tolva Brain" ("AMTolvaBrain"), the
// dot window ("MainMenuDot") and the window with a drawer ("MyDocument"). Each is what its
// command names and nothing more. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Window;
}

// One part the program is built with and the licence it comes under.
struct BundledPart {
    const char* name;
    const char* licence;
};
// Every part, in the order the About panel lists them.
const std::vector<BundledPart>& bundledParts();

// The open windows of one of these interfaces, by interface name. The About panel is one for
// the program: a second command brings it to the front.
std::vector<platform::Window*> openInfoWindows(std::string_view interface);

// Registers "aboutPirow", "InfoPanel", "AMTolvaBrain", "MainMenuDot" and "MyDocument".
void registerInfoWindowInterfaces();
