#include "platform/net/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace platform::net {

namespace {
std::atomic<int> threadsRunning{0};

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Releases the easy handle however the worker ends.
struct Easy {
    CURL* handle = curl_easy_init();
    ~Easy() {
        if (handle) curl_easy_cleanup(handle);
    }
};
}  // namespace

std::shared_ptr<Transfer> Transfer::start(Kind kind, const std::string& url, const TransferOptions& options,
                                          Delegate delegate, RunLoop* loop) {
    globalInit();
    if (!loop) loop = RunLoop::current() ? RunLoop::current() : &RunLoop::main();
    std::shared_ptr<Transfer> t(new Transfer(kind, url, options, std::move(delegate), *loop));
    ++threadsRunning;
    t->thread_ = std::thread([raw = t.get()] {
        raw->run();
        --threadsRunning;
    });
    return t;
}

Transfer::Transfer(Kind kind, std::string url, TransferOptions options, Delegate delegate, RunLoop& loop)
    : kind_(kind),
      url_(std::move(url)),
      options_(std::move(options)),
      delegate_(std::move(delegate)),
      loop_(loop) {}

Transfer::~Transfer() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

int Transfer::runningThreads() { return threadsRunning.load(); }

void Transfer::cancel() {
    cancelled_.store(true);
    changed_.notify_all();
}

void Transfer::post(StreamEvent event) {
    // Events reach the delegate only while someone holds the transfer and it is not cancelled.
    std::weak_ptr<Transfer> weak = weak_from_this();
    loop_.perform([weak, event] {
        auto self = weak.lock();
        if (!self || self->cancelled_.load()) return;
        {
            std::lock_guard lock(self->mutex_);
            if (event == StreamEvent::HasBytesAvailable) self->bytesEventPending_ = false;
            if (event == StreamEvent::CanAcceptBytes) self->spaceEventPending_ = false;
        }
        if (self->delegate_) self->delegate_(*self, event);
    });
}

void Transfer::run() {
    Easy easy;
    CURL* c = easy.handle;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode result = CURLE_FAILED_INIT;
    easy_ = c;
    if (c) {
        curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout * 1000));
        if (options_.timeout > 0)
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout * 1000));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedLimit);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedTime);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        if (kind_ == Kind::HttpGet) {
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options_.followRedirects ? 1L : 0L);
            curl_easy_setopt(c, CURLOPT_MAXREDIRS, options_.maxRedirects);
            curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
            if (options_.decodeContent) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
            const ProxySettings& p = options_.proxy;
            if (p.type != ProxySettings::None && !p.host.empty()) {
                curl_easy_setopt(c, CURLOPT_PROXY, p.host.c_str());
                curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(p.port));
                curl_easy_setopt(c, CURLOPT_PROXYTYPE,
                                 p.type == ProxySettings::Socks5 ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP);
                if (!p.user.empty()) {
                    curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
                    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, p.user.c_str());
                    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, p.password.c_str());
                }
            } else {
                curl_easy_setopt(c, CURLOPT_PROXY, "");  // a direct connection
            }
        } else {
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
            if (!options_.proxyFromEnvironment) curl_easy_setopt(c, CURLOPT_PROXY, "");
            if (!options_.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
            if (!options_.user.empty()) {
                curl_easy_setopt(c, CURLOPT_USERNAME, options_.user.c_str());
                curl_easy_setopt(c, CURLOPT_PASSWORD, options_.password.c_str());
            }
        }
        if (kind_ == Kind::FtpUpload) {
            curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(c, CURLOPT_READFUNCTION, &Transfer::onRead);
            curl_easy_setopt(c, CURLOPT_READDATA, this);
        } else {
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::onData);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
        }
        result = curl_easy_perform(c);
    }
    long httpCode = 0;
    char* effective = nullptr;
    if (c) {
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &httpCode);
        curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    }
    {
        std::lock_guard lock(mutex_);
        if (effective) finalURL_ = effective;
        if (result == CURLE_OK) {
            status_ = StreamStatus::AtEnd;
        } else {
            status_ = StreamStatus::Error;
            errorDomain_ = kTransferDomainCurl;
            errorCode_ = static_cast<int>(result);
            errorText_ = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        }
    }
    if (cancelled_.load()) return;
    if (!opened_ && result == CURLE_OK) post(StreamEvent::OpenCompleted);
    post(result == CURLE_OK ? StreamEvent::EndEncountered : StreamEvent::ErrorOccurred);
}

size_t Transfer::onHeader(char* data, size_t size, size_t n, void* p) {
    auto* self = static_cast<Transfer*>(p);
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    bool first = false;
    {
        std::lock_guard lock(self->mutex_);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirection or an interim answer) starts its headers afresh.
            self->statusLine_ = line;
            self->headers_.clear();
        } else if (!line.empty() && self->headers_.size() < 200) {
            self->headers_.push_back(line);
        }
        first = !self->opened_;
        self->opened_ = true;
    }
    if (first) self->post(StreamEvent::OpenCompleted);
    return size * n;
}

size_t Transfer::onData(char* data, size_t size, size_t n, void* p) {
    auto* self = static_cast<Transfer*>(p);
    const size_t total = size * n;
    size_t done = 0;
    while (done < total) {
        std::unique_lock lock(self->mutex_);
        self->changed_.wait(lock,
                            [&] { return self->cancelled_.load() || self->queue_.size() < kQueueLimit; });
        if (self->cancelled_.load()) return 0;  // aborts the transfer
        const size_t take = std::min(total - done, kQueueLimit - self->queue_.size());
        self->queue_.insert(self->queue_.end(), data + done, data + done + take);
        done += take;
        if (self->expected_ < 0) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(static_cast<CURL*>(self->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                  &length) == CURLE_OK &&
                length >= 0)
                self->expected_ = length;
        }
        const bool postOpen = !self->opened_;
        self->opened_ = true;
        const bool postBytes = !self->bytesEventPending_;
        self->bytesEventPending_ = true;
        lock.unlock();
        if (postOpen) self->post(StreamEvent::OpenCompleted);
        if (postBytes) self->post(StreamEvent::HasBytesAvailable);
    }
    return total;
}

size_t Transfer::onRead(char* data, size_t size, size_t n, void* p) {
    auto* self = static_cast<Transfer*>(p);
    std::unique_lock lock(self->mutex_);
    if (!self->opened_) {
        self->opened_ = true;
        lock.unlock();
        self->post(StreamEvent::OpenCompleted);
        lock.lock();
    }
    auto askForBytes = [&] {
        if (self->spaceEventPending_ || self->writingDone_) return;
        self->spaceEventPending_ = true;
        lock.unlock();
        self->post(StreamEvent::CanAcceptBytes);
        lock.lock();
    };
    askForBytes();
    self->changed_.wait(
        lock, [&] { return self->cancelled_.load() || !self->queue_.empty() || self->writingDone_; });
    if (self->cancelled_.load()) return CURL_READFUNC_ABORT;
    const size_t take = std::min(size * n, self->queue_.size());
    std::copy(self->queue_.begin(), self->queue_.begin() + static_cast<long>(take), data);
    self->queue_.erase(self->queue_.begin(), self->queue_.begin() + static_cast<long>(take));
    if (take > 0) askForBytes();
    return take;  // 0 once writing is done and the queue is empty: the end of the upload
}

int Transfer::onProgress(void* p, long long, long long, long long, long long) {
    return static_cast<Transfer*>(p)->cancelled_.load() ? 1 : 0;
}

long Transfer::read(uint8_t* buffer, size_t size) {
    std::lock_guard lock(mutex_);
    const size_t take = std::min(size, queue_.size());
    std::copy(queue_.begin(), queue_.begin() + static_cast<long>(take), buffer);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(take));
    if (take > 0) changed_.notify_all();
    if (!queue_.empty() && !bytesEventPending_) {
        // Bytes remain: the next event reports them.
        bytesEventPending_ = true;
        std::weak_ptr<Transfer> weak = weak_from_this();
        loop_.perform([weak] {
            if (auto self = weak.lock()) {
                {
                    std::lock_guard l(self->mutex_);
                    self->bytesEventPending_ = false;
                }
                if (!self->cancelled_.load() && self->delegate_)
                    self->delegate_(*self, StreamEvent::HasBytesAvailable);
            }
        });
    }
    return static_cast<long>(take);
}

bool Transfer::hasBytesAvailable() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

long Transfer::write(const uint8_t* bytes, size_t size) {
    std::lock_guard lock(mutex_);
    if (status_ == StreamStatus::Error || cancelled_.load()) return -1;
    if (writingDone_) return 0;
    const size_t take = std::min(size, kQueueLimit - std::min(kQueueLimit, queue_.size()));
    queue_.insert(queue_.end(), bytes, bytes + take);
    changed_.notify_all();
    return static_cast<long>(take);
}

bool Transfer::canAcceptBytes() const {
    std::lock_guard lock(mutex_);
    return status_ == StreamStatus::Opening && !writingDone_ && queue_.size() < kQueueLimit;
}

void Transfer::finishWriting() {
    std::lock_guard lock(mutex_);
    writingDone_ = true;
    changed_.notify_all();
}

StreamStatus Transfer::status() const {
    std::lock_guard lock(mutex_);
    if (status_ == StreamStatus::AtEnd && !queue_.empty()) return StreamStatus::Open;  // bytes still to read
    return status_ == StreamStatus::Opening && opened_ ? StreamStatus::Open : status_;
}

int Transfer::errorDomain() const {
    std::lock_guard lock(mutex_);
    return errorDomain_;
}
int Transfer::errorCode() const {
    std::lock_guard lock(mutex_);
    return errorCode_;
}
std::string Transfer::errorText() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}
std::string Transfer::finalURL() const {
    std::lock_guard lock(mutex_);
    return finalURL_.empty() ? url_ : finalURL_;
}
std::string Transfer::statusLine() const {
    std::lock_guard lock(mutex_);
    return statusLine_;
}
std::vector<std::string> Transfer::headerLines() const {
    std::lock_guard lock(mutex_);
    return headers_;
}
long long Transfer::expectedSize() const {
    std::lock_guard lock(mutex_);
    return expected_;
}

}  // namespace platform::net
