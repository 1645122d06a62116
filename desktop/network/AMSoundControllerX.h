#pragma once
// The phone link window's controller ("AMDrawerSoundXA"): keeps a TCPServer listening and
// published, takes the phone's connection, reads its 68-byte records, writes spectrum and
// band blocks, shows the link's state and sets the link up again after every failure.
// Main thread only.
//
// Files: AMSoundControllerX.cpp (life, timers, status, alerts), AMSoundControllerX_link.cpp
// (set-up, connection events, record reader and writers), AMSoundControllerX_interface.cpp
// (the window), AMSoundControllerX_panel.cpp (the panel's controls: switches, sliders, popups,
// transport, play mode, window operations), AMSoundControllerX_actions.cpp (what the phone's
// values do: the set and release handlers, the brain-state refresh, the music-player commands).
//
// Sections: [life and link] [panel] [actions] [fields]
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/network/TCPServer.h"
#include "desktop/network/phone_door.h"
#include "desktop/network/phone_pairing_window.h"
#include "desktop/network/phone_record.h"

#include "desktop/network/music_player.h"

namespace platform {
class Button;
class Control;
class Matrix;
class PopUpButton;
class Slider;
class TableView;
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
    // Takes the connection when the door lets its address in; about an address on the
    // network that is no paired phone, opens a question in the pairing window and keeps the
    // connection (the newest from that address) until the user answers.
    void didAcceptConnectionForServer(TCPServer* server, std::shared_ptr<platform::net::InputStream> input,
                                      std::shared_ptr<platform::net::OutputStream> output,
                                      const std::vector<uint8_t>& address) override;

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
    // A peer that keeps more waiting than one read takes for this long is flooding the link;
    // one that sends no complete record for kIdleSeconds holds the only slot. Either is let
    // go, and the next 0.3 s tick publishes the link again.
    static constexpr double kFloodSeconds = 0.5;
    static constexpr double kIdleSeconds = 30.0;

    // ---- panel ----
    // Families of the panel, each one implementation driven by a table; the named setters and
    // actions below are thin entry points.
    enum class Switch {
        RateON,
        UseBSON,
        VolumeTimeSpeedControl,
        VolumeControl,
        SpeedControl,
        TimeControl,
        OptionControl,
        SWmethodBS,
        UseBSc,
        OnOffSWBS,
        UseFBS,
        SWBSOptionControl,
        FrameChangeBS
    };
    static constexpr int kSwitches = 13;
    enum class Popup {
        SelectSound,
        RerizEreri,
        SoundPFC,
        VolumeBrain,
        VolumePFC,
        TimeBrain,
        TimePFC,
        SpeedBrain,
        SpeedPFC
    };
    static constexpr int kPopups = 9;
    enum class ValueSlider { Volume, Time, Speed, UseBS, OnOffSWBS, UseFBS };
    static constexpr int kBands = 8;
    enum class Rotation { X, Y, Z };
    enum class Transport { goToBeginning, goToEnd, play, stop, stepBack, stepForward };

    // Switches: the setter moves the check box (all but RateON), stores the value and has the
    // switch's effect; the action reads the box and calls the setter.
    void setSwitch(Switch which, int value);
    void switchAction(Switch which, platform::Control* sender);
    int switchValue(Switch which) const;
    void setRateON(int v) { setSwitch(Switch::RateON, v); }
    void setUseBSON(int v) { setSwitch(Switch::UseBSON, v); }
    void setVolumeTimeSpeedControl(int v) { setSwitch(Switch::VolumeTimeSpeedControl, v); }
    void setVolumeControl(int v) { setSwitch(Switch::VolumeControl, v); }
    void setSpeedControl(int v) { setSwitch(Switch::SpeedControl, v); }
    void setTimeControl(int v) { setSwitch(Switch::TimeControl, v); }
    void setOptionControl(int v) { setSwitch(Switch::OptionControl, v); }
    void setSWmethodBS(int v) { setSwitch(Switch::SWmethodBS, v); }
    void setUseBSc(int v) { setSwitch(Switch::UseBSc, v); }
    void setOnOffSWBS(int v) { setSwitch(Switch::OnOffSWBS, v); }
    void setUseFBS(int v) { setSwitch(Switch::UseFBS, v); }
    void setSWBSOptionControl(int v) { setSwitch(Switch::SWBSOptionControl, v); }
    void setFrameChangeBS(int v) { setSwitch(Switch::FrameChangeBS, v); }

    // Popups: the setter stores the index and selects the item when the list has it.
    void setPopupNumber(Popup which, int n);
    int popupNumber(Popup which) const { return popupNumbers_[static_cast<size_t>(which)]; }
    void popupAction(Popup which, platform::Control* sender);
    void setSelectSoundNumber(int n) { setPopupNumber(Popup::SelectSound, n); }
    void setRerizEreriNumber(int n) { setPopupNumber(Popup::RerizEreri, n); }
    void setSoundPFCNumber(int n) { setPopupNumber(Popup::SoundPFC, n); }
    void setVolumeBrainNumber(int n) { setPopupNumber(Popup::VolumeBrain, n); }
    void setVolumePFCNumber(int n) { setPopupNumber(Popup::VolumePFC, n); }
    void setTimeBrainNumber(int n) { setPopupNumber(Popup::TimeBrain, n); }
    void setTimePFCNumber(int n) { setPopupNumber(Popup::TimePFC, n); }
    void setSpeedBrainNumber(int n) { setPopupNumber(Popup::SpeedBrain, n); }
    void setSpeedPFCNumber(int n) { setPopupNumber(Popup::SpeedPFC, n); }
    // The items of a popup (the channel list by DeviceConfig); TimeBrain's are the window's own.
    static std::vector<std::string> popupItems(Popup which, int deviceConfig);
    // Fills every popup and selects the item of its number.
    void fillPopups();

    // Value sliders. The rate slider shares SpeedSlider_value with the speed slider.
    void setValueSlider(ValueSlider which, float v);
    void valueSliderAction(ValueSlider which, platform::Control* sender);
    void setVolumeSlider(float v) { setValueSlider(ValueSlider::Volume, v); }
    void setTimeSlider(float v) { setValueSlider(ValueSlider::Time, v); }
    void setSpeedSlider(float v) { setValueSlider(ValueSlider::Speed, v); }
    void setUseBSSlider(float v) { setValueSlider(ValueSlider::UseBS, v); }
    void setOnOffSWBSSlider(float v) { setValueSlider(ValueSlider::OnOffSWBS, v); }
    void setUseFBSSlider(float v) { setValueSlider(ValueSlider::UseFBS, v); }
    void setRateSlider(float v);
    void RateSlider(platform::Control* sender);

    // Bands 1..8 (BS1..BS8): slider setter, slider action, frame setter, frame action.
    void setBandSlider(int k, float v);
    void bandSliderAction(int k, platform::Control* sender);
    void setFrameButton(int k, int state);
    void frameButtonAction(int k, platform::Control* sender);
    float bandValue(int k) const;
    int frameState(int k) const;
    void setEyedeltaLSlider(float v) { setBandSlider(1, v); }
    void setEyedeltaHSlider(float v) { setBandSlider(2, v); }
    void setThetaLSlider(float v) { setBandSlider(3, v); }
    void setThetaHSlider(float v) { setBandSlider(4, v); }
    void setAlphaLSlider(float v) { setBandSlider(5, v); }
    void setAlphaHSlider(float v) { setBandSlider(6, v); }
    void setBetaLSlider(float v) { setBandSlider(7, v); }
    void setBetaHSlider(float v) { setBandSlider(8, v); }
    void setFrameEyeBS(int s) { setFrameButton(1, s); }
    void setFrameDeltaBS(int s) { setFrameButton(2, s); }
    void setFrameThetaBS(int s) { setFrameButton(3, s); }
    void setFrameAplhaBS(int s) { setFrameButton(4, s); }
    void setFrameSMRBS(int s) { setFrameButton(5, s); }
    void setFrameBetaMBS(int s) { setFrameButton(6, s); }
    void setFrameBetaBS(int s) { setFrameButton(7, s); }
    void setFrameGammaBS(int s) { setFrameButton(8, s); }
    // Every frame button off, in band order.
    void setOffAllBSsw();
    // The brain-rhythm reset of the frame setters: nothing on this window.
    void setBSrhythmStateAllOff() {}

    // Rotations: the setter moves the slider and stores the field and the global; the action
    // also sets the link entry and publishes it.
    void setRotationSlider(Rotation which, float v);
    void rotationSliderAction(Rotation which, platform::Control* sender);
    void setXSlider(float v) { setRotationSlider(Rotation::X, v); }
    void setYSlider(float v) { setRotationSlider(Rotation::Y, v); }
    void setZSlider(float v) { setRotationSlider(Rotation::Z, v); }
    float getXSlider_value() const { return XSlider_value; }
    float getYSlider_value() const { return YSlider_value; }
    float getZSlider_value() const { return ZSlider_value; }

    // Play mode: selects the cell of the tag; tags 0..2 choose what the desktop sends.
    void setPlaymodeMatrix(int tag);
    void PlaymodeMatrix(platform::Control* sender);

    // Transport buttons: light one, set and publish its command code, choose that command.
    void transport(Transport which);
    void goToBeginning(platform::Control*) { transport(Transport::goToBeginning); }
    void goToEnd(platform::Control*) { transport(Transport::goToEnd); }
    void play(platform::Control*) { transport(Transport::play); }
    void stop(platform::Control*) { transport(Transport::stop); }
    void stepBack(platform::Control*) { transport(Transport::stepBack); }
    void stepForward(platform::Control*) { transport(Transport::stepForward); }

    // Window operations.
    void showTheWindow(platform::Window* window);
    void newWindow(platform::Control*);
    void movieProperties(platform::Control*);
    void showServerWindow();
    void closeTheWindow(platform::Window* window);
    void closeXWindow();
    void AutoIphoneConnectionCloseWindow() { closeXWindow(); }
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    // The sound table (no rows on this window).
    int numberOfRowsInTableView() const;
    void tableView_didClickTableColumn(int column);
    void tableViewSelectionDidChange(int row);

    // ---- actions ----
    // The set and release handlers of link indices 1..15 (needUpdateselectNO1image: ..
    // needUpdateselectNO15image:, needUpdateUnselectNO1image: .. needUpdateUnselectNO15image:).
    void needUpdateselectNOimage(int i);
    void needUpdateUnselectNOimage(int i);
    // The 0.3 s brain-state refresh while the speed-control switch is on.
    void needUpdateBSfromOutsideforSilder();
    // The music-player commands.
    void PlayiTune();
    void PauseiTune();
    void NextTrackiTune();
    void PreviousTrackiTune();
    void BackTrackiTune();
    void VolumeUpiTune();
    void VolumeDowniTune();
    const phonelink::MusicPlayerGates& playerGates() const { return player_; }
    // The band level symbol of band k for the link's current row ("BS3V1"); empty when the
    // row group and row name no channel row.
    static std::string bandSymbol(int k);
    // The earliest time between two "peakLV" publications.
    static constexpr double kPeakInterval = 0.3;

    // Outlets.
    std::unique_ptr<platform::Window> movieWindow;
    platform::TextField* displayHeresoundName = nullptr;
    platform::TextField* displayHereHostName = nullptr;
    platform::TextField* displayHereConnectionName = nullptr;
    // The panel's controls (null until the window is built; a missing one is skipped).
    struct PanelOutlets {
        platform::Button *goToBeginningButton = nullptr, *goToEndButton = nullptr, *playButton = nullptr,
                         *stepBackButton = nullptr, *stepForwardButton = nullptr;
        platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr,
                            *displayHereRate = nullptr;
        platform::Slider *setRateSlider = nullptr, *setVolumeSlider = nullptr, *setTimeSlider = nullptr,
                         *setSpeedSlider = nullptr, *setUseBSSlider = nullptr, *setOnOffSWBSSlider = nullptr,
                         *setUseFBSSlider = nullptr;
        std::array<platform::Slider*, 8> bandSliders{};      // setEyedeltaLSlider .. setBetaHSlider
        std::array<platform::Slider*, 3> rotationSliders{};  // setXSlider, setYSlider, setZSlider
        std::array<platform::PopUpButton*, 9> popups{};      // by Popup
        std::array<platform::Button*, 13> switches{};        // by Switch
        std::array<platform::Button*, 8> frameButtons{};     // setFrameEyeBS .. setFrameGammaBS
        platform::Matrix* setPlaymodeMatrix = nullptr;
        platform::TableView* soundName = nullptr;
        platform::Window* moviePropertiesWindow = nullptr;
    } panel;
    // The drawers' controller (AMDrawerSoundControllerX), made with the window.
    std::shared_ptr<void> drawerController;

    // The seventeen slider values, zeroed once by initSoundNSStr.
    float VolumeSlider_value = 0, TimeSlider_value = 0, SpeedSlider_value = 0, UseBSSlider_value = 0,
          OnOffSWBSSlider_value = 0, UseFBSSlider_value = 0, EyedeltaLSlider_value = 0,
          EyedeltaHSlider_value = 0, ThetaLSlider_value = 0, ThetaHSlider_value = 0, AlphaLSlider_value = 0,
          AlphaHSlider_value = 0, BetaLSlider_value = 0, BetaHSlider_value = 0, XSlider_value = 0,
          YSlider_value = 0, ZSlider_value = 0;

    // The user's answer about an address in the pairing window.
    void answerPairing(const std::string& address, bool allow);
    // The pairing window (null before the first question).
    PhonePairingWindow* pairingWindow() const { return pairing_.get(); }
    const PhoneDoor& door() const { return door_; }
    // Connections kept while their address waits for an answer.
    size_t waitingConnections() const { return pending_.size(); }

    // Link state, read by tests.
    TCPServer* server() const { return _server.get(); }
    bool hasStreams() const { return _inStream || _outStream; }
    bool isOpen() const { return _inReady && _outReady; }
    platform::Timer* linkTimer() const { return timer.get(); }
    platform::Timer* blockTimer() const { return timerDataUpdata.get(); }

    // Panel state (Part of the window's controller): rate, switches and frame buttons.
    float movieRate = 1.0f;  // the rate of the movie view (which shows no movie here)
    int RateONX = 0, FrameControlX = 0, OptionControlX = 0, SWmethodBSX = 0, UseBScX = 0, OnOffSWBSX = 0,
        UseFBSX = 0, SWBSOptionControlX = 0, FrameChangeBSX = 0;
    std::array<int, 8> frameStates{};  // FrameEyeBSX .. FrameGammaBSX
    int selectedColumnX = 0, selectedRowX = 0;

  private:
    void publishPeak();
    void observePanel();
    void openStreams();
    void releaseStreams();
    void failure(int code, const char* alertTitle);
    void takeConnection(std::shared_ptr<platform::net::InputStream> input,
                        std::shared_ptr<platform::net::OutputStream> output, const std::string& address);
    void showQuestions();
    void refuseAllQuestions();
    void dropWaitingConnections();
    // Closes the connection and goes on as when the peer ends it; `why` is logged.
    void letPeerGo(const char* why);
    void peerEnded();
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

    PhoneDoor door_;
    // The addresses whose refusal, or turning away, the log told: once each while the window
    // lives, so a device that keeps trying does not fill the log.
    std::set<std::string> refusalsTold_, turnedAwayTold_;
    // The connections from addresses the user is being asked about, one an address (its
    // newest), the one allowed taken while the link is free.
    struct PendingPeer {
        std::shared_ptr<platform::net::InputStream> input;
        std::shared_ptr<platform::net::OutputStream> output;
        std::string address;
    };
    std::vector<PendingPeer> pending_;
    std::unique_ptr<PhonePairingWindow> pairing_;
    // Run-loop clock times: the last complete record (or the connection's start), and since
    // when a backlog longer than one read has been waiting (negative: none).
    double lastRecordAt_ = 0;
    double backlogSince_ = -1;
    std::string peerAddress_;

    // The record being assembled from the connection's bytes.
    phonelink::Record incoming_{};
    size_t incomingCount_ = 0;
    // The unwritten rest of a record the stream took only part of.
    phonelink::Record outgoing_{};
    size_t outgoingSent_ = phonelink::kRecordSize;

    std::array<int, 9> popupNumbers_{};
    phonelink::MusicPlayerGates player_{phonelink::kPlayerCommands};
    // "peakLV": when it was last published, and the newest value waiting for its turn.
    double peakPublishedAt_ = -1e9;
    bool peakPending_ = false;
    std::shared_ptr<platform::Timer> peakTimer_;
};

// Stores its argument in needUpdataS.
extern "C" void callFromOutSide(int value);
