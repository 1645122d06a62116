// URLController: downloads, the live fetch, the window's actions; displayURL and
// fileNameForURL.
#include "desktop/network/URLController.h"

#include <cstring>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/globals.h"
#include "desktop/network/text_conversion.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"

namespace net = platform::net;

std::string displayURL(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

std::string fileNameForURL(const std::string& url) {
    std::string path = displayURL(url);
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.pop_back();
    const size_t last = path.rfind('/');
    std::string name = last == std::string::npos ? path : path.substr(last + 1);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return "urlLoad";
    return name;
}

namespace {
bool isHttpURL(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string temporaryPath(const std::string& name) { return platform::paths::mapMacPath("/tmp/" + name); }

std::string statusF(const char* format, long a, long b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}
}  // namespace

URLController::~URLController() {
    for (auto& [t, d] : downloads_)
        if (d.file) std::fclose(d.file);
}

URLController& URLController::sharedURLController() {
    static URLController* shared = new URLController();  // lives to the end of the process
    return *shared;
}

long& URLController::downloadLimit() {
    static long limit = kMaxDownloadBytes;
    return limit;
}

void URLController::appendStatusString(const std::string& text, const std::string& url) {
    const std::string line = displayURL(url) + ": " + text + "\n";
    statusLog += line;
    if (statusLog.size() <= kMaxStatusBytes) {
        if (statusTextView) statusTextView->insertText(line);
        return;
    }
    // The older half goes, up to a line's end, so that trimming is seldom.
    const size_t cut = statusLog.find('\n', statusLog.size() - kMaxStatusBytes / 2);
    statusLog.erase(0, cut == std::string::npos ? statusLog.size() : cut + 1);
    if (statusTextView) statusTextView->setString(statusLog);
}

void URLController::clear(platform::Control*) {
    statusLog.clear();
    if (statusTextView) statusTextView->setString("");
}

bool URLController::saveXelo4X(const std::string& urlA, const std::string& fileNameA) {
    // A server slower than the link's cycle would otherwise get a new transfer (a thread and
    // descriptors) every second without end.
    if (liveFetchRunning()) return false;
    setToLiveWebMode(1);
    startDownload(urlA + fileNameA, temporaryPath("Xelo4tmp.txt"), true);
    return true;
}

bool URLController::liveFetchRunning() const {
    for (const auto& [t, d] : downloads_)
        if (d.live) return true;
    return false;
}

void URLController::stopLiveFetch() {
    for (auto it = downloads_.begin(); it != downloads_.end();)
        if (it->second.live) {
            auto next = std::next(it);
            forget(it).reset();  // not inside its own event: its thread is joined here
            it = next;
        } else {
            ++it;
        }
}

void URLController::beginCFStreamDownload(const std::string& url, const std::string& file) {
    startDownload(url, file, false);
}

void URLController::startDownload(const std::string& url, const std::string& file, bool live) {
    if (!isHttpURL(url)) {
        appendStatusString("Could not create HTTP request for URL: " + displayURL(url), url);
        downCompleteX = 0;
        platform::logText("1 end of beginCFStreamDownload\nend of beginCFStreamDownload\n");
        return;
    }
    net::TransferOptions options;
    if (proxyController && proxyController->proxyType() != 0) {
        options.proxy.type = proxyController->proxyType();
        options.proxy.host = proxyController->host();
        options.proxy.port = proxyController->port();
        options.proxy.user = proxyController->username();
        if (!options.proxy.user.empty()) options.proxy.password = proxyController->password();
    }
    if (live) options.timeout = kLiveFetchSeconds;
    Download d;
    d.url = url;
    d.live = live;
    if (!file.empty()) {
        d.file = std::fopen(file.c_str(), "wb");
        if (!d.file) {
            appendStatusString("Could not open output stream to " + file, url);
            downCompleteX = 0;
            return;
        }
        d.path = file;
        // A new download of the same address replaces the file the older one writes.
        writeStreams[url] = d.file;
        appendStatusString("writing to " + file, url);
    }
    d.transfer = net::Transfer::start(net::Transfer::Kind::HttpGet, url, options,
                                      [this](net::Transfer& t, net::StreamEvent e) { handleEvent(t, e); });
    net::Transfer* key = d.transfer.get();
    downloads_.emplace(key, std::move(d));
    platform::logText("2 end of beginCFStreamDownload\nend of beginCFStreamDownload\n");
}

void URLController::handleEvent(net::Transfer& transfer, net::StreamEvent event) {
    auto it = downloads_.find(&transfer);
    if (it == downloads_.end()) return;
    Download& d = it->second;
    switch (event) {
        case net::StreamEvent::OpenCompleted:
            appendStatusString(
                statusF("stream 0x%lx opened", static_cast<long>(reinterpret_cast<uintptr_t>(&transfer))),
                d.url);
            downCompleteX = 1;
            break;
        case net::StreamEvent::HasBytesAvailable: readAvailable(d); break;
        case net::StreamEvent::ErrorOccurred:
            appendStatusString(statusF("error <domain = %ld; error = %ld> detected", transfer.errorDomain(),
                                       transfer.errorCode()),
                               d.url);
            downCompleteX = 0;
            finish(&transfer);
            break;
        case net::StreamEvent::EndEncountered:
            readAvailable(d);  // whatever came with the end
            if (downloads_.count(&transfer)) {
                streamEndEncountered(transfer, d.url);
                finish(&transfer);
            }
            break;
        default:
            appendStatusString(statusF("Received unexpected CFStream event <%ld>", static_cast<long>(event)),
                               d.url);
            downCompleteX = 0;
            break;
    }
}

// Reads what the transfer holds, handing on and writing every whole 2,200-byte block; the
// blocks are put together across reads, however the network cut them.
void URLController::readAvailable(Download& d) {
    uint8_t buffer[kBlockSize];
    long n;
    bool tooLong = false, tooLarge = false;
    while ((n = d.transfer->read(buffer, kBlockSize - d.block.size())) > 0) {
        d.bytesRead += n;
        if (d.file && d.bytesRead > downloadLimit()) {
            tooLarge = true;
            break;
        }
        platform::logf("bytesRead = %ld\n", n);
        d.block.insert(d.block.end(), buffer, buffer + n);
        if (d.block.size() < kBlockSize) continue;
        ++d.blocks;
        if (LiveWebModeX == 1 && d.blocks > kMaxLiveBlocks) {
            tooLong = true;
            break;
        }
        auto file = writeStreams.find(d.url);
        if (d.file && file != writeStreams.end() && file->second == d.file) {
            std::memcpy(bufferLRX, d.block.data(), kBlockSize);
            AMSerialPort::sharedAMSerialPort().openWebLiveXeloFileToBuffer(0);
            d.bytesWritten += static_cast<long>(std::fwrite(d.block.data(), 1, kBlockSize, d.file));
        }
        d.block.clear();
    }
    if (d.file)
        appendStatusString(statusF("read %ld bytes; wrote %ld bytes", d.bytesRead, d.bytesWritten), d.url);
    else
        appendStatusString(statusF("read %ld bytes", d.bytesRead), d.url);
    net::Transfer* t = d.transfer.get();
    if (tooLong) {
        appendStatusString("error occurred: the live answer is longer than 64 blocks", d.url);
        downCompleteX = 0;
        finish(t);
    } else if (tooLarge) {
        appendStatusString(statusF("error occurred: the answer is longer than %ld bytes: the download is "
                                   "stopped and its file removed",
                                   downloadLimit()),
                           d.url);
        downCompleteX = 0;
        auto file = writeStreams.find(d.url);
        // Unless a newer download of the address writes the file by now.
        const std::string partial = file != writeStreams.end() && file->second == d.file ? d.path : "";
        finish(t);
        if (!partial.empty()) std::remove(partial.c_str());
    } else if (t->status() == net::StreamStatus::AtEnd) {
        streamEndEncountered(*t, d.url);
        finish(t);
    } else if (t->status() == net::StreamStatus::Error) {
        appendStatusString(
            statusF("error occurred <domain = %ld; error = %ld>", t->errorDomain(), t->errorCode()), d.url);
        downCompleteX = 0;
        finish(t);
    }
}

// Closes the download's file (a trailing partial block is dropped) and lets the transfer go.
void URLController::finish(net::Transfer* transfer) {
    auto it = downloads_.find(transfer);
    if (it == downloads_.end()) return;
    // Released at the next turn: the transfer may be inside its own event.
    platform::RunLoop::main().perform([t = forget(it)] {});
}

std::shared_ptr<net::Transfer> URLController::forget(std::map<net::Transfer*, Download>::iterator it) {
    Download d = std::move(it->second);
    downloads_.erase(it);
    if (d.file) {
        auto file = writeStreams.find(d.url);
        if (file != writeStreams.end() && file->second == d.file) writeStreams.erase(file);
        std::fclose(d.file);
    }
    d.transfer->cancel();
    return std::move(d.transfer);
}

void URLController::streamEndEncountered(net::Transfer& transfer, const std::string& url) {
    appendStatusString("download complete", url);
    downCompleteX = 1;
    std::string fields;
    for (const auto& h : transfer.headerLines()) fields += (fields.empty() ? "" : "; ") + h;
    const std::string response = transfer.statusLine().empty() ? "<nil>" : transfer.statusLine();
    appendStatusString("response headers " + response + ", " + fields, url);
    if (LiveWebModeX == 0) openOldXelofiletoRecBuffer();
}

void URLController::openOldXelofiletoRecBuffer() {
    platform::logf("fileName=%s\n", CstrTmpName);
    AMSerialPort::sharedAMSerialPort().openOldXeloFileToBuffer(CstrTmpName);
}

void URLController::go(platform::Control*) {
    const std::string url = urlTextField ? urlTextField->stringValue() : URLpathStringX;
    const std::string method =
        sourceRadio && sourceRadio->selectedCell() ? sourceRadio->selectedCell()->title() : "";
    if (method == "CFStream") {
        beginCFStreamDownload(url, "");
        return;
    }
    if (method != "URLAccess") return;
    URLAccessHandle::acceptURL(url);
    const bool cached = cacheCheckbox && cacheCheckbox->state() != 0;
    auto handle =
        cached ? URLAccessHandle::cachedHandleForURL(url) : URLAccessHandle::initWithURL(url, false);
    if (!handle) {
        URL_resourceDidFailLoadingWithReason("Could not create URL for " + displayURL(url));
        return;
    }
    handles_.push_back(handle);
    URLAccessHandle::Client client;
    client.didLoadBytes = [this](URLAccessHandle&, const std::vector<uint8_t>& d) {
        URL_resourceDataDidBecomeAvailable(d);
    };
    client.didFinishLoading = [this](URLAccessHandle&) { URLResourceDidFinishLoading(); };
    client.didFailLoading = [this](URLAccessHandle&, const std::string& r) {
        URL_resourceDidFailLoadingWithReason(r);
    };
    handle->beginLoadInBackground(std::move(client));
}

void URLController::save(platform::Control*) {
    platform::logf("NSStringC=%s\n", CstrInputName);
    const std::string address = urlTextField ? urlTextField->stringValue() : URLpathStringX;
    if (!isHttpURL(address)) {
        appendStatusString("Could not create URL for " + displayURL(address), address);
        return;
    }
    const std::string path = temporaryPath(fileNameForURL(address));
    NSStringToC(path, CstrTmpName);
    beginCFStreamDownload(address, path);
}

void URLController::saveXelo4() {
    platform::logf("NSStringC=%s\n", CstrInputName);
    const std::string address = CstrInputName;
    if (!isHttpURL(address)) {
        appendStatusString(
            "Could not create URL for " + displayURL(urlTextField ? urlTextField->stringValue() : address),
            address);
        return;
    }
    // Into the private temporary folder, as save: does (never into the root folder).
    const std::string path = temporaryPath(fileNameForURL(address));
    NSStringToC(path, CstrTmpName);
    beginCFStreamDownload(address, path);
    platform::logf("end of saveXelo4 CstrTmpName=%s\n", CstrTmpName);
}

void URLController::setURLpathString(const std::string& text) {
    URLpathStringX = text;
    NSStringToC(text, CstrInputName);
    platform::logf("URLpathString=%s\n", displayURL(CstrInputName).c_str());
    setToLiveWebMode(0);
    saveXelo4();
}

void URLController::URL_resourceDataDidBecomeAvailable(const std::vector<uint8_t>& data) {
    appendStatusString("Received " + std::to_string(data.size()) + " bytes", URLpathStringX);
}
void URLController::URLResourceDidFinishLoading() { appendStatusString("Finished loading", URLpathStringX); }
void URLController::URLResourceDidCancelLoading() { appendStatusString("Load cancelled", URLpathStringX); }
void URLController::URL_resourceDidFailLoadingWithReason(const std::string& reason) {
    appendStatusString("Load failed - " + reason, URLpathStringX);
    downCompleteX = 0;
}
