#pragma once
// TCP on the run loop: an IPv4 listener whose accepted connections arrive on a run loop,
// and non-blocking stream pairs (an input and an output stream over one connection)
// whose open, bytes, space, error and end events are delivered on the run loop they are
// scheduled on. Main thread (or the thread of the run loop used) unless noted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/runloop.h"

namespace platform::net {

// An open native socket, closed when the last owner lets it go. Any thread.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

enum class StreamEvent : unsigned {
    None = 0,
    OpenCompleted = 1,
    HasBytesAvailable = 2,
    CanAcceptBytes = 4,
    ErrorOccurred = 8,
    EndEncountered = 16,
};

enum class StreamStatus { NotOpen, Opening, Open, AtEnd, Closed, Error };

class Connection;

// One direction of a connection. Events reach the delegate on the scheduled run loop:
// OpenCompleted once; HasBytesAvailable again after every read while bytes remain;
// CanAcceptBytes once after opening and once after each write as space returns;
// EndEncountered when the peer ended the stream; ErrorOccurred after a failed read,
// write or connect. A closed or released stream reports nothing more.
class Stream : public std::enable_shared_from_this<Stream> {
  public:
    using Delegate = std::function<void(Stream& stream, StreamEvent event)>;
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    void scheduleInRunLoop(RunLoop& loop, unsigned modes = kDefaultRunLoopMode);
    void removeFromRunLoop();
    void open();
    void close();
    StreamStatus status() const { return status_; }
    // The errno of the failure that put the stream in Error, else 0.
    int error() const { return error_; }
    bool isInput() const { return input_; }

  protected:
    Stream(std::shared_ptr<Connection> connection, bool input);
    void deliver(StreamEvent event);
    void deliverLater(StreamEvent event);
    void arm(short events);
    void fail(int error);
    void markEnd();
    std::shared_ptr<Connection> connection_;
    // Output, under splitWritesForTesting: full until the next space event.
    bool heldFull_ = false;

  private:
    friend class Connection;
    void connected(bool ok, int error);
    void onReady(short ready);
    bool input_;
    StreamStatus status_ = StreamStatus::NotOpen;
    int error_ = 0;
    Delegate delegate_;
    RunLoop* loop_ = nullptr;
    unsigned modes_ = kDefaultRunLoopMode;
    std::shared_ptr<FileSource> source_;
};

class InputStream final : public Stream {
  public:
    explicit InputStream(std::shared_ptr<Connection> connection) : Stream(std::move(connection), true) {}
    // Up to size bytes: the count, 0 at the end of the stream, -1 on a failure.
    long read(uint8_t* buffer, size_t size);
    bool hasBytesAvailable() const;
};

class OutputStream final : public Stream {
  public:
    explicit OutputStream(std::shared_ptr<Connection> connection) : Stream(std::move(connection), false) {}
    // As many of the bytes as the connection takes now (maybe fewer), or -1 on a failure.
    long write(const uint8_t* bytes, size_t size);
    bool hasSpaceAvailable() const;

    // Tests: while `bytes` is above 0, a write takes at most that many bytes, and after one
    // that took fewer than it was offered the stream is full until its next space event, as
    // a connection whose buffer filled in the middle of a write is. 0 ends it. Any thread.
    static void splitWritesForTesting(size_t bytes);
};

struct StreamPair {
    std::shared_ptr<InputStream> input;
    std::shared_ptr<OutputStream> output;
};

// Streams over an accepted, connected socket; the socket closes when both are released.
StreamPair streamsOnSocket(std::shared_ptr<Socket> socket);
// Streams that connect to host:port (an IPv4 or IPv6 address, or a host name) when opened;
// a failed connection reports ErrorOccurred. Both empty when the host cannot be resolved.
StreamPair connectStreams(const std::string& host, int port);

// A peer's address as the listener reports it (the bytes of a socket address): its text
// ("192.168.1.23"; an IPv4 address carried in IPv6 as IPv4), empty when the bytes are no
// IPv4 or IPv6 address. Any thread.
std::string peerAddressText(const std::vector<uint8_t>& address);
// Whether the address is one of this machine's loopback addresses (127.0.0.0/8, ::1).
bool isLoopbackPeer(const std::vector<uint8_t>& address);
// The socket address bytes of an IPv4 or IPv6 address text (port 0), empty when the text is
// none; what the listener would report for a peer at that address.
std::vector<uint8_t> peerAddressBytes(const std::string& text);

// A listening IPv4 TCP socket on the any-address, port chosen by the system.
class Listener {
  public:
    enum class Status { Ok, NoSocket, BindFailed };
    // The accepted socket and the peer's address bytes (empty when unknown).
    using AcceptAction = std::function<void(std::shared_ptr<Socket> socket, std::vector<uint8_t> address)>;

    Listener() = default;
    ~Listener() { stop(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Creates the socket (SO_REUSEADDR), binds and listens, and watches it on the loop.
    Status start(RunLoop& loop, AcceptAction onAccept, unsigned modes = kCommonRunLoopModes);
    // The bound port in host byte order (0 before a successful start).
    uint16_t port() const { return port_; }
    bool isListening() const { return socket_ != nullptr; }
    void stop();

    // Tests: the next `count` socket creations fail as if the system had none to give.
    static void failSocketCreationForTesting(int count);

  private:
    std::shared_ptr<Socket> socket_;
    std::shared_ptr<FileSource> source_;
    uint16_t port_ = 0;
};

}  // namespace platform::net
