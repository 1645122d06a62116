// AMSoundControllerX: the listening period, the connection's events, the record reader
// and the record writers.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/BrowserViewController.h"
#include "desktop/network/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace net = platform::net;
using platform::NotificationCenter;

namespace {
constexpr const char* kAutoConnection = "needsetIphoneAutoConnectionNotification";

void postAutoConnection(const void* sender) {
    NotificationCenter::defaultCenter().post(kAutoConnection, sender);
}

// Whether the address is told about for the first time: a device that keeps trying would
// fill the log.
bool firstTelling(std::set<std::string>& told, const std::string& address) {
    return told.size() < 256 && told.insert(address).second;
}

// Lets go of a connection that was kept unopened; its socket closes with the last owner.
void closeUnopened(std::shared_ptr<net::InputStream>& input, std::shared_ptr<net::OutputStream>& output) {
    if (input) input->close();
    if (output) output->close();
    input.reset();
    output.reset();
}
}  // namespace

void AMSoundControllerX::releaseStreams() {
    for (net::Stream* s :
         {static_cast<net::Stream*>(_inStream.get()), static_cast<net::Stream*>(_outStream.get())})
        if (s) {
            s->setDelegate(nullptr);
            s->close();
        }
    _inStream.reset();
    _outStream.reset();
    _inReady = _outReady = false;
    incomingCount_ = 0;
    backlogSince_ = -1;
    outgoingSent_ = phonelink::kRecordSize;
}

void AMSoundControllerX::setup() {
    _server.reset();
    releaseStreams();
    _server = std::make_unique<TCPServer>();
    _server->setDelegate(this);
    // The desktop keeps the published name and tells its panel.
    _server->didPublish = [](TCPServer& server, const std::string& name) {
        senderName = name;
        platform::tellUser("Phone link: advertised as \"%s\"; a phone can connect now", name.c_str());
        platform::NotificationCenter::defaultCenter().post(kAutoConnection, &server);
    };
    TCPServerError error;
    if (_server->start(&error)) {
        const auto type = TCPServer::bonjourTypeFromIdentifier("nuvix");
        if (_server->enableBonjourWithDomain("local", type.value_or(""), "")) {
            presentPicker(nullptr);
            return;
        }
        if (!iPhoneAutoReconnect) _showAlert("Failed advertising server");
        failure(4, nullptr);
        return;
    }
    platform::NSLog("Failed creating server: Error Domain=%s Code=%d", error.domain.c_str(), error.code);
    if (!iPhoneAutoReconnect) _showAlert("Failed creating server");
    failure(3, nullptr);
}

// Every failure: the flag the 0.3 s timer acts on, the state code and the status display.
void AMSoundControllerX::failure(int code, const char* alertTitle) {
    if (alertTitle && !iPhoneAutoReconnect) _showAlert(alertTitle);
    PeerDisconnected = 1;
    iPhoneConnect = code;
    postAutoConnection(this);
}

void AMSoundControllerX::didAcceptConnectionForServer(TCPServer* server,
                                                      std::shared_ptr<net::InputStream> input,
                                                      std::shared_ptr<net::OutputStream> output,
                                                      const std::vector<uint8_t>& address) {
    // One phone at a time: a second connection is closed at once (its streams go unkept).
    if (_inStream || _outStream || server != _server.get()) return;
    const std::string text = net::peerAddressText(address);
    switch (door_.judge(address)) {
        case PhoneDoor::Verdict::Take: takeConnection(std::move(input), std::move(output), text); return;
        case PhoneDoor::Verdict::Refuse: {
            if (firstTelling(refusalsTold_, text))
                platform::tellUser("Phone link: the device at %s was refused (it was refused before)", text.c_str());
            return;
        }
        case PhoneDoor::Verdict::Full: {
            if (firstTelling(turnedAwayTold_, text))
                platform::tellUser("Phone link: the device at %s is turned away: %zu devices wait for an answer already",
                                   text.c_str(), door_.questions().size());
            return;
        }
        case PhoneDoor::Verdict::Ask: {
            // The link goes on listening meanwhile. A device that tries again while its
            // question is open keeps its newest connection and is asked once.
            const auto same = std::find_if(pending_.begin(), pending_.end(),
                                           [&](const PendingPeer& p) { return p.address == text; });
            if (same != pending_.end()) {
                closeUnopened(same->input, same->output);
                same->input = std::move(input);
                same->output = std::move(output);
            } else {
                pending_.push_back({std::move(input), std::move(output), text});
            }
            if (door_.ask(text)) platform::tellUser("Phone link: the device at %s asks to connect", text.c_str());
            showQuestions();
            return;
        }
    }
}

void AMSoundControllerX::showQuestions() {
    if (!pairing_) {
        if (door_.questions().empty()) return;
        pairing_ = std::make_unique<PhonePairingWindow>(
            [this](const std::string& address, bool allow) { answerPairing(address, allow); },
            [this] { refuseAllQuestions(); });
    }
    pairing_->show(door_.questions());
}

void AMSoundControllerX::answerPairing(const std::string& address, bool allow) {
    if (!door_.answer(address, allow)) return;
    if (allow)
        platform::tellUser("Phone link: the phone at %s was allowed and is paired", address.c_str());
    else
        platform::tellUser("Phone link: the device at %s was not allowed", address.c_str());
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const PendingPeer& p) { return p.address == address; });
    PendingPeer peer;
    if (it != pending_.end()) {
        peer = std::move(*it);
        pending_.erase(it);
    }
    // Still listening and free: the allowed phone takes the link. Otherwise it is paired
    // and comes in when it connects again.
    if (allow && peer.input && _server && !_inStream && !_outStream) {
        takeConnection(std::move(peer.input), std::move(peer.output), peer.address);
    } else {
        closeUnopened(peer.input, peer.output);
    }
    showQuestions();
}

void AMSoundControllerX::refuseAllQuestions() {
    for (const std::string& address : std::vector<std::string>(door_.questions())) answerPairing(address, false);
}

void AMSoundControllerX::dropWaitingConnections() {
    for (PendingPeer& peer : pending_) closeUnopened(peer.input, peer.output);
    pending_.clear();
    door_.forgetQuestions();
    if (pairing_) pairing_->show({});
}

void AMSoundControllerX::takeConnection(std::shared_ptr<net::InputStream> input,
                                        std::shared_ptr<net::OutputStream> output,
                                        const std::string& address) {
    _server.reset();  // stops listening and withdraws the service
    _inStream = std::move(input);
    _outStream = std::move(output);
    peerAddress_ = address;
    openStreams();
}

void AMSoundControllerX::openStreams() {
    lastRecordAt_ = platform::RunLoop::main().clock().now();
    backlogSince_ = -1;
    for (net::Stream* s :
         {static_cast<net::Stream*>(_inStream.get()), static_cast<net::Stream*>(_outStream.get())}) {
        s->setDelegate([this](net::Stream& stream, net::StreamEvent event) { this->stream(stream, event); });
        s->scheduleInRunLoop(
            platform::RunLoop::current() ? *platform::RunLoop::current() : platform::RunLoop::main(),
            platform::kDefaultRunLoopMode);
        s->open();
    }
}

void AMSoundControllerX::browserViewController_didResolveInstance(BrowserViewController*,
                                                                  std::shared_ptr<net::NetService> service) {
    if (!service) {
        setup();
        return;
    }
    std::shared_ptr<net::InputStream> input;
    std::shared_ptr<net::OutputStream> output;
    if (!service->getInputStream(input, output)) {
        failure(6, "Failed connecting to server");
        return;
    }
    _inStream = std::move(input);
    _outStream = std::move(output);
    peerAddress_ = service->name();
    openStreams();
}

void AMSoundControllerX::stream(net::Stream& stream, net::StreamEvent event) {
    const bool isInput = &stream == _inStream.get();
    const bool isOutput = &stream == _outStream.get();
    if (!isInput && !isOutput) return;
    switch (event) {
        case net::StreamEvent::OpenCompleted:
            destroyPicker();
            _server.reset();
            (isInput ? _inReady : _outReady) = true;
            if (_inReady && _outReady) {
                platform::tellUser("Phone link: the phone at %s is connected", peerAddress_.c_str());
                if (!iPhoneAutoReconnect) _showAlertB();
                iPhoneConnect = 1;
                postAutoConnection(this);
            }
            break;
        case net::StreamEvent::HasBytesAvailable:
            if (isInput) readRecords();
            break;
        case net::StreamEvent::CanAcceptBytes:
            if (isOutput) flushPendingWrite();
            break;
        case net::StreamEvent::EndEncountered:
            platform::logf("%s\n", "stream:handleEvent:");
            peerEnded();
            break;
        default: break;
    }
}

void AMSoundControllerX::peerEnded() {
    platform::tellUser("Phone link: the phone at %s left", peerAddress_.c_str());
    if (!iPhoneAutoReconnect) _showAlertC();
    PeerDisconnected = 1;
    iPhoneConnect = 0;
    postAutoConnection(this);
}

void AMSoundControllerX::letPeerGo(const char* why) {
    platform::NSLog("Phone link: the peer at %s is let go: %s", peerAddress_.c_str(), why);
    releaseStreams();
    peerEnded();
}

// ---- Reading --------------------------------------------------------------------------------

void AMSoundControllerX::readRecords() {
    // One read per event, sized so at most kRecordsPerReadEvent records complete in it; the
    // stream reports again while bytes remain, so the main loop gets its turn between reads.
    uint8_t buffer[kRecordsPerReadEvent * phonelink::kRecordSize];
    const size_t room = sizeof buffer - incomingCount_;
    auto keep = _inStream;
    const long n = keep->read(buffer, room);
    if (n == 0 && keep->status() == net::StreamStatus::AtEnd) return;  // the end event follows
    if (n <= 0) {
        failure(2, "Failed reading data from peer");
        return;
    }
    // A full read leaves more waiting: a peer that keeps it so is sending faster than any
    // phone, and reading on would hold the link (and keep the listener away) for minutes.
    const double now = platform::RunLoop::main().clock().now();
    if (static_cast<size_t>(n) < room) {
        backlogSince_ = -1;
    } else if (backlogSince_ < 0) {
        backlogSince_ = now;
    } else if (now - backlogSince_ > kFloodSeconds) {
        letPeerGo("it sends records faster than the link reads them");
        return;
    }
    size_t at = 0;
    const size_t count = static_cast<size_t>(n);
    while (at < count) {
        const size_t take = std::min(phonelink::kRecordSize - incomingCount_, count - at);
        std::memcpy(incoming_.data() + incomingCount_, buffer + at, take);
        incomingCount_ += take;
        at += take;
        if (incomingCount_ == phonelink::kRecordSize) {
            incomingCount_ = 0;
            lastRecordAt_ = now;
            decodeRecord(incoming_);
            if (_inStream != keep) return;  // a handler dropped the link
        }
    }
}

void AMSoundControllerX::decodeRecord(const phonelink::Record& record) {
    std::memcpy(bXA, record.data(), phonelink::kRecordSize);
    const int MSG1 = record[1], MSG2 = record[2], MSG3 = record[3];
    const int m = MSG1 >> 4, i = MSG1 & 15;
    const auto mode = phonelink::decodeMode(m, phonelink::Side::Desktop);
    BSModeA = mode.A;
    BSModeB = mode.B;
    auto& center = NotificationCenter::defaultCenter();
    if (mode.B != BSModeBX || mode.A != BSModeAX) {
        center.post("needUpdateselectChannelNotification", this);
        BSModeBX = mode.B;
        BSModeAX = mode.A;
    }
    const uint8_t* data = record.data() + phonelink::kHeaderSize;
    if (MSG3 == phonelink::kRelease) {
        if (i >= 1) {
            buY[i - 1] = 1;
            center.post(phonelink::kUnselectNotificationNames[i - 1], this);
        }
        return;
    }
    if (MSG3 != phonelink::kSet) return;
    if ((i == 0 && (m == 14 || m == 15)) || i == phonelink::kTextIndex)
        for (size_t k = 0; k < phonelink::kDataSize; ++k) bYb[k] = data[k];
    if (i >= 1 && (bY[i - 1] != MSG2 || i == phonelink::kCommandIndex)) {
        bY[i - 1] = MSG2;
        center.post(phonelink::kSelectNotificationNames[i - 1], this);
    }
}

// ---- Writing --------------------------------------------------------------------------------

// Writes what is left of a record the stream took only in part; true when none is left.
bool AMSoundControllerX::flushPendingWrite() {
    while (outgoingSent_ < phonelink::kRecordSize && _outStream) {
        const long n =
            _outStream->write(outgoing_.data() + outgoingSent_, phonelink::kRecordSize - outgoingSent_);
        if (n < 0) {
            outgoingSent_ = phonelink::kRecordSize;
            failure(5, "Failed sending data to peer");
            return false;
        }
        if (n == 0) return false;
        outgoingSent_ += static_cast<size_t>(n);
    }
    return outgoingSent_ >= phonelink::kRecordSize;
}

void AMSoundControllerX::NewsendY(int MSG1, int MSG2, int MSG3, const uint8_t* DataX) {
    // No stream, no space, or an earlier record still going out: this one is lost.
    if (!_outStream || !_outReady || !flushPendingWrite() || !_outStream->hasSpaceAvailable()) return;
    outgoing_ = phonelink::makeRecord(MSG1, MSG2, MSG3, DataX);
    outgoingSent_ = 0;
    flushPendingWrite();
}

void AMSoundControllerX::activateViewNew(int m, int i, int value) {
    NewsendY(16 * m + i, value, phonelink::kSet, DataOut);
}

void AMSoundControllerX::deactivateViewNew(int m, int i, int value) {
    NewsendY(16 * m + i, value, phonelink::kRelease, DataOut);
}

namespace {
struct Clamped {
    int m, i, value;
};
Clamped clampDesktop(int m, int i, int value) {
    return {m < 0 ? 0 : m, i < 1 ? 1 : i, value < 0 ? 0 : value > 255 ? 255 : value};
}
}  // namespace

void AMSoundControllerX::activateViewNewX(int m, int i, int value) {
    if (sendToIphoneX.load() == 0) return;
    const auto c = clampDesktop(m, i, value);
    activateViewNew(c.m, c.i, c.value);
}

void AMSoundControllerX::deactivateViewNewX(int m, int i, int value) {
    if (sendToIphoneX.load() == 0) return;
    const auto c = clampDesktop(m, i, value);
    deactivateViewNew(c.m, c.i, c.value);
}

namespace {
void refuseRawWrite() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    platform::NSLog(
        "Phone link: raw bytes outside a 68-byte record are not sent (the peer could not frame them)");
}
}  // namespace

void AMSoundControllerX::send(int) { refuseRawWrite(); }
void AMSoundControllerX::Newsend(int) { refuseRawWrite(); }
void AMSoundControllerX::NewsendX(int, int, int) { refuseRawWrite(); }
