#pragma once
// The phone link's listener: an IPv4 TCP socket on a port the system chooses, published
// as a network service, handing each accepted connection's stream pair to its delegate.
// One object per listening period: never restarted. Main thread only.
//
// Both programs build it from this source; it reads no program's state. What a program
// does beyond telling the delegate when the publication succeeded it hangs on didPublish.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/service.h"
#include "platform/net/socket.h"

class TCPServer;

inline constexpr const char* kTCPServerErrorDomain = "TCPServerErrorDomain";
enum TCPServerErrorCode : int {
    kTCPServerCouldNotBindToIPv4Address = 1,
    kTCPServerNoSocketsAvailable = 3,
};

struct TCPServerError {
    std::string domain;
    int code = 0;
};

// What the server tells its owner; every method is optional (answering = overridden).
class TCPServerDelegate {
  public:
    virtual ~TCPServerDelegate() = default;
    virtual bool answersServerDidEnableBonjour() const { return false; }
    virtual void serverDidEnableBonjour(TCPServer* server, const std::string& name);
    virtual bool answersDidNotEnableBonjour() const { return false; }
    virtual void server_didNotEnableBonjour(TCPServer* server, int errorCode);
    virtual bool answersDidAcceptConnection() const { return false; }
    // `address`: the peer's socket address bytes as accepted (empty when unknown).
    virtual void didAcceptConnectionForServer(TCPServer* server,
                                              std::shared_ptr<platform::net::InputStream> input,
                                              std::shared_ptr<platform::net::OutputStream> output,
                                              const std::vector<uint8_t>& address);
};

class TCPServer {
  public:
    TCPServer() = default;  // init
    ~TCPServer();           // dealloc: stop
    TCPServer(const TCPServer&) = delete;
    TCPServer& operator=(const TCPServer&) = delete;

    bool start(TCPServerError* error = nullptr);
    bool stop();
    bool enableBonjourWithDomain(const std::string& domain, const std::string& protocolType,
                                 const std::string& name);
    void disableBonjour();
    // "_%@._tcp." with the identifier, or nothing for an empty identifier.
    static std::optional<std::string> bonjourTypeFromIdentifier(const std::string& identifier);
    std::string description() const;

    uint16_t port() const { return _port; }
    void setPort(uint16_t port) { _port = port; }
    platform::net::NetService* netService() const { return _netService.get(); }
    TCPServerDelegate* delegate() const { return _delegate; }
    void setDelegate(TCPServerDelegate* delegate) { _delegate = delegate; }
    // Runs after the delegate heard of a successful publication (when it answers that).
    std::function<void(TCPServer& server, const std::string& name)> didPublish;

    // The accept step (handleNewConnectionFromAddress:inputStream:outputStream:).
    void handleNewConnectionFromAddress(const std::vector<uint8_t>& address,
                                        std::shared_ptr<platform::net::InputStream> input,
                                        std::shared_ptr<platform::net::OutputStream> output);

    // Tests: every connection accepted from now on reports this address text instead of the
    // peer's own ("192.168.1.23": a phone on the network played by a peer on loopback);
    // empty for the peer's own again.
    static void presentPeerAddressForTesting(const std::string& address);

  private:
    void netServiceDidPublish(platform::net::NetService& service);
    void netService_didNotPublish(int errorCode);
    TCPServerDelegate* _delegate = nullptr;
    uint16_t _port = 0;
    std::unique_ptr<platform::net::Listener> _ipv4socket;
    std::shared_ptr<platform::net::NetService> _netService;
};
