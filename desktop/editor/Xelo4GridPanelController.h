#pragma once
// The grid panel: a small floating panel that shows and edits the grid of the canvas in the
// current main window (snap switch, display switch, spacing, colour) with a sample of the
// grid; and the grid drawing the sample and the canvas share. Main thread only.
#include <memory>

#include "desktop/document/graphic.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/quartz/canvas2d.h"

class Xelo4GraphicView;
class Xelo4GridPanelController;

// Draws the grid lines of spacing s that fall inside the rectangle, on the lattice of the
// origin, stroked once with the thinnest line.
void Xelo4DrawGridWithSettingsInRect(platform::Canvas2D& canvas, double spacing, const platform::Color& color,
                                     const GraphicRect& rect, platform::Point origin);

// The sample of the grid in the panel.
class Xelo4GridView : public platform::QuartzView {
  public:
    explicit Xelo4GridView(platform::Rect frame, Xelo4GridPanelController* controller)
        : platform::QuartzView(frame), controller(controller) {}
    bool isFlipped() const override { return true; }
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    Xelo4GridPanelController* controller;
};

class Xelo4GridPanelController {
  public:
    static Xelo4GridPanelController& sharedGridPanelController();
    ~Xelo4GridPanelController();

    // The panel ("GridPanel"), loaded on first use.
    platform::Window* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    void showWindow(platform::Control* sender);
    void windowDidLoad();
    void setMainWindow(platform::Window* window);
    Xelo4GraphicView* inspectingGraphicView() const { return inspecting_; }

    bool snapsToGrid() const;
    bool showsGrid() const;
    double gridSpacing() const;
    platform::Color gridColor() const;
    void updatePanel();

    void snapsToGridCheckboxAction(platform::Control* sender);
    void showsGridCheckboxAction(platform::Control* sender);
    void gridSpacingSliderAction(platform::Control* sender);
    void gridColorWellAction(platform::Control* sender);

    // Outlets and the window the builder makes.
    platform::CheckBox* snapsToGridCheckbox = nullptr;
    platform::CheckBox* showsGridCheckbox = nullptr;
    platform::Slider* gridSpacingSlider = nullptr;
    platform::ColorWell* gridColorWell = nullptr;
    Xelo4GridView* gridView = nullptr;
    std::unique_ptr<platform::Window> window_;

  private:
    Xelo4GridPanelController() = default;
    Xelo4GraphicView* inspecting_ = nullptr;
};
