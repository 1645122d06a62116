#pragma once
// The phone server composition window ("PhoneServer"): the "LatheCrop3Server" composition
// fed with the phone link panel's band and rotation values and the link's status. The first
// time the window becomes key it starts the phone link (the panel's window, loaded under
// "AMDrawerSoundXz") with start values of its own; closing it quits the program the way the
// Quit command does. Main thread only.
#include <memory>

#include "desktop/network/music_player.h"

namespace platform {
class Control;
class Window;
namespace composer {
class CompositionView;
}
}  // namespace platform

class AppController {
  public:
    AppController();
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    static void registerInterface();
    // Loads the window and its controller; null when it cannot ("Failed to load PhoneServer.nib").
    static AppController* showPhoneServer();
    // The controller of the open window, or null.
    static AppController* current();

    // Loads the composition from the resources and starts listening for
    // "needUpdateQCimageNotification".
    void awakeFromNib();
    void windowDidBecomeKey();
    void windowWillClose();

    void changeColorToBlue(platform::Control* sender);
    // Loads the phone link window, then writes the start values into the panel's globals and
    // the composition; nothing of that when the window cannot be loaded.
    void StartServer();
    void needStartServer(platform::Control* sender);
    void openROzIvediServer(platform::Control* sender);
    void needUpdateQCimage() { updateQCimage(); }
    // The composition's inputs from the current globals and the link's status text.
    void updateQCimage();

    // Music-player commands (play and pause once until another has run).
    void PlayiTune() { gates_.run(phonelink::PlayerCommand::Play); }
    void PauseiTune() { gates_.run(phonelink::PlayerCommand::Pause); }
    void NextTrackiTune() { gates_.run(phonelink::PlayerCommand::NextTrack); }
    void PreviousTrackiTune() { gates_.run(phonelink::PlayerCommand::PreviousTrack); }
    const phonelink::MusicPlayerGates& gates() const { return gates_; }

    static constexpr const char* kInterfaceName = "PhoneServer";
    static constexpr const char* kWindowTitle = "Phone Server Composition";

    // Outlets.
    std::unique_ptr<platform::Window> window;
    platform::composer::CompositionView* qcView = nullptr;

  private:
    void setNumericInputs();
    phonelink::MusicPlayerGates gates_{4};
};
