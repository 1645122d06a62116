#pragma once
// The phone link's door: which peers may take the link. The wire format has no login, so the
// door goes by the peer's address: a peer on this machine (loopback, which reaches the session
// bus anyway) comes in; a peer on the network comes in when its address is one of the paired
// phones, or once the user has allowed it (it is then paired).
//
// The question is no modal panel: a stranger on the network must not be able to stop a
// performance by asking. The door keeps the open questions as a list that the pairing
// window shows and that waits for the user while everything else goes on. An address asks
// once however often it connects meanwhile; an address the user refused is not asked about
// again while the door lives; at most kMaxQuestions addresses wait at once, and more are
// turned away.
//
// The paired phones are a setting, like the update server: the file "Xelo Paired Phones" in
// the preferences folder, one address a line.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class PhoneDoor {
  public:
    static constexpr const char* kPairedPhonesFile = "Xelo Paired Phones";
    static constexpr size_t kMaxQuestions = 8;

    // Full: the address would be asked about, but kMaxQuestions wait already.
    enum class Verdict { Take, Ask, Refuse, Full };
    // What to do with a connection from the address (the bytes the listener reports): Ask
    // also for an address whose question is open already (no second question comes of it).
    Verdict judge(const std::vector<uint8_t>& address) const;

    // Opens the question about the address; false when it was open already.
    bool ask(const std::string& address);
    // The user's answer: allowing pairs the address. False when no question about the
    // address was open.
    bool answer(const std::string& address, bool allow);
    // The open questions, oldest first.
    const std::vector<std::string>& questions() const { return questions_; }
    bool isAsking(const std::string& address) const;
    // Drops the open questions unanswered (the link they were for has gone).
    void forgetQuestions() { questions_.clear(); }

    // The setting: the paired addresses, and adding one (false when it cannot be written).
    static std::vector<std::string> pairedPhones();
    static bool pair(const std::string& address);

  private:
    std::set<std::string> refused_;
    std::vector<std::string> questions_;
};
