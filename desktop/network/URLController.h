#pragma once
// The URL loader: HTTP downloads into files and the live fetch of 2,200-byte blocks for the
// record buffers; its window ("URLLoader": address, status log, loading method, cache
// switch, request-message editor and proxy panel); the request-message editor
// (MessageController), the proxy panel (ProxyController) and a background URL handle
// (URLAccessHandle). Main thread only unless noted.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/transfer.h"

namespace platform {
class Button;
class Control;
class Matrix;
class TableView;
class TextField;
class TextView;
class Window;
}  // namespace platform

// The text of a URL without its user information ("user:password@"), for status lines.
std::string displayURL(const std::string& url);
// The file name a URL is saved under: its last path component, or "urlLoad" when that is
// empty, "/", "." or ".." (never a name holding "/").
std::string fileNameForURL(const std::string& url);

// ---- MessageController ---------------------------------------------------------------------

class MessageController {
  public:
    struct Request {
        std::string method;
        std::string httpVersion;  // "HTTP/1.0" or "HTTP/1.1"
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    void awakeFromNib();
    void addHeader(platform::Control* sender);
    void removeHeader(platform::Control* sender);
    int numberOfRowsInTableView() const { return static_cast<int>(headerOrder.size()); }
    std::string tableView_objectValueForTableColumn(const std::string& column, int row) const;
    void tableView_setObjectValue(const std::string& value, const std::string& column, int row);
    Request requestForURL(const std::string& url) const;
    const std::map<std::string, std::string>& getHeaders() const { return headers; }
    void setPayloadFile(platform::Control* sender);

    platform::TableView* headerTable = nullptr;
    platform::TextField* requestTextField = nullptr;
    platform::Matrix* httpVersionMatrix = nullptr;
    platform::TextField* payloadPathTextField = nullptr;
    std::map<std::string, std::string> headers;
    std::vector<std::string> headerOrder;

  private:
    void reload();
};

// ---- ProxyController -----------------------------------------------------------------------

class ProxyController {
  public:
    int proxyType() const;
    std::string host() const;
    int port() const;
    std::string username() const;  // empty when none
    std::string password() const;

    platform::TextField* hostField = nullptr;
    platform::TextField* passwordField = nullptr;
    platform::TextField* portField = nullptr;
    platform::Matrix* proxyRadio = nullptr;
    platform::TextField* userField = nullptr;
};

// ---- URLAccessHandle -----------------------------------------------------------------------

// A URL handle that loads in the background: its loader's events (data or a failure text)
// are queued under its lock and handled on the thread that began the load.
class URLAccessHandle : public std::enable_shared_from_this<URLAccessHandle> {
  public:
    struct Client {
        std::function<void(URLAccessHandle&, const std::vector<uint8_t>& data)> didLoadBytes;
        std::function<void(URLAccessHandle&)> didFinishLoading;
        std::function<void(URLAccessHandle&, const std::string& reason)> didFailLoading;
    };

    // What a load keeps in memory: past this many bytes it stops and fails (32 MiB; tests
    // lower it). An answer that never ends can otherwise fill the memory.
    static constexpr size_t kMaxResourceBytes = size_t{32} << 20;
    static size_t& resourceLimit();

    static void acceptURL(const std::string& url);
    static bool canInitWithURL(const std::string& url);
    static std::shared_ptr<URLAccessHandle> cachedHandleForURL(const std::string& url);
    // Null when the URL is not one this class accepted, or has no text.
    static std::shared_ptr<URLAccessHandle> initWithURL(const std::string& url, bool cached);

    // The whole resource, or nothing on a failure or past the limit (blocks the caller).
    std::optional<std::vector<uint8_t>> loadInForeground();
    void beginLoadInBackground(Client client);
    void endLoadInBackground();
    // Any thread: queues an event (data, or a failure text when failed is set) for the
    // requesting thread.
    void reportEvent(std::vector<uint8_t> data, bool failed = false, std::string reason = {});
    void processDownloadEvent();
    const std::string& url() const { return _url; }
    const std::vector<uint8_t>& resourceData() const { return data_; }

  private:
    explicit URLAccessHandle(std::string url) : _url(std::move(url)) {}
    void cleanupBackgroundThread();
    struct Event {
        std::vector<uint8_t> data;
        bool failed = false;
        std::string reason;
    };
    std::string _url;
    std::mutex _lock;
    std::vector<Event> _messageQueue;
    platform::RunLoop* requester_ = nullptr;
    std::shared_ptr<platform::net::Transfer> loader_;
    Client client_;
    std::vector<uint8_t> data_;
};

// ---- URLController -------------------------------------------------------------------------

class URLController {
  public:
    URLController() = default;  // init
    ~URLController();           // dealloc
    URLController(const URLController&) = delete;
    URLController& operator=(const URLController&) = delete;

    static URLController& sharedURLController();
    static void registerInterface();
    // Loads "URLLoader"; the window's controller, or null when the load failed.
    static URLController* showURLLoader();

    // The live fetch: the address is urlA followed by fileNameA, into "Xelo4tmp.txt" of the
    // private temporary folder. One at a time: while the last one runs, nothing is started
    // (false). A live fetch ends after kLiveFetchSeconds whatever the server does.
    bool saveXelo4X(const std::string& urlA, const std::string& fileNameA);
    bool liveFetchRunning() const;
    // Cancels the live fetch and waits for its transfer to end (the link stopping).
    void stopLiveFetch();
    static constexpr double kLiveFetchSeconds = 10.0;
    // One HTTP download; an empty file means none (only the status is shown).
    void beginCFStreamDownload(const std::string& url, const std::string& file);
    void handleEvent(platform::net::Transfer& transfer, platform::net::StreamEvent event);
    void streamEndEncountered(platform::net::Transfer& transfer, const std::string& url);
    int getNetDownStateX() const { return downCompleteX; }
    void setToLiveWebMode(int mode) { LiveWebModeX = mode; }
    void appendStatusString(const std::string& text, const std::string& url);
    void clear(platform::Control* sender);
    void go(platform::Control* sender);
    void save(platform::Control* sender);
    void saveXelo4(platform::Control*) { saveXelo4(); }
    void saveXelo4();
    void setURLpathString(const std::string& text);
    void openOldXelofiletoRecBuffer();
    // URL-system client messages.
    void URL_resourceDataDidBecomeAvailable(const std::vector<uint8_t>& data);
    void URLResourceDidFinishLoading();
    void URLResourceDidCancelLoading();
    void URL_resourceDidFailLoadingWithReason(const std::string& reason);

    // Live answers longer than this many blocks are refused.
    static constexpr int kMaxLiveBlocks = 64;
    // A download to a file stops and fails past this many bytes (1 GiB, as the archives),
    // its part file removed: a server that never ends would otherwise fill the disk the
    // recordings are saved on. Tests lower it.
    static constexpr long kMaxDownloadBytes = 1L << 30;
    static long& downloadLimit();
    // The status log keeps its newest lines, at most this many bytes (the window's text
    // the same): a transfer that never ends adds a line at every read.
    static constexpr size_t kMaxStatusBytes = size_t{1} << 20;
    static constexpr size_t kBlockSize = 2200;

    // Outlets.
    std::unique_ptr<platform::Window> window;
    platform::TextView* statusTextView = nullptr;
    platform::TextField* urlTextField = nullptr;
    platform::Button* cacheCheckbox = nullptr;
    platform::Matrix* sourceRadio = nullptr;
    MessageController* msgController = nullptr;
    ProxyController* proxyController = nullptr;
    platform::Button* saveXelo4Button = nullptr;
    std::unique_ptr<MessageController> ownMessageController;
    std::unique_ptr<ProxyController> ownProxyController;

    std::string URLpathStringX;
    int downCompleteX = 0;
    int LiveWebModeX = 0;
    // The status log of a controller without a window, kept for tests and the shared one.
    std::string statusLog;
    size_t runningDownloads() const { return downloads_.size(); }

  private:
    struct Download {
        std::shared_ptr<platform::net::Transfer> transfer;
        std::string url;
        std::FILE* file = nullptr;
        std::string path;            // of the file
        std::vector<uint8_t> block;  // the block being assembled
        long bytesRead = 0;
        long bytesWritten = 0;
        int blocks = 0;
        bool live = false;
    };
    void startDownload(const std::string& url, const std::string& file, bool live);
    void finish(platform::net::Transfer* transfer);
    // Closes the download's file and forgets it; hands back its transfer, cancelled.
    std::shared_ptr<platform::net::Transfer> forget(
        std::map<platform::net::Transfer*, Download>::iterator it);
    void readAvailable(Download& d);
    // The open file of each running download, by requested URL (writeStreams).
    std::map<std::string, std::FILE*> writeStreams;
    std::map<platform::net::Transfer*, Download> downloads_;
    std::vector<std::shared_ptr<URLAccessHandle>> handles_;
};
