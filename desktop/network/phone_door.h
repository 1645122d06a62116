#pragma once
// The phone link's door: which peers may take the link. The wire format has no login, so the
// door goes by the peer's address: a peer on this machine (loopback, which reaches the session
// bus anyway) comes in; a peer on the network comes in when its address is one of the paired
// phones, or once the user has allowed it on a sheet naming the address (it is then paired).
// An address the user refused is not asked about again while the door lives, and one
// question at a time is open: connections meanwhile from unknown addresses are closed.
//
// The paired phones are a setting, like the update server: the file "Xelo Paired Phones" in
// the preferences folder, one address a line.
//
// Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Window;
}

class PhoneDoor {
  public:
    static constexpr const char* kPairedPhonesFile = "Xelo Paired Phones";

    enum class Verdict { Take, Ask, Refuse };
    // What to do with a connection from the address (the bytes the listener reports).
    Verdict judge(const std::vector<uint8_t>& address) const;

    // Shows the pairing sheet on the window; true when the user allowed the address, which
    // is then paired. The first button refuses, so an answer nobody gives lets nobody in.
    bool ask(const std::string& address, platform::Window* window);
    bool asking() const { return asking_; }

    // The setting: the paired addresses, and adding one (false when it cannot be written).
    static std::vector<std::string> pairedPhones();
    static bool pair(const std::string& address);

  private:
    std::set<std::string> refused_;
    bool asking_ = false;
};
