// The URL loader's request-message editor, proxy panel and background URL handle.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "desktop/network/URLController.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"

namespace net = platform::net;

// ---- MessageController ---------------------------------------------------------------------

void MessageController::awakeFromNib() {
    if (!headerTable) return;
    headerTable->setAllowsMultipleSelection(false);
    headerTable->numberOfRowsInTableView = [this] { return numberOfRowsInTableView(); };
    headerTable->objectValueForTableColumn = [this](const platform::TableColumn& c, int row) {
        return tableView_objectValueForTableColumn(c.identifier, row);
    };
    headerTable->setObjectValue = [this](std::string_view v, const platform::TableColumn& c, int row) {
        tableView_setObjectValue(std::string(v), c.identifier, row);
    };
}

void MessageController::reload() {
    if (headerTable) headerTable->reloadData();
}

void MessageController::addHeader(platform::Control*) {
    std::string name = "Header";
    for (int n = 0; headers.count(name); ++n) name = "Header " + std::to_string(n);
    headerOrder.push_back(name);
    headers[name] = "Value";
    reload();
    if (headerTable) headerTable->selectRow(static_cast<int>(headerOrder.size()) - 1);
}

void MessageController::removeHeader(platform::Control*) {
    const int row = headerTable ? headerTable->selectedRow() : -1;
    if (row < 0 || row >= static_cast<int>(headerOrder.size())) return;
    headers.erase(headerOrder[static_cast<size_t>(row)]);
    headerOrder.erase(headerOrder.begin() + row);
    reload();
}

std::string MessageController::tableView_objectValueForTableColumn(const std::string& column, int row) const {
    if (row < 0 || row >= static_cast<int>(headerOrder.size())) return {};
    const std::string& name = headerOrder[static_cast<size_t>(row)];
    if (column == "Header") return name;
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

void MessageController::tableView_setObjectValue(const std::string& value, const std::string& column,
                                                 int row) {
    if (row < 0 || row >= static_cast<int>(headerOrder.size())) return;
    std::string& name = headerOrder[static_cast<size_t>(row)];
    if (column == "Header") {
        if (value == name || value.empty() || headers.count(value)) return;
        std::string moved = headers[name];
        headers.erase(name);
        headers[value] = moved;
        name = value;
    } else if (headers[name] != value) {
        headers[name] = value;
    }
}

MessageController::Request MessageController::requestForURL(const std::string&) const {
    Request r;
    r.method = requestTextField ? requestTextField->stringValue() : "";
    if (r.method.empty()) r.method = "GET";
    r.httpVersion = httpVersionMatrix && httpVersionMatrix->selectedColumn() == 0 ? "HTTP/1.0" : "HTTP/1.1";
    for (const auto& name : headerOrder) r.headers.emplace_back(name, headers.at(name));
    const std::string payload = payloadPathTextField ? payloadPathTextField->stringValue() : "";
    if (!payload.empty()) {
        std::ifstream in(payload, std::ios::binary);
        r.body.assign(std::istreambuf_iterator<char>(in), {});
    }
    return r;
}

void MessageController::setPayloadFile(platform::Control*) {
    platform::OpenPanel panel;
    panel.setAllowsMultipleSelection(false);
    if (panel.runModalForDirectory("/", "") == platform::NSOKButton && !panel.filenames().empty() &&
        payloadPathTextField)
        payloadPathTextField->setStringValue(panel.filenames()[0]);
}

// ---- ProxyController -----------------------------------------------------------------------

int ProxyController::proxyType() const {
    auto* cell = proxyRadio ? proxyRadio->selectedCell() : nullptr;
    return cell ? cell->tag() : 0;
}
std::string ProxyController::host() const { return hostField ? hostField->stringValue() : ""; }
int ProxyController::port() const { return portField ? portField->intValue() : 0; }
std::string ProxyController::username() const { return userField ? userField->stringValue() : ""; }
std::string ProxyController::password() const { return passwordField ? passwordField->stringValue() : ""; }

// ---- URLAccessHandle -----------------------------------------------------------------------

namespace {
std::mutex classMutex;
std::set<std::string>& urls() {
    static std::set<std::string> accepted;
    return accepted;
}
std::map<std::string, std::shared_ptr<URLAccessHandle>>& cachedURLs() {
    static std::map<std::string, std::shared_ptr<URLAccessHandle>> cache;
    return cache;
}
}  // namespace

size_t& URLAccessHandle::resourceLimit() {
    static size_t limit = kMaxResourceBytes;
    return limit;
}

namespace {
std::string tooLongReason() {
    return "the answer is longer than " + std::to_string(URLAccessHandle::resourceLimit()) +
           " bytes: the load is stopped";
}
}  // namespace

void URLAccessHandle::acceptURL(const std::string& url) {
    std::lock_guard lock(classMutex);
    urls().insert(url);
}

bool URLAccessHandle::canInitWithURL(const std::string& url) {
    std::lock_guard lock(classMutex);
    return urls().count(url) != 0;
}

std::shared_ptr<URLAccessHandle> URLAccessHandle::cachedHandleForURL(const std::string& url) {
    {
        std::lock_guard lock(classMutex);
        auto it = cachedURLs().find(url);
        if (it != cachedURLs().end()) return it->second;
    }
    auto handle = initWithURL(url, true);
    if (handle) {
        std::lock_guard lock(classMutex);
        cachedURLs()[url] = handle;
    }
    return handle;
}

std::shared_ptr<URLAccessHandle> URLAccessHandle::initWithURL(const std::string& url, bool) {
    const bool accepted = canInitWithURL(url);
    {
        std::lock_guard lock(classMutex);
        urls().erase(url);
    }
    if (!accepted || url.empty() || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0))
        return nullptr;
    return std::shared_ptr<URLAccessHandle>(new URLAccessHandle(url));
}

std::optional<std::vector<uint8_t>> URLAccessHandle::loadInForeground() {
    platform::RunLoop loop;
    std::vector<uint8_t> all;
    bool done = false, failed = false;
    std::shared_ptr<net::Transfer> transfer;
    loop.perform([&] {
        transfer = net::Transfer::start(net::Transfer::Kind::HttpGet, _url, {},
                                        [&](net::Transfer& t, net::StreamEvent e) {
                                            uint8_t buf[4096];
                                            long n;
                                            while (!done && (n = t.read(buf, sizeof buf)) > 0) {
                                                all.insert(all.end(), buf, buf + n);
                                                if (all.size() > resourceLimit()) {
                                                    platform::logf("%s: %s\n", displayURL(_url).c_str(),
                                                                   tooLongReason().c_str());
                                                    t.cancel();
                                                    done = failed = true;
                                                }
                                            }
                                            if (done) return;
                                            if (e == net::StreamEvent::EndEncountered) done = true;
                                            if (e == net::StreamEvent::ErrorOccurred) done = failed = true;
                                        });
    });
    while (!done) loop.runOnce(platform::kDefaultRunLoopMode, 0.05);
    if (failed) return std::nullopt;
    return all;
}

void URLAccessHandle::beginLoadInBackground(Client client) {
    client_ = std::move(client);
    requester_ = platform::RunLoop::current() ? platform::RunLoop::current() : &platform::RunLoop::main();
    data_.clear();
    std::weak_ptr<URLAccessHandle> weak = weak_from_this();
    loader_ = net::Transfer::start(
        net::Transfer::Kind::HttpGet, _url, {}, [weak](net::Transfer& t, net::StreamEvent e) {
            auto self = weak.lock();
            if (!self) return;
            uint8_t buf[4096];
            long n;
            while ((n = t.read(buf, sizeof buf)) > 0) self->reportEvent(std::vector<uint8_t>(buf, buf + n));
            if (e == net::StreamEvent::EndEncountered) self->reportEvent({});  // empty: the load is complete
            if (e == net::StreamEvent::ErrorOccurred)
                self->reportEvent({}, true,
                                  "URLAccess error occurred <" + std::to_string(t.errorCode()) + ">");
        });
}

void URLAccessHandle::reportEvent(std::vector<uint8_t> data, bool failed, std::string reason) {
    platform::RunLoop* requester;
    {
        std::lock_guard lock(_lock);
        _messageQueue.push_back({std::move(data), failed, std::move(reason)});
        requester = requester_;
    }
    if (!requester) return;
    std::weak_ptr<URLAccessHandle> weak = weak_from_this();
    requester->perform([weak] {
        if (auto self = weak.lock()) self->processDownloadEvent();
    });
}

void URLAccessHandle::processDownloadEvent() {
    bool ended = false;
    for (;;) {
        Event event;
        {
            std::lock_guard lock(_lock);
            if (_messageQueue.empty()) break;
            event = std::move(_messageQueue.front());
            _messageQueue.erase(_messageQueue.begin());
        }
        if (event.failed) {
            ended = true;
            if (client_.didFailLoading) client_.didFailLoading(*this, event.reason);
        } else if (event.data.empty()) {
            ended = true;
            if (client_.didFinishLoading) client_.didFinishLoading(*this);
        } else if (data_.size() + event.data.size() > resourceLimit()) {
            ended = true;
            if (loader_) loader_->cancel();
            data_.clear();
            data_.shrink_to_fit();
            if (client_.didFailLoading) client_.didFailLoading(*this, tooLongReason());
            break;
        } else {
            data_.insert(data_.end(), event.data.begin(), event.data.end());
            if (client_.didLoadBytes) client_.didLoadBytes(*this, event.data);
        }
    }
    if (ended) cleanupBackgroundThread();
}

void URLAccessHandle::endLoadInBackground() {
    if (loader_) loader_->cancel();
    cleanupBackgroundThread();
}

void URLAccessHandle::cleanupBackgroundThread() {
    std::lock_guard lock(_lock);
    requester_ = nullptr;
    _messageQueue.clear();
    if (loader_) loader_->cancel();
    // The loader may be inside its own event: let it go at the next turn.
    platform::RunLoop::main().perform([t = std::move(loader_)] {});
}
