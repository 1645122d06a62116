#pragma once
// The tool palette: a small floating panel from which the user picks what a press on a
// brain-note canvas does: select and move (the arrow), or create a rectangle, an oval, a
// line or a text area. Made on first use, kept for the run. Main thread only.
#include <memory>
#include <string>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

class Xelo4ToolPaletteController {
  public:
    static Xelo4ToolPaletteController& sharedXelo4ToolPaletteController();

    // The tools by row: 0 the arrow, then the graphic classes they create.
    static constexpr const char* kToolClasses[] = {"", "Xelo4Rectangle", "Xelo4Circle", "Xelo4Line",
                                                   "Xelo4TextArea"};
    static constexpr int kToolCount = 5;

    // The panel ("ToolPalette"), loaded on first use.
    platform::Window* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    void showWindow(platform::Control* sender);
    void windowDidLoad();
    // The matrix's action.
    void selectToolAction(platform::Control* sender);
    // The class name of the selected row's tool; empty for the arrow and any other row.
    std::string currentGraphicClass() const;
    void selectArrowTool();
    // Selects a row as a click on it does (tests, menus).
    void selectRow(int row);

    // Outlet and the window the builder makes.
    platform::Matrix* toolButtons = nullptr;
    std::unique_ptr<platform::Window> window_;

  private:
    Xelo4ToolPaletteController() = default;
    int row_ = 0;  // the selected tool while the panel is not loaded
};
