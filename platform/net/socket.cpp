#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform::net {

namespace {
std::atomic<int> failingSocketCreations{0};

int newSocket(int family) {
    int pending = failingSocketCreations.load();
    while (pending > 0)
        if (failingSocketCreations.compare_exchange_weak(pending, pending - 1)) {
            errno = EMFILE;
            return -1;
        }
    return ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

void noDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool pollNow(int fd, short events) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (events | POLLHUP | POLLERR));
}
}  // namespace

Socket::~Socket() {
    if (fd_ >= 0) ::close(fd_);
}

// The socket both streams of a pair share, and its connecting state.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    enum class State { Connected, Idle, Connecting, Failed };

    Connection(std::shared_ptr<Socket> socket, State state) : socket(std::move(socket)), state(state) {}
    ~Connection() {
        if (connectSource) connectSource->invalidate();
    }

    int fd() const { return socket ? socket->fd() : -1; }

    // An opened stream waits for the connection; the first one starts connecting.
    void begin(Stream& stream, RunLoop* loop, unsigned modes) {
        waiting.push_back(stream.weak_from_this());
        if (state != State::Idle) return;
        if (::connect(fd(), reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
            finish(0);
            return;
        }
        if (errno != EINPROGRESS || !loop) {
            finish(errno ? errno : ENOTCONN);
            return;
        }
        state = State::Connecting;
        std::weak_ptr<Connection> weak = weak_from_this();
        connectSource = loop->addFileSource(
            fd(), POLLOUT,
            [weak](FileSource& source, short) {
                source.invalidate();
                auto self = weak.lock();
                if (!self) return;
                int error = 0;
                socklen_t len = sizeof error;
                if (::getsockopt(self->fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
                self->finish(error);
            },
            modes);
    }

    void finish(int error) {
        state = error ? State::Failed : State::Connected;
        this->error = error;
        if (!error) noDelay(fd());
        auto list = std::move(waiting);
        waiting.clear();
        for (auto& w : list)
            if (auto s = w.lock()) s->connected(!error, error);
    }

    std::shared_ptr<Socket> socket;
    State state;
    int error = 0;
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    std::vector<std::weak_ptr<Stream>> waiting;
    std::shared_ptr<FileSource> connectSource;
};

// ---- Stream ------------------------------------------------------------------------------

Stream::Stream(std::shared_ptr<Connection> connection, bool input)
    : connection_(std::move(connection)), input_(input) {}

Stream::~Stream() {
    if (source_) source_->invalidate();
}

void Stream::scheduleInRunLoop(RunLoop& loop, unsigned modes) {
    removeFromRunLoop();
    loop_ = &loop;
    modes_ = modes;
    std::weak_ptr<Stream> weak = weak_from_this();
    source_ = loop.addFileSource(
        connection_->fd(), 0,
        [weak](FileSource&, short ready) {
            if (auto self = weak.lock()) self->onReady(ready);
        },
        modes);
    if (status_ == StreamStatus::Open) arm(input_ ? POLLIN : POLLOUT);
}

void Stream::removeFromRunLoop() {
    if (source_) source_->invalidate();
    source_.reset();
    loop_ = nullptr;
}

void Stream::open() {
    if (status_ != StreamStatus::NotOpen) return;
    status_ = StreamStatus::Opening;
    switch (connection_->state) {
        case Connection::State::Connected: connected(true, 0); break;
        case Connection::State::Failed: connected(false, connection_->error); break;
        default: connection_->begin(*this, loop_, modes_); break;
    }
}

void Stream::connected(bool ok, int error) {
    if (status_ != StreamStatus::Opening) return;
    if (!ok) {
        fail(error);
        return;
    }
    status_ = StreamStatus::Open;
    deliverLater(StreamEvent::OpenCompleted);
    arm(input_ ? POLLIN : POLLOUT);
}

void Stream::close() {
    status_ = StreamStatus::Closed;
    removeFromRunLoop();
}

void Stream::arm(short events) {
    if (source_) source_->setEvents(events);
}

void Stream::fail(int error) {
    status_ = StreamStatus::Error;
    error_ = error;
    arm(0);
    deliverLater(StreamEvent::ErrorOccurred);
}

void Stream::markEnd() {
    // Marked at once, so the caller sees the end in status(); the event follows.
    status_ = StreamStatus::AtEnd;
    arm(0);
    deliverLater(StreamEvent::EndEncountered);
}

void Stream::deliver(StreamEvent event) {
    if (status_ == StreamStatus::Closed || !delegate_) return;
    auto keep = shared_from_this();  // the delegate may let go of the stream
    auto delegate = delegate_;
    delegate(*this, event);
}

void Stream::deliverLater(StreamEvent event) {
    if (!loop_) return;
    std::weak_ptr<Stream> weak = weak_from_this();
    loop_->perform([weak, event] {
        if (auto self = weak.lock()) self->deliver(event);
    });
}

void Stream::onReady(short ready) {
    if (status_ != StreamStatus::Open) {
        arm(0);
        return;
    }
    // One report per readiness: the next comes after the owner has read or written.
    arm(0);
    if (input_)
        deliver(StreamEvent::HasBytesAvailable);
    else if (ready & POLLOUT) {
        heldFull_ = false;
        deliver(StreamEvent::CanAcceptBytes);
    }
    else if (ready & (POLLERR | POLLHUP))
        fail(EPIPE);
}

long InputStream::read(uint8_t* buffer, size_t size) {
    if (status() == StreamStatus::AtEnd) return 0;
    if (status() != StreamStatus::Open) return -1;
    for (;;) {
        const ssize_t n = ::recv(connection_->fd(), buffer, size, MSG_DONTWAIT);
        if (n > 0) {
            arm(POLLIN);
            return static_cast<long>(n);
        }
        if (n == 0) {
            markEnd();
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            arm(POLLIN);
            return 0;
        }
        fail(errno);
        return -1;
    }
}

bool InputStream::hasBytesAvailable() const {
    return status() == StreamStatus::Open && pollNow(connection_->fd(), POLLIN);
}

namespace {
std::atomic<size_t> splitWrites{0};
}  // namespace

void OutputStream::splitWritesForTesting(size_t bytes) { splitWrites.store(bytes); }

long OutputStream::write(const uint8_t* bytes, size_t size) {
    if (status() != StreamStatus::Open) return -1;
    if (heldFull_) {
        arm(POLLOUT);
        return 0;
    }
    const size_t split = splitWrites.load();
    const size_t offered = split > 0 ? std::min(size, split) : size;
    for (;;) {
        const ssize_t n = ::send(connection_->fd(), bytes, offered, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) {
            if (split > 0 && static_cast<size_t>(n) < size) heldFull_ = true;
            arm(POLLOUT);
            return static_cast<long>(n);
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            arm(POLLOUT);
            return 0;
        }
        fail(errno);
        return -1;
    }
}

bool OutputStream::hasSpaceAvailable() const {
    if (status() != StreamStatus::Open || heldFull_) return false;
    pollfd p{connection_->fd(), POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) && !(p.revents & POLLERR);
}

// ---- Pairs -------------------------------------------------------------------------------

StreamPair streamsOnSocket(std::shared_ptr<Socket> socket) {
    if (!socket || socket->fd() < 0) return {};
    noDelay(socket->fd());
    auto connection = std::make_shared<Connection>(std::move(socket), Connection::State::Connected);
    return {std::make_shared<InputStream>(connection), std::make_shared<OutputStream>(connection)};
}

StreamPair connectStreams(const std::string& host, int port) {
    if (port < 1 || port > 65535) return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return {};
    std::shared_ptr<addrinfo> hold(found, ::freeaddrinfo);
    const int fd = newSocket(found->ai_family);
    if (fd < 0) return {};
    auto connection = std::make_shared<Connection>(std::make_shared<Socket>(fd), Connection::State::Idle);
    std::memcpy(&connection->address, found->ai_addr, found->ai_addrlen);
    connection->addressLength = found->ai_addrlen;
    return {std::make_shared<InputStream>(connection), std::make_shared<OutputStream>(connection)};
}

// ---- Peer addresses ----------------------------------------------------------------------

namespace {
// The IPv4 address of the bytes (also when carried in IPv6), in network order.
std::optional<in_addr> ipv4Of(const std::vector<uint8_t>& address) {
    if (address.size() >= sizeof(sockaddr_in) &&
        reinterpret_cast<const sockaddr*>(address.data())->sa_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, address.data(), sizeof in);
        return in.sin_addr;
    }
    if (address.size() >= sizeof(sockaddr_in6) &&
        reinterpret_cast<const sockaddr*>(address.data())->sa_family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, address.data(), sizeof in6);
        if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
            in_addr v4{};
            std::memcpy(&v4, in6.sin6_addr.s6_addr + 12, sizeof v4);
            return v4;
        }
    }
    return std::nullopt;
}

std::optional<in6_addr> ipv6Of(const std::vector<uint8_t>& address) {
    if (address.size() < sizeof(sockaddr_in6) ||
        reinterpret_cast<const sockaddr*>(address.data())->sa_family != AF_INET6)
        return std::nullopt;
    sockaddr_in6 in6{};
    std::memcpy(&in6, address.data(), sizeof in6);
    return in6.sin6_addr;
}
}  // namespace

std::string peerAddressText(const std::vector<uint8_t>& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (const auto v4 = ipv4Of(address)) return ::inet_ntop(AF_INET, &*v4, text, sizeof text) ? text : "";
    if (const auto v6 = ipv6Of(address)) return ::inet_ntop(AF_INET6, &*v6, text, sizeof text) ? text : "";
    return {};
}

bool isLoopbackPeer(const std::vector<uint8_t>& address) {
    if (const auto v4 = ipv4Of(address)) return (ntohl(v4->s_addr) >> 24) == 127;
    if (const auto v6 = ipv6Of(address)) return IN6_IS_ADDR_LOOPBACK(&*v6);
    return false;
}

std::vector<uint8_t> peerAddressBytes(const std::string& text) {
    sockaddr_in in{};
    if (::inet_pton(AF_INET, text.c_str(), &in.sin_addr) == 1) {
        in.sin_family = AF_INET;
        const auto* p = reinterpret_cast<const uint8_t*>(&in);
        return {p, p + sizeof in};
    }
    sockaddr_in6 in6{};
    if (::inet_pton(AF_INET6, text.c_str(), &in6.sin6_addr) == 1) {
        in6.sin6_family = AF_INET6;
        const auto* p = reinterpret_cast<const uint8_t*>(&in6);
        return {p, p + sizeof in6};
    }
    return {};
}

// ---- Listener ----------------------------------------------------------------------------

void Listener::failSocketCreationForTesting(int count) { failingSocketCreations.store(count); }

Listener::Status Listener::start(RunLoop& loop, AcceptAction onAccept, unsigned modes) {
    stop();
    const int fd = newSocket(AF_INET);
    if (fd < 0) return Status::NoSocket;
    auto socket = std::make_shared<Socket>(fd);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0)
        return Status::BindFailed;
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return Status::BindFailed;
    port_ = ntohs(address.sin_port);
    socket_ = socket;
    source_ = loop.addFileSource(
        fd, POLLIN,
        [socket, onAccept = std::move(onAccept)](FileSource& source, short) {
            // Every connection waiting now; the action may stop this listener.
            while (source.isValid()) {
                const int client = ::accept4(socket->fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client < 0) {
                    if (errno == EINTR || errno == ECONNABORTED) continue;
                    return;
                }
                auto accepted = std::make_shared<Socket>(client);
                std::vector<uint8_t> peer(255);
                socklen_t peerLength = static_cast<socklen_t>(peer.size());
                if (::getpeername(client, reinterpret_cast<sockaddr*>(peer.data()), &peerLength) == 0)
                    peer.resize(std::min<size_t>(peerLength, peer.size()));
                else
                    peer.clear();
                if (onAccept) onAccept(std::move(accepted), std::move(peer));
            }
        },
        modes);
    return Status::Ok;
}

void Listener::stop() {
    if (source_) source_->invalidate();
    source_.reset();
    if (socket_) ::shutdown(socket_->fd(), SHUT_RDWR);
    socket_.reset();
    port_ = 0;
}

}  // namespace platform::net
