#pragma once
// A small phone for the link tests: finds the desktop's service through the service
// directory, connects with a plain blocking socket, and sends and reads 68-byte records,
// whole or split across writes. Used from the test's thread; the desktop's main run loop
// must be pumped for the desktop side to act.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/network/phone_record.h"

class PhonePeer {
  public:
    PhonePeer() = default;
    ~PhonePeer();
    PhonePeer(const PhonePeer&) = delete;
    PhonePeer& operator=(const PhonePeer&) = delete;

    // Browses for the link's service type and resolves the first one found (on a run loop
    // of its own); false when none appears within the time.
    bool find(double seconds = 3.0);
    const std::string& serviceName() const { return name_; }
    int port() const { return port_; }

    // Connects to the found (or given) port on 127.0.0.1.
    bool connect(int port = 0);
    // Plays the peer of a connection accepted elsewhere: takes the connected, blocking socket.
    void adopt(int fd);
    bool connected() const { return fd_ >= 0; }
    // Ends the connection: an orderly end, or a reset the desktop reads as a failure.
    void close(bool reset = false);

    bool sendBytes(const uint8_t* bytes, size_t size);
    bool sendRecord(const phonelink::Record& record) { return sendBytes(record.data(), record.size()); }
    bool sendRecord(int MSG1, int MSG2, int MSG3, const uint8_t* data = nullptr) {
        return sendRecord(phonelink::makeRecord(MSG1, MSG2, MSG3, data));
    }
    // Writes what the connection takes now without waiting (the desktop's socket and this
    // side's buffer full); the number of bytes written. A test that drives both sides from
    // its own thread keeps the desktop's socket full with it before each turn.
    size_t sendWhatFits(const uint8_t* bytes, size_t size);
    // Writes many bytes from a thread of its own (joined by waitSent or the destructor).
    void sendInBackground(std::vector<uint8_t> bytes);
    bool waitSent();
    // Whether the background write is still going.
    bool sending() const { return sending_; }

    // The next whole record, or nothing when none arrives within the time.
    std::optional<phonelink::Record> readRecord(double seconds = 1.0);
    // Whether the desktop ended the connection (a read of 0 or an error) within the time.
    bool sawEnd(double seconds = 1.0);

  private:
    int fd_ = -1;
    std::string name_;
    int port_ = 0;
    std::vector<uint8_t> pending_;
    std::thread sender_;
    std::atomic<bool> sending_{false};
    bool sendOk_ = true;
};
