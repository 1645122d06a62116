// The download window's object: the version check, the three archives, the web download
// that writes them, and the checks on what the server sends.
//
// Sections: [update server and files] [web download] [window] [transfers] [delegate]
//           [end of a transfer]
#include "desktop/network/AMDownload.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "desktop/acquisition/globals.h"
#include "desktop/network/hooks.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/net/transfer.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace fs = std::filesystem;
using platform::net::StreamEvent;
using platform::net::Transfer;

// ---- [update server and files] -------------------------------------------------------------

namespace update {

namespace {

std::string trimmed(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && space(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && space(s[start])) ++start;
    return s.substr(start);
}

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An http or https address with a host, without its final "/".
std::optional<std::string> webAddress(std::string text) {
    text = trimmed(std::move(text));
    const size_t colon = text.find("://");
    if (colon == std::string::npos) return std::nullopt;
    const std::string scheme = lowered(text.substr(0, colon));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string rest = text.substr(colon + 3);
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    if (host.empty() || host.find('@') != std::string::npos) return std::nullopt;
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return std::nullopt;
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

long long& transferLimit() {
    static long long limit = kMaxTransferBytes;
    return limit;
}

namespace {

// The address text as the user set it: the variable, else the file's first line.
std::optional<std::string> serverSetting() {
    if (const char* env = std::getenv(kServerVariable); env && *env) return std::string(env);
    std::ifstream in(serverFile());
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

}  // namespace

fs::path serverFile() { return platform::paths::preferencesFolder() / kServerFile; }

std::optional<std::string> serverAddress() {
    const std::optional<std::string> setting = serverSetting();
    return setting ? webAddress(*setting) : std::nullopt;
}

bool serverAddressIsSet() {
    const std::optional<std::string> setting = serverSetting();
    return setting && !trimmed(*setting).empty();
}

std::string safeFileName(const std::string& suggested, const std::string& fallback) {
    std::string name = suggested;
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == '/') name.pop_back();
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    name = trimmed(name);
    const bool control =
        std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; });
    if (name.empty() || name == "." || name == ".." || control || name.find('/') != std::string::npos)
        return fallback;
    return name;
}

std::string dispositionFileName(const std::string& headerLine) {
    const std::string lower = lowered(headerLine);
    if (lower.rfind("content-disposition:", 0) != 0) return "";
    size_t at = lower.find("filename=");
    if (at == std::string::npos) return "";
    std::string value = headerLine.substr(at + 9);
    if (!value.empty() && value.front() == '"') {
        const size_t end = value.find('"', 1);
        return value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    return trimmed(value.substr(0, value.find(';')));
}

std::optional<VersionTexts> readVersionFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::logText("Failed to open openOldFileToBuffer 'dat, data'.");
        return std::nullopt;
    }
    platform::logText("open openOldFileToBuffer 'dat, data'.");
    char text[17];
    in.read(text, sizeof text);
    const auto count = static_cast<int>(in.gcount());
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        platform::logf("char %d = %c \n", i, std::isprint(c) ? c : '?');
    }
    if (count < 17) {
        platform::logf("The version file holds %d bytes, not 17: the versions are left as they are\n", count);
        return std::nullopt;
    }
    if (!std::all_of(text, text + 17,
                     [](char c) { return std::isprint(static_cast<unsigned char>(c)) != 0; })) {
        platform::logText(
            "The version file holds characters that are not text: the versions are left as they are");
        return std::nullopt;
    }
    return VersionTexts{std::string(text, 5), std::string(text + 6, 5), std::string(text + 12, 5)};
}

bool isZipArchive(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    return in.read(head, 4) && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

fs::path freshPath(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::path candidate = folder / name;
    const fs::path stem = fs::path(name).stem(), extension = fs::path(name).extension();
    for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)) && n < 10000; ++n)
        candidate = folder / (stem.string() + "-" + std::to_string(n) + extension.string());
    return candidate;
}

}  // namespace update

// ---- [web download] ------------------------------------------------------------------------

// One transfer into one file, on the main run loop. Bytes wait in the transfer until the
// owner has chosen where they go.
class AMDownload::WebDownload {
  public:
    WebDownload(AMDownload& owner, const std::string& url, const std::string& fallbackName, long long limit,
                std::string limitText)
        : owner_(owner),
          fallback_(fallbackName),
          limit_(limit),
          limitText_(std::move(limitText)),
          decode_(owner.shouldDecodeSourceData()) {
        platform::net::TransferOptions options;
        options.decodeContent = decode_;
        transfer_ = Transfer::start(
            Transfer::Kind::HttpGet, url, options, [this](Transfer&, StreamEvent e) { onEvent(e); },
            &platform::RunLoop::main());
    }
    ~WebDownload() { cancel(); }

    // Stops the transfer; a file not finished is removed.
    void cancel() {
        if (transfer_) transfer_->cancel();
        if (!finished_) removeFile();
        done_ = true;
    }

    // Creates the destination (without execute bits) and goes on with the bytes.
    void setDestination(const fs::path& wanted, bool allowOverwrite) {
        if (done_) return;
        fs::path path =
            allowOverwrite ? wanted : update::freshPath(wanted.parent_path(), wanted.filename().string());
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        file_ = std::fopen(path.c_str(), allowOverwrite ? "wb" : "wbx");
        if (!file_ && !allowOverwrite) {  // taken in between: the next free name
            path = update::freshPath(path.parent_path(), path.filename().string());
            file_ = std::fopen(path.c_str(), "wbx");
        }
        if (!file_) return fail("The file " + path.string() + " could not be created.");
        path_ = path;
        fs::permissions(
            path_,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
            fs::perm_options::replace, ec);
        owner_.didCreateDestination(path_.string());
        if (done_) return;
        drain();
        if (!done_ && ended_) finish();
    }

    bool complete() const { return finished_; }

  private:
    void onEvent(StreamEvent event) {
        if (done_) return;
        switch (event) {
            case StreamEvent::HasBytesAvailable:
                if (!responded_) respond();
                if (!done_ && file_) drain();
                break;
            case StreamEvent::EndEncountered:
                if (!responded_) respond();
                ended_ = true;
                if (!done_ && file_) {
                    drain();
                    if (!done_) finish();
                }
                break;
            case StreamEvent::ErrorOccurred: {
                const std::string text = transfer_->errorText();
                fail(text);
                break;
            }
            default: break;
        }
    }

    // The response's headers are all in: status, length, name, destination.
    void respond() {
        responded_ = true;
        const std::string status = transfer_->statusLine();
        const size_t space = status.find(' ');
        const int code = space == std::string::npos ? 0 : std::atoi(status.c_str() + space + 1);
        if (code < 200 || code > 299) {
            const std::string answer = space == std::string::npos ? status : status.substr(space + 1);
            return fail("The server answered \"" + answer + "\".");
        }
        expected_ = transfer_->expectedSize();
        std::string suggested;
        for (const std::string& line : transfer_->headerLines()) {
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.rfind("content-length:", 0) == 0 && expected_ < 0)
                expected_ = std::atoll(line.c_str() + 15);
            if (lower.rfind("content-encoding:", 0) == 0 && decode_) decoded_ = true;
            if (const std::string name = update::dispositionFileName(line); !name.empty()) suggested = name;
        }
        if (expected_ > limit_) return fail(tooLarge());
        owner_.didReceiveResponse(expected_);
        if (done_) return;
        if (suggested.empty()) {
            std::string address = transfer_->finalURL().empty() ? transfer_->url() : transfer_->finalURL();
            address = address.substr(0, address.find_first_of("?#"));
            suggested = address.substr(address.rfind('/') + 1);
        }
        owner_.decideDestinationWithSuggestedFilename(update::safeFileName(suggested, fallback_));
    }

    void drain() {
        uint8_t buffer[32768];
        long n;
        while (!done_ && (n = transfer_->read(buffer, sizeof buffer)) > 0) {
            received_ += n;
            // Decoded content may be longer than the length the server announced.
            if (!decoded_ && expected_ >= 0 && received_ > expected_)
                return fail("The server sent more than the " + std::to_string(expected_) +
                            " bytes it announced.");
            if (received_ > limit_) return fail(tooLarge());
            if (std::fwrite(buffer, 1, static_cast<size_t>(n), file_) != static_cast<size_t>(n))
                return fail("The file " + path_.string() + " could not be written.");
            owner_.didReceiveDataOfLength(n);
        }
    }

    void finish() {
        if (!decoded_ && expected_ >= 0 && received_ != expected_)
            return fail("The download ended after " + std::to_string(received_) + " of " +
                        std::to_string(expected_) + " bytes.");
        const bool written = std::fflush(file_) == 0;
        std::fclose(file_);
        file_ = nullptr;
        if (!written) return fail("The file " + path_.string() + " could not be written.");
        finished_ = true;
        done_ = true;
        owner_.downloadDidFinish();
    }

    void fail(const std::string& description) {
        if (done_) return;
        done_ = true;
        if (transfer_) transfer_->cancel();
        removeFile();
        owner_.didFailWithError(description);
    }

    std::string tooLarge() const { return "The download is larger than " + limitText_ + "."; }

    void removeFile() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove(path_, ec);
            path_.clear();
        }
    }

    AMDownload& owner_;
    std::string fallback_;
    long long limit_;
    std::string limitText_;
    bool decode_ = false, decoded_ = false;
    std::shared_ptr<Transfer> transfer_;
    std::FILE* file_ = nullptr;
    fs::path path_;
    long long expected_ = -1, received_ = 0;
    bool responded_ = false, ended_ = false, done_ = false, finished_ = false;
};

// ---- [window] ------------------------------------------------------------------------------

const AMDownload::ArchiveRow AMDownload::kArchiveRows[kArchives] = {
    {"/PublicX/Xelouf.zip", "Download Xelo", "downloadOrCancel "},
    {"/PublicX/Xelo4qcf.zip", "Download QC plugin", "downloadOrCancelQC "},
    {"/PublicX/Xelo4AUCf.zip", "Download AU plugin", "downloadOrCancelAU "},
};

AMDownload::AMDownload() = default;

AMDownload::~AMDownload() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer) timer->invalidate();
}

AMDownload& AMDownload::sharedAMDownload() {
    static AMDownload& shared = *new AMDownload;  // never released
    return shared;
}

void AMDownload::windowControllerDidLoadNib() {
    platform::logText("windowControllerDidLoadNib ");
    if (progressIndicator) {
        progressIndicator->setMinValue(0);
        progressIndicator->setMaxValue(1);
    }
}

void AMDownload::awakeFromNib() {
    windowControllerDidLoadNib();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "setCloseWebWindowXNotification",
        [this](const platform::Notification&) { setCloseWebWindowXQ(); });
    observing_ = true;
    networkHooks().setTimerPause(1);
    timer = platform::RunLoop::main().scheduleTimer(1.0, true, [this] {
        if (window) window->contentView().setNeedsDisplay(true);
    });
    showTheWindow(nullptr);
    if (window) {
        window->setLevel(platform::NSStatusWindowLevel);
        window->makeKeyAndOrderFront();
    }
    if (Xelo4versionField) Xelo4versionField->setStringValue(XeloversionTextStr);
    downloadVersion();
}

void AMDownload::showTheWindow(platform::Control*) {
    if (window && !window->isVisible()) window->setFrame(window->frame());
}

void AMDownload::windowDidMove() {
    if (!window) return;
    const platform::Rect f = window->frame();
    networkHooks().setSelectSizeR(static_cast<float>(f.origin.x), static_cast<float>(f.origin.y),
                                  static_cast<float>(f.size.width), static_cast<float>(f.size.height));
}

void AMDownload::windowDidResize() { windowDidMove(); }

void AMDownload::CloseWebWindowX() {
    if (updateInfoButton) updateInfoButton->setTitle("Update Info...");
}

void AMDownload::showupdateInfo(platform::Control*) {
    SimpleRunAppleScript(
        "tell application \"Safari\"\nactivate\nset volNameB to "
        "\":Applications:Xelo:Xelomanual:XelomUpdate.html\"\nopen the file volNameB\nend tell");
}

void AMDownload::closeXWindow() {
    if (window && window->isOpen())
        window->close();
    else
        windowWillClose();
}

void AMDownload::close() {
    cancel();
    closeXWindow();
}

void AMDownload::showSheet(const std::string& title, const std::string& message) {
    platform::Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    alert.beginSheetModalForWindow(window.get(), {});
}

void AMDownload::showStartButtons() {
    for (platform::Button* b : startButtons)
        if (b) b->setHidden(false);
    running_ = -1;
}

// ---- [transfers] ---------------------------------------------------------------------------

bool AMDownload::startDownload(const std::string& path) {
    const std::optional<std::string> server = update::serverAddress();
    if (!server) {
        // Nothing was entered: saying it is invalid would send the user looking for a field.
        if (!update::serverAddressIsSet())
            showSheet("No update address is set",
                      std::string("Downloads come from an update server whose address is not set. Set it "
                                  "(http or https, for example https://updates.example.org) in the "
                                  "environment variable ") +
                          update::kServerVariable + " or as the first line of the file \"" +
                          update::serverFile().string() + "\".");
        else
            showSheet("Invalid or unsupported URL", "The entered URL is either invalid or unsupported.");
        return false;
    }
    lastComplete = false;
    const std::string url = *server + path;
    const std::string fallback = FromdownloadVersion == 1 ? std::string("Xeloversion.txt")
                                                          : update::safeFileName(path, "download.zip");
    // The version file is 17 bytes: anything past a few kilobytes is not one.
    download_ = FromdownloadVersion == 1
                    ? std::make_unique<WebDownload>(*this, url, fallback, update::kMaxVersionBytes, "4 KiB")
                    : std::make_unique<WebDownload>(*this, url, fallback, update::transferLimit(), "1 GiB");
    downloadDidBegin();
    return true;
}

void AMDownload::downloadVersion() {
    if (isDownloading) cancel();
    FromdownloadVersion = 1;
    startDownload(kVersionPath);
}

void AMDownload::downloadOrCancelArchive(Archive archive) {
    FromdownloadVersion = 0;
    for (int a = 0; a < kArchives; ++a)
        if (a != archive && startButtons[a]) startButtons[a]->setHidden(true);
    if (isDownloading) {
        cancel();
        showStartButtons();
        return;
    }
    platform::logText(kArchiveRows[archive].trace);
    running_ = archive;
    if (!startDownload(kArchiveRows[archive].path)) showStartButtons();
}

void AMDownload::cancel() {
    if (download_) download_->cancel();
    setDownloading(false);
}

void AMDownload::setDownloading(bool downloading) {
    if (downloading == isDownloading) return;
    isDownloading = downloading;
    if (downloading) {
        if (progressIndicator) {
            progressIndicator->setIndeterminate(true);
            progressIndicator->startAnimation();
        }
        for (platform::Button* b : startButtons) {
            if (!b) continue;
            b->setKeyEquivalent(".");
            b->setKeyEquivalentModifierMask(platform::NSCommandKeyMask);
            b->setTitle("Cancel");
        }
        if (updateInfoButton) updateInfoButton->setTitle("Start Download...");
        fileName.clear();
    } else {
        if (progressIndicator) {
            progressIndicator->stopAnimation();
            progressIndicator->setIndeterminate(false);
            progressIndicator->setDoubleValue(0);
        }
        for (int a = 0; a < kArchives; ++a) {
            if (!startButtons[a]) continue;
            startButtons[a]->setKeyEquivalent("\r");
            startButtons[a]->setKeyEquivalentModifierMask(0);
            startButtons[a]->setTitle(kArchiveRows[a].buttonTitle);
        }
        // Released at the next turn: this may run inside the download's own event.
        if (download_)
            platform::RunLoop::main().perform([d = std::shared_ptr<WebDownload>(std::move(download_))] {});
        if (updateInfoButton) updateInfoButton->setTitle("Update Info...");
        receivedContentLength = 0;
    }
}

// ---- [delegate] ----------------------------------------------------------------------------

void AMDownload::downloadDidBegin() { setDownloading(true); }

void AMDownload::didReceiveResponse(long long expectedLength) {
    expectedContentLength = expectedLength;
    if (FromdownloadVersion == 0 && URLField) URLField->setStringValue(std::to_string(expectedLength));
    if (expectedLength > 0 && progressIndicator) {
        progressIndicator->setIndeterminate(false);
        progressIndicator->setDoubleValue(0);
    }
}

void AMDownload::decideDestinationWithSuggestedFilename(const std::string& suggested) {
    if (!download_) return;
    if (FromdownloadVersion == 1) {
        download_->setDestination(platform::paths::temporaryFolder() / suggested, true);
        return;
    }
    const platform::Button* cell = directoryMatrix ? directoryMatrix->selectedCell() : nullptr;
    if (!cell || cell->tag() == 0) {
        download_->setDestination(platform::paths::desktopFolder() / suggested, false);
        return;
    }
    platform::SavePanel panel;
    panel.beginSheetForDirectory(platform::paths::homeFolder().string(), suggested, window.get(),
                                 [this](platform::SavePanel& p, int code) { savePanelDidEnd(p, code); });
}

void AMDownload::savePanelDidEnd(platform::SavePanel& panel, int returnCode) {
    if (!download_) return;
    if (returnCode == platform::NSOKButton && !panel.filename().empty()) {
        download_->setDestination(panel.filename(), true);
    } else {
        cancel();
        showStartButtons();
    }
}

void AMDownload::didCreateDestination(const std::string& path) { fileName = path; }

void AMDownload::didReceiveDataOfLength(long long length) {
    receivedContentLength += length;
    if (expectedContentLength > 0 && progressIndicator)
        progressIndicator->setDoubleValue(static_cast<double>(receivedContentLength) /
                                          static_cast<double>(expectedContentLength));
}

bool AMDownload::shouldDecodeSourceData() const { return decodeButton && decodeButton->state() == 1; }

// ---- [end of a transfer] -------------------------------------------------------------------

void AMDownload::downloadDidFinish() {
    lastComplete = download_ && download_->complete();
    setDownloading(false);
    open();
}

void AMDownload::didFailWithError(const std::string& description) {
    lastComplete = false;
    setDownloading(false);
    showStartButtons();
    showSheet("Download Failed", description.empty() ? "An error occured during download." : description);
}

void AMDownload::open() {
    if (FromdownloadVersion == 1) {
        const auto texts = update::readVersionFile(fileName);
        if (!texts) return;
        newXelo4versionTextStr = texts->program;
        newQCversionTextStr = texts->qc;
        newAUversionTextStr = texts->au;
        const std::string* values[kArchives] = {&newXelo4versionTextStr, &newQCversionTextStr,
                                                &newAUversionTextStr};
        for (int a = 0; a < kArchives; ++a)
            if (newVersionFields[a]) newVersionFields[a]->setStringValue(*values[a]);
        return;
    }
    if (openButton && openButton->state() == 1) {
        if (!lastComplete || !update::isZipArchive(fileName)) {
            showSheet("Archive Not Opened", "The download was saved as " + fileName +
                                                " but not opened: it is not a complete zip archive.");
        } else if (networkHooks().openArchive(fileName) != 0) {
            showSheet("Archive Not Opened",
                      "The archive was saved as " + fileName + "; no program to open it was found.");
        }
    }
    showStartButtons();
}
