#pragma once
// URL transfers on libcurl: HTTP GET (optionally through a proxy), FTP download, FTP
// directory listing and FTP upload. Each transfer runs on a worker thread of its own;
// its events reach the run loop of the thread that started it, and the bytes pass through
// a bounded queue that the starting thread reads (downloads) or fills (uploads) like a
// stream. Every transfer can be cancelled; its thread ends and is joined when the
// transfer is released. The starting thread's calls are not thread-safe among themselves.
//
// Safe defaults that callers cannot loosen by accident: redirections only to http and
// https and at most 5 of them, a 10 s connect time-out, and a transfer slower than
// 100 bytes/s for 10 s ends with an error.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/runloop.h"
#include "platform/net/socket.h"

namespace platform::net {

struct ProxySettings {
    enum Type { None = 0, Http = 1, Socks5 = 2 };
    int type = None;
    std::string host;
    int port = 0;
    std::string user;      // Basic authentication when not empty
    std::string password;  // never logged
};

struct TransferOptions {
    std::string user;                  // FTP account (never put into the URL)
    std::string password;              // never logged
    ProxySettings proxy;               // HTTP: the proxy to use
    bool proxyFromEnvironment = true;  // FTP: the environment's proxy settings
    bool passive = true;               // FTP passive mode
    double connectTimeout = 10.0;
    double timeout = 0;        // the whole transfer may take this many seconds; 0: no limit
    long lowSpeedLimit = 100;  // bytes per second ...
    long lowSpeedTime = 10;    // ... for this many seconds ends the transfer
    long maxRedirects = 5;
    bool followRedirects = true;
    bool decodeContent = false;  // HTTP: accept compressed content and hand it on decoded
};

// The error domains of Transfer::errorDomain().
enum : int { kTransferDomainPOSIX = 1, kTransferDomainCurl = 4, kTransferDomainHTTP = 5 };

class Transfer : public std::enable_shared_from_this<Transfer> {
  public:
    enum class Kind { HttpGet, FtpDownload, FtpList, FtpUpload };
    using Delegate = std::function<void(Transfer& transfer, StreamEvent event)>;

    // Starts at once; events go to `loop`, else to the calling thread's run loop (the main
    // one when the thread runs none). Upload transfers report CanAcceptBytes when their
    // queue has room.
    static std::shared_ptr<Transfer> start(Kind kind, const std::string& url, const TransferOptions& options,
                                           Delegate delegate, RunLoop* loop = nullptr);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Downloads: up to size queued bytes; 0 when none are queued (see atEnd()).
    long read(uint8_t* buffer, size_t size);
    bool hasBytesAvailable() const;
    // Uploads: queues as many bytes as there is room for (maybe none); -1 once failed.
    long write(const uint8_t* bytes, size_t size);
    bool canAcceptBytes() const;
    // Uploads: no more bytes will come.
    void finishWriting();

    // Stops the transfer; no events follow. Any thread.
    void cancel();

    StreamStatus status() const;
    bool atEnd() const { return status() == StreamStatus::AtEnd; }
    int errorDomain() const;
    int errorCode() const;
    std::string errorText() const;
    // The URL after redirections, the response's status line and header lines.
    std::string finalURL() const;
    std::string statusLine() const;
    std::vector<std::string> headerLines() const;
    // Downloads: the size the server announced, or -1.
    long long expectedSize() const;
    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }

    // Tests: how many transfer threads are running in the process.
    static int runningThreads();

  private:
    Transfer(Kind kind, std::string url, TransferOptions options, Delegate delegate, RunLoop& loop);
    void run();
    void post(StreamEvent event);
    static size_t onData(char* data, size_t size, size_t n, void* self);
    static size_t onHeader(char* data, size_t size, size_t n, void* self);
    static size_t onRead(char* data, size_t size, size_t n, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);

    static constexpr size_t kQueueLimit = 64 * 1024;

    const Kind kind_;
    const std::string url_;
    const TransferOptions options_;
    Delegate delegate_;
    RunLoop& loop_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<uint8_t> queue_;
    bool writingDone_ = false;
    bool opened_ = false;
    bool bytesEventPending_ = false;
    bool spaceEventPending_ = false;
    StreamStatus status_ = StreamStatus::Opening;
    int errorDomain_ = 0;
    int errorCode_ = 0;
    std::string errorText_;
    std::string finalURL_;
    std::string statusLine_;
    std::vector<std::string> headers_;
    long long expected_ = -1;
    std::atomic<bool> cancelled_{false};
    void* easy_ = nullptr;  // the worker's handle, for size queries from its callbacks
    std::thread thread_;
};

}  // namespace platform::net
