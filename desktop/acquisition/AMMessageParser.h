#pragma once
// Turns a MIDI packet list into messages for a delegate. This parser yields no
// messages; each list also runs one read step of the acquisition device.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/foundation/data.h"

class AMMessageParser;

class AMMessageParserDelegate {
  public:
    virtual ~AMMessageParserDelegate() = default;
    // parser:didReadMessages: — messages is null when the list gave none.
    virtual void parser(AMMessageParser* parser, const std::vector<platform::Data>* messages) = 0;
};

// Main thread (the message queue's receiving thread).
class AMMessageParser {
  public:
    AMMessageParser() = default;
    AMMessageParser(const AMMessageParser&) = delete;
    AMMessageParser& operator=(const AMMessageParser&) = delete;

    AMMessageParserDelegate* delegate() const { return nonretainedDelegate; }
    void setDelegate(AMMessageParserDelegate* delegate) { nonretainedDelegate = delegate; }

    // Walks the packets of a list of `length` bytes (never past its end), then runs
    // one device read step and tells the delegate once.
    void takePacketList(const uint8_t* packetList, size_t length);
    // The messages of one packet: none.
    const std::vector<platform::Data>* messagesForPacket(const uint8_t* packet);

  private:
    AMMessageParserDelegate* nonretainedDelegate = nullptr;
    std::mutex readingSysExLock;  // kept for system-exclusive reading; nothing takes it yet
};
