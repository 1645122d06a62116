#pragma once
// Lays out a pane's controls in rows from the top, left to right, and makes the popups and
// radio matrices the panes build from tables. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"

class PaneLayout {
  public:
    // A root view of that size for the pane; rows start at its top.
    PaneLayout(std::unique_ptr<platform::View>& root, double width, double height);

    // Starts a row of that height below the previous one, back at the left margin.
    void row(double height = 26);
    void skip(double width) { x_ += width; }
    // Adds a view of that width in the current row, as high as the row allows.
    template <class T, class... Args>
    T* add(double width, Args&&... args) {
        T* v =
            root_->add<T>(platform::NSMakeRect(x_, y_, width, rowHeight_ - 4), std::forward<Args>(args)...);
        x_ += width + 6;
        return v;
    }
    platform::TextField* label(double width, std::string text);
    // A check box named (identifier) after its outlet.
    platform::Button* checkBox(double width, std::string title, const char* outlet);
    platform::PopUpButton* popup(double width, const char* outlet);
    // A radio matrix of cells titled in order, tags 0.., laid out in `rows` rows.
    platform::Matrix* radios(double width, int rows, const std::vector<std::string>& titles,
                             const char* outlet);
    // A non-editable field that shows a value.
    platform::TextField* display(double width, const char* outlet);
    platform::TextField* input(double width, const char* outlet);
    platform::Slider* slider(double width, double min, double max, const char* outlet);
    platform::ColorWell* colorWell(double width, const char* outlet);
    platform::View& root() { return *root_; }

  private:
    platform::View* root_;
    double x_ = 10, y_;
    double rowHeight_ = 26;
};

// Empties a popup, adds the items in order and selects `selected` (nothing when it is
// outside the list).
void fillPopup(platform::PopUpButton* popup, const std::vector<std::string>& items, int selected);
