#pragma once
// Test hooks of the program, no other use: connecting to a named peer as soon as it is
// listed (--connect), a script of user steps run on the main run loop (--drive) and the
// state the tests read back (--dump-state). Main thread only.
//
// Script lines (blank lines and lines starting with # are skipped):
//   touch X Y                 a tap at screen point X, Y
//   drag X1 Y1 X2 Y2          a finger from one point to the other in ten steps
//   open N                    opens entry N of the main menu, as its row does
//   bar N                     a tap on segment N of the transport bar of the screen on top
//                             (a touch screen's or the main screen's), where it is drawn
//   pick NAME                 chooses the peer NAME in the waiting panel (waits for it)
//   send M I V | release M I V   a press or release record through the screens' entry point
//   text WORDS                the text screen's text record
//   wait SECONDS
//   waitfor connected|listening [SECONDS]     (30 s when not given)
//   waitfor alert TITLE                       (any alert shown since the script began)
//   answer alert [BUTTON]     taps a button of the topmost alert (the first when not named)
//   dump                      writes the state file now
//   shot FILE                 writes the screen as PNG
//   quit                      ends the program
// A step that waits longer than its time ends the program with "Driver: ... timed out".
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/runloop.h"

namespace pulvane {
class AppDelegate;
}
namespace phone {
class ImageSegmentedControl;
}

namespace pulvaneapp {

class Driver {
  public:
    Driver(pulvane::AppDelegate& app, std::string connectName, std::string dumpPath);
    ~Driver();
    // False (with a line on standard error) when the script cannot be read.
    bool loadScript(const std::string& path);
    void start();
    void dumpState() const;
    // The segments of the transport bar of the screen on top, or null.
    phone::ImageSegmentedControl* transportBar() const;

  private:
    bool step();
    bool runLine(const std::string& line);
    void fail(const std::string& why);

    pulvane::AppDelegate& app_;
    std::string connect_;
    bool connectAsked_ = false;
    std::string dumpPath_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    double waitUntil_ = -1;  // steady seconds; the step under way waits until then
    std::shared_ptr<platform::Timer> timer_;
    size_t alertsAtStart_ = 0;
};

}  // namespace pulvaneapp
