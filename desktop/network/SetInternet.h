#pragma once
// The live web link and its Internet pane: two installations share live EEG through an FTP
// server (the sender uploads the live block once a second) and a web server (the receiver
// fetches it once a second and plays it). A process sends or receives, never both.
//
// The pane's object keeps the six settings in their fields, the two switches and the four
// OK/Err indicators (each with a twin that always shows the same). The first object set
// up in the process starts the link's cycles: the upload thread (a 1.0 s cycle on a run
// loop of its own) and, on the main run loop, the download (1.0 s) and re-sync (10.0 s)
// timers. The shared instance (no controls) is the one a read preference file updates.
//
// Threads: everything here runs on the main thread except uploadProcess, which runs on
// the upload thread; it reads the upload copies as one set taken at its start and hands
// its indicator changes to the main thread. The password is never printed or logged.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace platform {
class Button;
class Control;
class RunLoop;
class TextField;
class Timer;
class View;
}  // namespace platform

// The texts the upload thread sends with, each converted and cut to 255 bytes; one set is
// replaced whole when a field changes, so a cycle never mixes two sets.
struct UploadCopies {
    std::string charUploadFTPaddress, charusername, charpassword, charupStreamName, charFilePath;
};
std::shared_ptr<const UploadCopies> uploadCopies();

class SetInternet {
  public:
    // The two switches and the four indicators, in the order of their outlets.
    enum ButtonRole {
        kUploadStart,
        kDownLoadStart,
        kUpload,
        kUploadError,
        kDownLoad,
        kDownLoadError,
        kRoles
    };
    // The outlet names ("setUploadStart" .. "setDownLoadError"); the twin adds "B".
    static const char* buttonName(ButtonRole role);

    static SetInternet& sharedSetInternet();
    SetInternet();
    ~SetInternet();
    SetInternet(const SetInternet&) = delete;
    SetInternet& operator=(const SetInternet&) = delete;

    // The first call in the process starts the link's cycles aimed at this object.
    void init();
    void awakeFromNib();
    void setAllText();
    void setAllButtonFirsttime();
    void setAllBotton();

    // Field actions.
    void sendUploadFTPaddressText(platform::Control* sender);
    void sendusernameText(platform::Control* sender);
    void sendpasswordText(platform::Control* sender);
    void sendupStreamNameText(platform::Control* sender);
    void sendDownloadHTTPaddressText(platform::Control* sender);
    void senddownStreamNameText(platform::Control* sender);

    // Switch actions: a value of 0 shows the direction's alert and leaves it off.
    void UploadStart(platform::Control* sender);
    void UploadStartB(platform::Control* sender) { UploadStart(sender); }
    void DownLoadStart(platform::Control* sender);
    void DownLoadStartB(platform::Control* sender) { DownLoadStart(sender); }
    void setUploadStart(int on);
    void setDownLoadStart(int on);

    // Indicators: the OK and Err of a direction exclude each other.
    void setUpload(int on);
    void setUploadError(int on);
    // The upload switch and its twin only (a cycle that finds upload off).
    void setUploadStartButtons(int on);
    void setDownLoad(int on);
    void setDownLoadError(int on);

    void errmesageUP();
    void errmesageDOWN();

    // Cycles.
    void timerUpdate() { uploadProcess(); }
    void setuploadQ(platform::Control*) { uploadProcess(); }
    void uploadProcess();
    void timerUpdateDownload();
    void timerUpdateLive();
    void DownLoadStartNowSerial();

    // Stops the cycles this process started and lets the next init start them again; the
    // upload and the live fetch under way are cancelled and their threads joined (each
    // direction has at most one). Program exit and tests.
    static void stopLink();
    // Whether the upload thread runs (tests).
    static bool linkRunning();

    // ---- Outlets (null in the shared instance) --------------------------------------------
    platform::TextField *UploadFTPaddress = nullptr, *username = nullptr, *password = nullptr,
                        *upStreamName = nullptr, *uploadTimePoint = nullptr, *DownloadHTTPaddress = nullptr,
                        *downStreamName = nullptr, *downloadTimePoint = nullptr, *downloadDataDrop = nullptr;
    platform::Button* buttons[kRoles] = {};
    platform::Button* twins[kRoles] = {};
    std::unique_ptr<platform::View> view;  // the root view until the window takes it

    // Indicator states of this object.
    int Upload = 0, UploadError = 0, DownLoad = 0, DownLoadError = 0;

  private:
    // State and title on a button and its twin.
    void show(ButtonRole role, int state, const char* title);
    void setIndicator(ButtonRole role, int on);
    void redisplay();
};
