#pragma once
// The window that asks the user about devices on the network that want the phone link
// ("Phone Pairing"): the addresses waiting for an answer, one a row, and the buttons that
// answer for the chosen row. It is a window like any other, never modal, and it takes no
// key focus when it comes up, so a Return typed during a performance answers nothing.
// Closing it answers every question still open with no. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Button;
class TableView;
class Window;
}  // namespace platform

class PhonePairingWindow {
  public:
    static constexpr const char* kTitle = "Phone Pairing";
    // The user's answer about one address.
    using Answer = std::function<void(const std::string& address, bool allow)>;
    // The user closed the window with questions still open.
    using Dismiss = std::function<void()>;

    PhonePairingWindow(Answer answer, Dismiss dismiss);
    ~PhonePairingWindow();
    PhonePairingWindow(const PhonePairingWindow&) = delete;
    PhonePairingWindow& operator=(const PhonePairingWindow&) = delete;

    // Shows the addresses (oldest first): brings the window up when the list is no longer
    // empty, takes it away when it is. The chosen row stays chosen while its address is listed.
    void show(const std::vector<std::string>& addresses);
    bool isShown() const;
    const std::vector<std::string>& addresses() const { return addresses_; }
    platform::Window* window() const { return window_.get(); }

    // The buttons: answer for the chosen row (the first when none is chosen).
    void allowChosen();
    void refuseChosen();

  private:
    void build();
    void answerChosen(bool allow);
    void hide();

    Answer answer_;
    Dismiss dismiss_;
    std::vector<std::string> addresses_;
    std::unique_ptr<platform::Window> window_;
    platform::TableView* table_ = nullptr;
    // Set while the window is taken away by the program rather than closed by the user.
    bool hiding_ = false;
};
