#pragma once
// The download window ("AMDownload"): which versions of the program and of its two
// plug-ins the update server offers, and the download of any of their three archives.
//
// The update server's base address (scheme and host, http or https) is a setting: the
// environment variable XELO_UPDATE_SERVER, else the first line of the file
// "Xelo Update Server" in the preferences folder. Without one, every transfer answers a
// sheet that says where to set it; with one that cannot be used, the invalid-address sheet.
//
// What comes from the server is handled as untrusted: the version file is read from the
// file actually written, at most 17 bytes, and only when those are printable; a name the
// server suggests keeps its last path component only; a transfer longer than it announced,
// or than 1 GiB (the version file: 4 KiB), fails; archives are saved without execute bits,
// never run or unpacked here, and handed to the desktop's opener only when complete and
// zip-signed.
//
// Main thread only.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Control;
class Matrix;
class ProgressIndicator;
class SavePanel;
class TextField;
class Timer;
class Window;
}  // namespace platform

namespace update {

constexpr const char* kServerVariable = "XELO_UPDATE_SERVER";
constexpr const char* kServerFile = "Xelo Update Server";
// Longer transfers fail, whatever the server announced: 1 GiB (tests lower it).
constexpr long long kMaxTransferBytes = 1LL << 30;
long long& transferLimit();
// The version check's limit: its file is 17 bytes.
constexpr long long kMaxVersionBytes = 4096;

// The update server's base address without a final "/", or none when it is not set or
// not an http or https address with a host.
std::optional<std::string> serverAddress();
// Whether an address was set at all (right or wrong), and the file that may hold it.
bool serverAddressIsSet();
std::filesystem::path serverFile();
// The name to save a transfer under: the suggested name's last path component, or the
// fallback when that is empty, ".", ".." or still holds "/".
std::string safeFileName(const std::string& suggested, const std::string& fallback);
// The file name of a Content-Disposition header line, or "".
std::string dispositionFileName(const std::string& headerLine);
// The three version texts of a version file, or none (one line logged) when it cannot be
// opened, is shorter than 17 bytes or holds a character that is not printable.
struct VersionTexts {
    std::string program, qc, au;
};
std::optional<VersionTexts> readVersionFile(const std::filesystem::path& path);
// Whether the file begins with the zip signature "PK\3\4".
bool isZipArchive(const std::filesystem::path& path);
// A path in the folder for the name that names no existing file: the name itself, else
// "stem-1.ext", "stem-2.ext", ...
std::filesystem::path freshPath(const std::filesystem::path& folder, const std::string& name);

}  // namespace update

class AMDownload {
  public:
    // The three archives: the program, the composition plug-in, the audio-unit plug-in.
    enum Archive { kProgram, kQC, kAU, kArchives };
    struct ArchiveRow {
        const char* path;         // on the update server
        const char* buttonTitle;  // of its start button while idle
        const char* trace;        // printed when it starts
    };
    static const ArchiveRow kArchiveRows[kArchives];
    static constexpr const char* kVersionPath = "/PublicX/Xeloversion.txt";

    AMDownload();
    ~AMDownload();
    AMDownload(const AMDownload&) = delete;
    AMDownload& operator=(const AMDownload&) = delete;

    // The process-wide instance (no window).
    static AMDownload& sharedAMDownload();
    // The object of the open download window, or null.
    static AMDownload* current();
    // Registers the interface "AMDownload".
    static void registerInterface();

    static const char* windowNibName() { return "AMDownload"; }
    void awakeFromNib();
    void windowControllerDidLoadNib();

    void downloadVersion();
    void downloadOrCancel(platform::Control*) { downloadOrCancelArchive(kProgram); }
    void downloadOrCancelQC(platform::Control*) { downloadOrCancelArchive(kQC); }
    void downloadOrCancelAU(platform::Control*) { downloadOrCancelArchive(kAU); }
    void downloadOrCancelArchive(Archive archive);
    void cancel();
    void setDownloading(bool downloading);
    void open();
    void showupdateInfo(platform::Control* sender);
    void setCloseWebWindowXQ() { CloseWebWindowX(); }
    void CloseWebWindowX();
    void CloseWinodw(platform::Control*) { closeXWindow(); }
    void setCloseWinodw(platform::Control*) { closeXWindow(); }
    void closeTheWindow(platform::Control*) { closeXWindow(); }
    void closeXWindow();
    void showTheWindow(platform::Control* sender);
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
    // Cancels any transfer, then closes the window.
    void close();

    // Web-download delegate.
    void downloadDidBegin();
    void didReceiveResponse(long long expectedLength);
    void decideDestinationWithSuggestedFilename(const std::string& suggested);
    void didCreateDestination(const std::string& path);
    void didReceiveDataOfLength(long long length);
    bool shouldDecodeSourceData() const;
    void downloadDidFinish();
    void didFailWithError(const std::string& description);
    void savePanelDidEnd(platform::SavePanel& panel, int returnCode);

    // ---- Outlets -------------------------------------------------------------------------
    std::unique_ptr<platform::Window> window;
    platform::Button* setCloseWinodwButton = nullptr;
    std::shared_ptr<platform::Timer> timer;
    platform::Matrix* directoryMatrix = nullptr;
    platform::Button* updateInfoButton = nullptr;
    platform::Button* openButton = nullptr;
    platform::Button* decodeButton = nullptr;
    platform::Button* startButtons[kArchives] = {};  // downloadCancelButton, ...QC..., ...AU...
    platform::ProgressIndicator* progressIndicator = nullptr;
    platform::TextField* URLField = nullptr;
    platform::TextField* Xelo4versionField = nullptr;
    platform::TextField* newVersionFields[kArchives] = {};  // newXelo4versionField, newQC..., newAU...

    std::string newXelo4versionTextStr, newQCversionTextStr, newAUversionTextStr;
    bool isDownloading = false;
    long long receivedContentLength = 0, expectedContentLength = 0;
    int FromdownloadVersion = 0;
    // The document's file name: the destination of the running or last transfer.
    std::string fileName;
    // The last transfer ended without error with all of any announced length.
    bool lastComplete = false;

    class WebDownload;

  private:
    // Starts a transfer of the server path; false (invalid-address sheet) when none can be made.
    bool startDownload(const std::string& path);
    void showSheet(const std::string& title, const std::string& message);
    void showStartButtons();
    std::unique_ptr<WebDownload> download_;
    int running_ = -1;  // the archive whose button is in use, -1 for none
    bool observing_ = false;
    bool closing_ = false;
};
