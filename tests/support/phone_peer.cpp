#include "tests/support/phone_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/foundation/runloop.h"
#include "platform/net/service.h"

namespace {
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

PhonePeer::~PhonePeer() {
    // A test that failed before the desktop let a flooding peer go leaves the background
    // write blocked on a socket nobody reads: end the connection so the write returns and
    // the test reports its failure instead of hanging.
    if (sender_.joinable() && fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (sender_.joinable()) sender_.join();
    close();
}

bool PhonePeer::find(double seconds) {
    platform::RunLoop loop;
    std::shared_ptr<platform::net::NetService> found;
    bool resolved = false;
    platform::net::NetServiceBrowser browser;
    browser.delegate.didFindService = [&](const std::shared_ptr<platform::net::NetService>& s, bool) {
        if (!found) found = s;
    };
    // The browser reports on the run loop current when it starts: this one.
    loop.perform([&] { browser.searchForServicesOfType("_nuvix._tcp.", "local"); });
    const double end = now() + seconds;
    while (!found && now() < end) loop.runOnce(platform::kDefaultRunLoopMode, 0.01);
    browser.stop();
    if (!found) return false;
    found->scheduleInRunLoop(loop);
    found->delegate.didResolveAddress = [&](platform::net::NetService&) { resolved = true; };
    found->resolveWithTimeout(seconds);
    while (!resolved && now() < end) loop.runOnce(platform::kDefaultRunLoopMode, 0.01);
    if (!resolved) return false;
    name_ = found->name();
    port_ = found->port();
    return true;
}

bool PhonePeer::connect(int port) {
    close();
    if (port == 0) port = port_;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    pending_.clear();
    return true;
}

void PhonePeer::adopt(int fd) {
    close();
    fd_ = fd;
    pending_.clear();
}

void PhonePeer::close(bool reset) {
    if (sender_.joinable()) sender_.join();
    if (fd_ < 0) return;
    if (reset) {
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(fd_);
    fd_ = -1;
}

bool PhonePeer::sendBytes(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

size_t PhonePeer::sendWhatFits(const uint8_t* bytes, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd_, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    return sent;
}

void PhonePeer::sendInBackground(std::vector<uint8_t> bytes) {
    if (sender_.joinable()) sender_.join();
    sending_ = true;
    sender_ = std::thread([this, bytes = std::move(bytes)] {
        sendOk_ = sendBytes(bytes.data(), bytes.size());
        sending_ = false;
    });
}

bool PhonePeer::waitSent() {
    if (sender_.joinable()) sender_.join();
    return sendOk_;
}

std::optional<phonelink::Record> PhonePeer::readRecord(double seconds) {
    const double end = now() + seconds;
    while (pending_.size() < phonelink::kRecordSize) {
        const double left = end - now();
        if (left <= 0 || fd_ < 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) return std::nullopt;
        uint8_t buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return std::nullopt;
        pending_.insert(pending_.end(), buf, buf + n);
    }
    phonelink::Record r;
    std::copy(pending_.begin(), pending_.begin() + phonelink::kRecordSize, r.begin());
    pending_.erase(pending_.begin(), pending_.begin() + phonelink::kRecordSize);
    return r;
}

bool PhonePeer::sawEnd(double seconds) {
    const double end = now() + seconds;
    while (fd_ >= 0 && now() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        uint8_t buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
    }
    return false;
}
