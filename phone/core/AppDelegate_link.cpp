// AppDelegate: the peer link. The listener and its publication, the waiting panel in the
// link window, the streams of one connection (accepted or opened to a chosen peer), the
// record reader, the text record and the link's alerts. Main thread only.
#include <algorithm>
#include <cstring>

#include "phone/core/AppDelegate.h"
#include "phone/core/Picker.h"
#include "phone/core/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/net/service.h"
#include "platform/net/socket.h"

namespace pulvane {

namespace net = platform::net;

namespace {

constexpr const char* kCheckNetworking = "Check your networking configuration.";

std::string serviceType() { return TCPServer::bonjourTypeFromIdentifier("nuvix").value_or(""); }

// The notifications that tell the screens a connection opened, in their order.
constexpr const char* kOpenedNotifications[] = {
    "needneedcreateButtonBarXNotification",  "needneedcreateButtonBar1XNotification",
    "needneedcreateButtonBar2XNotification", "needneedcreateButtonBar3XNotification",
    "needneedcreateButtonBar4XNotification", "needAudiodeallocNotification",
};

// The length of the longest start of the text that is at most `limit` bytes and ends at a
// character boundary.
size_t cutAtCharacter(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

std::string AppDelegate::publishedName() {
    return "Pulvane on " + net::computerName();
}

// ---- The link window and the waiting panel ---------------------------------------------------

void AppDelegate::showLinkWindow() {
    if (_window) _window->removeFromSuperview();
    phone::Rect frame = phone::Screen::main().bounds();
    frame.origin.y += 370;
    frame.size.height -= 350;
    _window = phone::make<phone::Window>(frame);
    _window->makeKeyAndVisible();
}

void AppDelegate::presentPicker(const std::string* name) {
    if (!_picker) {
        _picker = phone::make<Picker>(phone::Screen::main().applicationFrame(), serviceType());
        _picker->setDelegate(this);
    }
    _picker->setGameName(name ? *name : std::string());
    if (!_picker->superview() && _window) _window->addSubview(_picker);
}

void AppDelegate::destroyPicker() {
    if (!_picker) return;
    _picker->removeFromSuperview();
    _picker.reset();
}

void AppDelegate::viewWiDisappear() {
    if (_window) _window->removeFromSuperview();
}

void AppDelegate::showLinkScreen() {
    if (useWifiONX == 0) return;
    // A live connection is left as it is.
    if (_inStream || _outStream) return;
    if (_server) {
        showLinkWindow();
        const std::string name = _picker ? _picker->gameName() : std::string();
        presentPicker(name.empty() ? nullptr : &name);
        return;
    }
    PulviWiViewX();
}

// ---- Set-up and connection --------------------------------------------------------------------

void AppDelegate::releaseStreams() {
    for (net::Stream* s : {static_cast<net::Stream*>(_inStream.get()), static_cast<net::Stream*>(_outStream.get())})
        if (s) {
            s->setDelegate(nullptr);
            s->removeFromRunLoop();
            s->close();
        }
    _inStream.reset();
    _outStream.reset();
    _inReady = _outReady = false;
    incomingCount_ = 0;
    outgoingSent_ = phonelink::kRecordSize;
    if (idleTimer_) idleTimer_->invalidate();
    idleTimer_.reset();
}

void AppDelegate::takeStreams(std::shared_ptr<net::InputStream> input, std::shared_ptr<net::OutputStream> output,
                              bool accepted) {
    _inStream = std::move(input);
    _outStream = std::move(output);
    accepted_ = accepted;
    heard_ = false;
    lastRecordAt_ = platform::RunLoop::main().clock().now();
    if (idleTimer_) idleTimer_->invalidate();
    idleTimer_ = platform::RunLoop::main().scheduleTimer(1.0, true, [this] { checkIdle(); });
    openStreams();
}

void AppDelegate::checkIdle() {
    if (!_inStream || !(accepted_ || heard_)) return;
    if (platform::RunLoop::main().clock().now() - lastRecordAt_ <= kIdleSeconds) return;
    platform::NSLog("Peer link: the peer is let go: no complete record for 30 s");
    releaseStreams();
    // As when the peer ends the link; listening again at once frees the one slot.
    phone::make<phone::AlertView>("Peer Disconnected!", "", this, "Continue")->show();
    setup();
}

void AppDelegate::setup() {
    if (useWifiONX == 0) return;
    showLinkWindow();
    _server.reset();
    releaseStreams();
    _server = std::make_unique<TCPServer>();
    _server->setDelegate(this);
    TCPServerError error;
    if (!_server->start(&error)) {
        platform::NSLog("Failed creating server: Error Domain=%s Code=%d", error.domain.c_str(), error.code);
        _server.reset();
        _showAlert("Failed creating server");
        return;
    }
    if (!_server->enableBonjourWithDomain("local", serviceType(), publishedName())) {
        _showAlert("Failed advertising server");
        return;
    }
    presentPicker(nullptr);
}

void AppDelegate::serverDidEnableBonjour(TCPServer*, const std::string& name) { presentPicker(&name); }

void AppDelegate::didAcceptConnectionForServer(TCPServer* server, std::shared_ptr<net::InputStream> input,
                                               std::shared_ptr<net::OutputStream> output,
                                               const std::vector<uint8_t>&) {
    // One peer at a time: a second connection is closed at once (its streams go unkept).
    if (_inStream || _outStream || server != _server.get()) return;
    _server.reset();  // no longer listening or published
    takeStreams(std::move(input), std::move(output), true);
}

void AppDelegate::browserViewController_didResolveInstance(BrowserViewController&,
                                                           std::shared_ptr<net::NetService> service) {
    if (!service) {
        setup();
        return;
    }
    // A peer that connected to us meanwhile keeps the link.
    if (_inStream || _outStream) return;
    std::shared_ptr<net::InputStream> input;
    std::shared_ptr<net::OutputStream> output;
    if (!service->getInputStream(input, output) || !input || !output) {
        _showAlert("Failed connecting to server");
        return;
    }
    takeStreams(std::move(input), std::move(output), false);
}

void AppDelegate::openStreams() {
    for (net::Stream* s : {static_cast<net::Stream*>(_inStream.get()), static_cast<net::Stream*>(_outStream.get())}) {
        s->setDelegate([this](net::Stream& stream, net::StreamEvent event) { stream_handleEvent(stream, event); });
        s->scheduleInRunLoop(platform::RunLoop::main(), platform::kDefaultRunLoopMode);
        s->open();
    }
}

void AppDelegate::stream_handleEvent(net::Stream& stream, net::StreamEvent event) {
    // Handlers may drop the streams: both live until this returns.
    auto keepIn = _inStream;
    auto keepOut = _outStream;
    const bool isInput = &stream == _inStream.get();
    const bool isOutput = &stream == _outStream.get();
    if (!isInput && !isOutput) return;
    switch (event) {
        case net::StreamEvent::OpenCompleted: {
            destroyPicker();
            _server.reset();
            (isInput ? _inReady : _outReady) = true;
            if (!(_inReady && _outReady)) break;
            phone::make<phone::AlertView>("Connection started!", "", nullptr, "Continue")->show();
            destroyPicker();
            viewWiDisappear();
            for (const char* name : kOpenedNotifications) platform::NotificationCenter::defaultCenter().post(name, this);
            setupAudioViewController(0);
            break;
        }
        case net::StreamEvent::HasBytesAvailable:
            if (isInput) readRecords();
            break;
        case net::StreamEvent::CanAcceptBytes:
            if (isOutput) flushPendingWrite();
            break;
        case net::StreamEvent::EndEncountered:
            phone::make<phone::AlertView>("Peer Disconnected!", "", this, "Continue")->show();
            break;
        default: break;
    }
}

// ---- Reading --------------------------------------------------------------------------------

void AppDelegate::readRecords() {
    // One read per event, sized so at most 64 records complete in it; the stream reports
    // again while bytes remain, so the screens get their turns between reads. A record
    // taken in part is completed before the next.
    uint8_t buffer[kRecordsPerEvent * phonelink::kRecordSize];
    const size_t room = sizeof buffer - incomingCount_;
    auto keep = _inStream;
    const long n = keep->read(buffer, room);
    if (n == 0 && keep->status() == net::StreamStatus::AtEnd) return;  // the end event follows
    if (n <= 0) {
        _showAlert("Failed reading data from peer");
        return;
    }
    size_t at = 0;
    const size_t count = static_cast<size_t>(n);
    while (at < count) {
        const size_t take = std::min(phonelink::kRecordSize - incomingCount_, count - at);
        std::memcpy(incoming_ + incomingCount_, buffer + at, take);
        incomingCount_ += take;
        at += take;
        if (incomingCount_ == phonelink::kRecordSize) {
            incomingCount_ = 0;
            heard_ = true;
            lastRecordAt_ = platform::RunLoop::main().clock().now();
            handleRecord(incoming_);
            if (_inStream != keep) return;  // a handler dropped the link
        }
    }
}

void AppDelegate::handleRecord(const uint8_t* record) {
    std::memcpy(bXA, record, phonelink::kRecordSize);
    const int h = record[1] >> 4, k = record[1] & 15, flag = record[3];
    // Only the phone's own selections move the selection: the desktop's data block
    // (nibble 14, ten times a second) would put the user's channel on 3/1.
    if (h >= 1 && h <= 8) {
        const phonelink::Mode mode = phonelink::decodeMode(h, phonelink::Side::Phone);
        BSModeA = mode.A;
        BSModeB = mode.B;
    }
    if (flag == phonelink::kRelease) {
        if (k >= 1) {
            buY[k - 1] = 1;
            platform::NotificationCenter::defaultCenter().post(phonelink::kUnselectNotificationNames[k - 1], this);
        }
    } else if (flag == phonelink::kSet) {
        if (k == 0) {
            if (h >= 14) std::memcpy(bYb, record + phonelink::kHeaderSize, phonelink::kDataSize);
        } else {
            bY[k - 1] = record[2];
        }
    }
}

// ---- The text record --------------------------------------------------------------------------

void AppDelegate::needsendTextX(const platform::Notification&) {
    // A text too long for the record is cut to 63 bytes at a character boundary; byte 67
    // holds the length sent.
    const size_t length = strnlen(CstrA, sizeof CstrA);
    const size_t sent = cutAtCharacter(CstrA, length, phonelink::kTextBytes);
    uint8_t data[phonelink::kDataSize] = {};
    std::memcpy(data, CstrA, sent);
    data[phonelink::kDataSize - 1] = static_cast<uint8_t>(sent);
    NewsendY(phonelink::kTextMSG1, 0, phonelink::kSet, data);
}

// ---- Failures and teardown ----------------------------------------------------------------------

void AppDelegate::_showAlert(const std::string& title) {
    phone::make<phone::AlertView>(title, kCheckNetworking, this, "OK")->show();
    // The link's own failures listen again at once; a failed set-up waits for the answer.
    if (title != "Failed creating server" && title != "Failed advertising server") setup();
}

void AppDelegate::alertView_clickedButtonAtIndex(phone::AlertView&, int) { setup(); }

void AppDelegate::deallocWi() {
    releaseStreams();
    _server.reset();
    destroyPicker();
    if (_window) _window->removeFromSuperview();
    _window.reset();
}

}  // namespace pulvane
