#include "common/link/TCPServer.h"

#include <cstdio>

#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace net = platform::net;

void TCPServerDelegate::serverDidEnableBonjour(TCPServer*, const std::string&) {}
void TCPServerDelegate::server_didNotEnableBonjour(TCPServer*, int) {}
void TCPServerDelegate::didAcceptConnectionForServer(TCPServer*, std::shared_ptr<net::InputStream>,
                                                     std::shared_ptr<net::OutputStream>,
                                                     const std::vector<uint8_t>&) {}

namespace {
std::vector<uint8_t>& presentedAddress() {
    static std::vector<uint8_t> address;
    return address;
}
}  // namespace

void TCPServer::presentPeerAddressForTesting(const std::string& address) {
    presentedAddress() = address.empty() ? std::vector<uint8_t>() : net::peerAddressBytes(address);
}

TCPServer::~TCPServer() { stop(); }

bool TCPServer::start(TCPServerError* error) {
    auto listener = std::make_unique<net::Listener>();
    platform::RunLoop& loop =
        platform::RunLoop::current() ? *platform::RunLoop::current() : platform::RunLoop::main();
    const auto status = listener->start(
        loop,
        [this](std::shared_ptr<net::Socket> socket, std::vector<uint8_t> address) {
            auto pair = net::streamsOnSocket(std::move(socket));
            if (!presentedAddress().empty()) address = presentedAddress();
            handleNewConnectionFromAddress(address, std::move(pair.input), std::move(pair.output));
        },
        platform::kCommonRunLoopModes);
    if (status != net::Listener::Status::Ok) {
        if (error)
            *error = {kTCPServerErrorDomain, status == net::Listener::Status::NoSocket
                                                 ? kTCPServerNoSocketsAvailable
                                                 : kTCPServerCouldNotBindToIPv4Address};
        _ipv4socket.reset();
        return false;
    }
    _port = listener->port();
    _ipv4socket = std::move(listener);
    return true;
}

bool TCPServer::stop() {
    disableBonjour();
    if (_ipv4socket) _ipv4socket->stop();
    _ipv4socket.reset();
    return true;
}

bool TCPServer::enableBonjourWithDomain(const std::string& domain, const std::string& protocolType,
                                        const std::string& name) {
    if (protocolType.empty() || !_ipv4socket) return false;
    _netService = std::make_shared<net::NetService>(domain, protocolType, name, _port);
    _netService->delegate.didPublish = [this](net::NetService& s) { netServiceDidPublish(s); };
    _netService->delegate.didNotPublish = [this](net::NetService&, int error) {
        netService_didNotPublish(error);
    };
    _netService->publish();
    return true;
}

void TCPServer::disableBonjour() {
    if (!_netService) return;
    _netService->stop();
    _netService.reset();
}

std::optional<std::string> TCPServer::bonjourTypeFromIdentifier(const std::string& identifier) {
    if (identifier.empty()) return std::nullopt;
    return "_" + identifier + "._tcp.";
}

std::string TCPServer::description() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "<%s = 0x%08X | port %d | netService = ", "TCPServer",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), _port);
    return std::string(buf) + (_netService ? _netService->name() : "(null)") + ">";
}

void TCPServer::handleNewConnectionFromAddress(const std::vector<uint8_t>& address,
                                               std::shared_ptr<net::InputStream> input,
                                               std::shared_ptr<net::OutputStream> output) {
    // Streams nobody keeps close their socket when this returns.
    if (input && output && _delegate && _delegate->answersDidAcceptConnection())
        _delegate->didAcceptConnectionForServer(this, std::move(input), std::move(output), address);
}

void TCPServer::netServiceDidPublish(net::NetService& service) {
    platform::logText("netServiceDidPublish\n");
    if (!_delegate || !_delegate->answersServerDidEnableBonjour()) return;
    const std::string name = service.name();
    _delegate->serverDidEnableBonjour(this, name);
    if (didPublish) didPublish(*this, name);
}

void TCPServer::netService_didNotPublish(int errorCode) {
    if (_delegate && _delegate->answersDidNotEnableBonjour())
        _delegate->server_didNotEnableBonjour(this, errorCode);
}
