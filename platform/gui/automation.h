#pragma once
// Scripted use of the GUI, for the screen tests and for looking at windows by hand.
// One command per line; words with spaces are quoted; '#' starts a comment.
//
//   frames N                   let N frames pass
//   load NAME                  load the interface NAME (with no owner)
//   click "TITLE" CONTROL      click a control of the window titled TITLE; CONTROL is
//                              its identifier, or the title of a button
//   print "TITLE" CONTROL      log "GUI: TITLE/CONTROL = VALUE" (the control's text value;
//                              a table's rows of its first column, joined by " | ")
//   title "TITLE" CONTROL      log "GUI: TITLE/CONTROL title = TEXT" (a button's title)
//   windows                    log "GUI: window TITLE" for every visible window
//   geometry                   log "GUI: frame TITLE X Y W H" for every visible window
//                              (screen points, origin top left, title bar included), and
//                              "GUI: drawer TITLE X Y W H" for each of its open drawers
//   tab "TITLE" IDENTIFIER     choose the tab IDENTIFIER of the tab view of the window
//                              titled TITLE, as a click on it does
//   choose "TITLE" CONTROL N   choose item N of the pop-up CONTROL (the cell with tag N of
//                              the matrix CONTROL) of the window titled TITLE, as a user's
//                              choice does (its action runs)
//   close "TITLE"              close the window titled TITLE
//   closebox "TITLE"           click the close box of the window titled TITLE
//   menu "MENU" ["SUB" ...] "ITEM"
//                              click MENU in the menu bar, open each submenu SUB on the
//                              way under the pointer, then click ITEM
//   openmenu "MENU" ["SUB" ...] open MENU (and the submenus) and leave them open
//   clickat X Y                click the screen point (origin top left)
//   drag X1 Y1 X2 Y2           press at the first screen point, move to the second in
//                              steps, release there
//   moveto X Y, down, up       the same one step at a time
//   clickin "TITLE" CONTROL X Y             click, or drag, at points of a control counted
//   dragin "TITLE" CONTROL X1 Y1 X2 Y2      from its top-left corner
//   screenshot PATH ["TITLE"]  save the screen (or the window titled TITLE, as it shows on
//                              the screen) as a PNG file
//   drawn "TITLE"              log "GUI: drawn TITLE N": how many times the window titled
//                              TITLE was drawn on the screen so far
//   waitdrawn "TITLE" N        let frames pass until that window is there and was drawn N
//                              times more (a minute at most: then "GUI: no window titled
//                              TITLE drawn" or "GUI: TITLE not drawn again")
//   waitchange "TITLE" CONTROL let frames pass until the control's value differs from the
//                              value it had when the wait began (a minute at most: then
//                              "GUI: no change of CONTROL")
//   waitvalue "TITLE" CONTROL "VALUE"
//                              let frames pass until the control shows VALUE (a minute at
//                              most: then "GUI: no value VALUE of CONTROL")
//   where "MENU" ["SUB" ...] ["ITEM"]
//                              log "GUI: where ITEM X Y", the screen point (origin top left)
//                              of a menu title or item, once it is drawn (waits till then)
//                              (a menu title folded under the bar's last title, "»", in a
//                              window too narrow for the whole bar: that title's point, and
//                              "GUI: folded MENU")
//   whereentry "MENU"          log "GUI: where entry MENU X Y": the title's own entry, in the
//                              bar or in the open menu of folded titles (waits till drawn)
//   place "TITLE" X Y          put the window's top-left corner (title bar included) at the
//                              screen point (origin top left), as a test's set-up
//   asked                      log "GUI: asked TITLE" once a question is on screen (waits)
//   waitfile PATH              let frames pass until the file PATH exists (a test beside
//                              the program says so when its own events are sent)
//   note TEXT                  log "GUI: note TEXT" (marks how far a script got)
//   cpu                        log "GUI: cpu SECONDS at TIME": the processor time the program
//                              used so far, and the steady clock's time
//   answer N [PATH]            answer the question on screen with its button N, a file
//                              panel's path set to PATH first (waits while none is asked)
//   key Return|Enter|Escape    press the key (to a question on screen, else the key window)
//   clickanswer N              press the button N of the question on screen with the
//                              pointer (waits while none is drawn)
//   quit                       end the GUI
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class View;
}

namespace platform::gui {

class GuiCore;

class Automation {
  public:
    // Reads commands from a file; an unreadable file is logged and gives no commands.
    static Automation fromFile(const std::string& path);
    static Automation fromText(const std::string& text);
    bool done() const { return next_ >= commands_.size() && phase_ == 0; }

    // Before ImGui::NewFrame: where the mouse is and whether it is down, while the
    // automation drives it.
    struct Mouse {
        double x, y;
        bool down;
    };
    std::optional<Mouse> mouse() const { return mouse_; }
    // After the frame was drawn: whether a screenshot is wanted now (its path, and the title of
    // the window to take, empty for the whole screen).
    struct Shot {
        std::string path;
        std::string window;
    };
    std::optional<Shot> screenshotWanted();
    // What a screen host with a window for every window answers: how often a window was
    // drawn, and its window manager's close button pressed (false: no such window).
    std::function<std::optional<uint64_t>(const std::string& title)> framesDrawn;
    std::function<bool(const std::string& title)> pressCloseBox;
    // After the frame's deferred work: runs commands until one needs frames to pass.
    // Returns false when the GUI should end.
    bool step(GuiCore& core);

  private:
    // Whether (x, y) is where the point was the frame before.
    bool stoodStill(double x, double y);
    std::vector<std::vector<std::string>> commands_;
    size_t next_ = 0;
    int wait_ = 0;
    int waitedFrames_ = 0;  // by the waiting command now running
    // A waiting command's minute: when it began, and the control's value it began from.
    struct Deadline {
        std::optional<double> since;
        std::string from;
        // Begins the wait from `value` on its first call; then whether the minute is up.
        bool passed(const std::string& value = {});
        void end() { since.reset(); }
    };
    Deadline deadline_;
    std::optional<uint64_t> drawnFrom_;  // how often the window waited for had been drawn
    int phase_ = 0;  // click phases: 3 move, 2 press, 1 release
    std::optional<Mouse> mouse_;
    std::optional<Shot> screenshot_;
    // Where an item showed the frame before: a pop-up ImGui first lays out at a guess and
    // moves once it knows its size, so a point is told only once it stood still a frame.
    std::optional<std::pair<double, double>> whereBefore_;
};

// Finds a control of an open window by its identifier or a button's title.
View* findControl(const std::string& windowTitle, const std::string& control);

}  // namespace platform::gui
