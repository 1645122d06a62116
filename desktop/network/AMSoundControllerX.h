#pragma once
// The phone link window's controller ("AMDrawerSoundXA"): keeps a TCPServer listening and
// published, takes the phone's connection, reads its 68-byte records, writes spectrum and
// band blocks, shows the link's state and sets the link up again after every failure.
// Main thread only.
//
// Files: AMSoundControllerX.cpp (life, timers, status, alerts), AMSoundControllerX_link.cpp
// (set-up, connection events, record reader and writers), AMSoundControllerX_interface.cpp
// (the window).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/network/TCPServer.h"
#include "desktop/network/phone_record.h"

namespace platform {
class Control;
class TextField;
class Timer;
class Window;
}  // namespace platform

class BrowserViewController;

class AMSoundControllerX final : public TCPServerDelegate {
  public:
    // init: prints "init AMSoundControllerX ", starts the 0.3 s and 0.1 s timers.
    AMSoundControllerX();
    // dealloc: observers, timers, streams and server go; prints "dealloc".
    ~AMSoundControllerX() override;
    AMSoundControllerX(const AMSoundControllerX&) = delete;
    AMSoundControllerX& operator=(const AMSoundControllerX&) = delete;

    // One controller made on first use; nothing in the program calls it.
    static AMSoundControllerX& sharedAMSoundControllerX();
    // Loads "AMDrawerSoundXA" (the window and its controller); the window's controller,
    // or null when the interface cannot be loaded ("Failed to load AMDrawerSoundXA.nib").
    static AMSoundControllerX* showIphoneServer();
    // The controller of the open phone link window, or null.
    static AMSoundControllerX* current();
    static void registerInterface();

    void awakeFromNib();
    void initSoundNSStr();
    void setupIphoneConnection();
    void setup();
    void timerUpdate(platform::Timer* timer);
    void timerDataUpdataX(platform::Timer* timer);

    // Notification handlers.
    void needUpdateFFTPowerIphone();
    void needUpdateMIDIbandIphone();
    void needSendMIDIbandIphone();
    void needsetIphoneAutoConnection();
    void needUpdateselectChannel();

    // Stream events of the connection (stream:handleEvent:).
    void stream(platform::net::Stream& stream, platform::net::StreamEvent event);

    // TCPServerDelegate.
    bool answersServerDidEnableBonjour() const override { return true; }
    void serverDidEnableBonjour(TCPServer* server, const std::string& name) override;
    bool answersDidAcceptConnection() const override { return true; }
    void didAcceptConnectionForServer(TCPServer* server, std::shared_ptr<platform::net::InputStream> input,
                                      std::shared_ptr<platform::net::OutputStream> output) override;

    void presentPicker(const std::string* name);
    void destroyPicker() {}
    // A resolved service connects; none starts listening again.
    void browserViewController_didResolveInstance(BrowserViewController* browser,
                                                  std::shared_ptr<platform::net::NetService> service);

    // Alert panels: each prints "AlertPanelID=%d".
    void _showAlert(const char* title);
    void _showAlertB();
    void _showAlertC();

    void windowWillClose();
    void applicationWillTerminate();

    // Record writers.
    void NewsendY(int MSG1, int MSG2, int MSG3, const uint8_t* DataX);
    void activateViewNew(int m, int i, int value);
    void deactivateViewNew(int m, int i, int value);
    void activateViewNewX(int m, int i, int value);
    void deactivateViewNewX(int m, int i, int value);
    // Raw writers that would break the peer's 68-byte framing: they write nothing and log once.
    void send(int value);
    void Newsend(int value);
    void NewsendX(int MSG1, int MSG2, int MSG3);

    // A copy of at most 511 bytes of the text / the number formatted with "%d".
    static std::string outputCFStringFromC(const char* text);
    static std::string outputCFStringFromInt(int value);

    // The state messages of iPhoneConnect 0..6.
    static const char* const kConnectionMessages[7];
    // Records one read event decodes at most, so a flooding peer cannot hold the main loop.
    static constexpr int kRecordsPerReadEvent = 64;

    // Outlets.
    std::unique_ptr<platform::Window> movieWindow;
    platform::TextField* displayHeresoundName = nullptr;
    platform::TextField* displayHereHostName = nullptr;
    platform::TextField* displayHereConnectionName = nullptr;

    // The seventeen slider values, zeroed once by initSoundNSStr.
    float VolumeSlider_value = 0, TimeSlider_value = 0, SpeedSlider_value = 0, UseBSSlider_value = 0,
          OnOffSWBSSlider_value = 0, UseFBSSlider_value = 0, EyedeltaLSlider_value = 0,
          EyedeltaHSlider_value = 0, ThetaLSlider_value = 0, ThetaHSlider_value = 0, AlphaLSlider_value = 0,
          AlphaHSlider_value = 0, BetaLSlider_value = 0, BetaHSlider_value = 0, XSlider_value = 0,
          YSlider_value = 0, ZSlider_value = 0;

    // Link state, read by tests.
    TCPServer* server() const { return _server.get(); }
    bool hasStreams() const { return _inStream || _outStream; }
    bool isOpen() const { return _inReady && _outReady; }
    platform::Timer* linkTimer() const { return timer.get(); }
    platform::Timer* blockTimer() const { return timerDataUpdata.get(); }

  private:
    void openStreams();
    void releaseStreams();
    void failure(int code, const char* alertTitle);
    void readRecords();
    void decodeRecord(const phonelink::Record& record);
    bool flushPendingWrite();
    void showState();
    void observe();

    std::unique_ptr<TCPServer> _server;
    std::shared_ptr<platform::net::InputStream> _inStream;
    std::shared_ptr<platform::net::OutputStream> _outStream;
    bool _inReady = false;
    bool _outReady = false;
    std::shared_ptr<platform::Timer> timer;
    std::shared_ptr<platform::Timer> timerDataUpdata;

    // The record being assembled from the connection's bytes.
    phonelink::Record incoming_{};
    size_t incomingCount_ = 0;
    // The unwritten rest of a record the stream took only part of.
    phonelink::Record outgoing_{};
    size_t outgoingSent_ = phonelink::kRecordSize;
};

// Stores its argument in needUpdataS.
extern "C" void callFromOutSide(int value);
