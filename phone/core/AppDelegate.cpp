#include "phone/core/AppDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "phone/core/globals.h"
#include "phone/core/settings.h"
#include "platform/foundation/notification.h"

namespace pulvane {

namespace {

AppDelegate* applicationDelegate_ = nullptr;

constexpr const char* kSettingsFile = "Pulvane.txt";

// The accelerometer's axes in the order x, y, z: the last value, the link index, the
// receive slot and the piece's notification.
struct Axis {
    float* last;
    int index;
    int slot;
    const char* notification;
};
const std::array<Axis, 3>& axes() {
    static const std::array<Axis, 3> table = {{
        {&AX1, 10, 1, "needUpdateselectNO2imageNotification"},
        {&AX2, 11, 0, "needUpdateselectNO1imageNotification"},
        {&AX3, 12, 2, "needUpdateselectNO3imageNotification"},
    }};
    return table;
}

// The main menu stands in as a plain screen until one is made.
class PlaceholderMenu : public phone::ViewController {
  public:
    PlaceholderMenu() { setTitle("Pulvane"); }
};

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (phone::Accelerometer::sharedAccelerometer().delegate() == this)
        phone::Accelerometer::sharedAccelerometer().setDelegate(nullptr);
    if (applicationDelegate_ == this) applicationDelegate_ = nullptr;
    if (phone::Application::shared().delegate() == this) phone::Application::shared().setDelegate(nullptr);
    // Alerts still up no longer answer to this object.
    for (phone::AlertView* alert : phone::Screen::main().alerts())
        if (alert->delegate() == this) alert->setDelegate(nullptr);
    deallocWi();
}

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate shared;
    return shared;
}

AppDelegate* AppDelegate::applicationDelegate() { return applicationDelegate_; }

AppDelegateHooks& AppDelegate::hooks() {
    static AppDelegateHooks h;
    return h;
}

std::unique_ptr<AppDelegate> AppDelegate::loadMainInterface() {
    auto delegate = std::make_unique<AppDelegate>();
    applicationDelegate_ = delegate.get();
    phone::Application::shared().setDelegate(delegate.get());
    // The main menu's awakening reads the settings before it builds itself.
    sharedAppDelegate().openSetup();
    std::shared_ptr<phone::ViewController> menu =
        hooks().makeMainMenu ? hooks().makeMainMenu() : std::make_shared<PlaceholderMenu>();
    delegate->navigationController = std::make_shared<phone::NavigationController>(menu);
    return delegate;
}

int* AppDelegate::mirror(int index) {
    int* fields[] = {&CH1SoundSW,      &CH2SoundSW,   &CH3SoundSW,     &CH4SoundSW,      &HorizontalGridSW,
                     &BSMaxOUTSW,      &AccelerometerSW, &TouchAnimationSW, &LowPassFilterSW, &iTuneControlSW,
                     &GetBrainRhythmSW, &AnimationSpeed, &TouchSpeed,     &OpenGLEScolor};
    return index >= 0 && index < static_cast<int>(std::size(fields)) ? fields[index] : nullptr;
}

// ---- Launch ---------------------------------------------------------------------------------

void AppDelegate::applicationDidFinishLaunching(phone::Application&) {
    // 1. At least one display mode is on.
    if (sound2ON == 0 && sound3ON == 0 && sound4ON == 0) {
        sound4ON = 1;
        openMode = 2;
        selectSave();
    }
    // 2. The file once more, 3. the tables cleared.
    openSetup();
    initRunPulvi();
    // 4. The display mode: a later switch wins.
    if (sound2ON == 1) openMode = 0;
    if (sound3ON == 1) openMode = 1;
    if (sound4ON == 1) openMode = 2;
    // 5. The accelerometer every 0.01 s.
    phone::Accelerometer& accelerometer = phone::Accelerometer::sharedAccelerometer();
    accelerometer.setUpdateInterval(0.01);
    accelerometer.setDelegate(this);
    // 6. The OpenGL ES window; 7. the link; 8. the audio panel without the link.
    applicationRunPulvi();
    PulviWiViewX();
    if (useWifiONX == 0) setupAudioViewController(0);
    // 9. The main window; 10. texts from the text screen go out as text records.
    RunNavigationController();
    if (!observing_) {
        observing_ = true;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, "needsendTextNotification", [this](const platform::Notification& n) { needsendTextX(n); });
    }
}

void AppDelegate::applicationWillResignActive(phone::Application&) {
    selectSave();
    applicationWillResignActiveX = 1;
}

void AppDelegate::applicationDidBecomeActive(phone::Application&) {
    if (applicationWillResignActiveX) {
        setupAudioViewController(0);
        applicationWillResignActiveX = 0;
    }
}

void AppDelegate::initRunPulvi() {
    std::memset(bY, 0, sizeof bY);
    std::memset(buY, 0, sizeof buY);
    std::memset(bXA, 0, sizeof bXA);
    std::memset(DataOut, 0, sizeof DataOut);
    if (hooks().resetColorXZNb) hooks().resetColorXZNb(*this, 1);
}

void AppDelegate::applicationRunPulvi() {
    if (openMode == 0) AccelBS = 0;
    if (hooks().applicationRunPulvi) hooks().applicationRunPulvi(*this);
}

void AppDelegate::PulviWiViewX() {
    if (useWifiONX == 0) return;
    // Tests that are not about the link leave it out.
    if (hooks().PulviWiViewX) {
        hooks().PulviWiViewX(*this);
        return;
    }
    showLinkWindow();
    setup();
}

void AppDelegate::setupAudioViewController(float offset) {
    if (recodingON != 0 && hooks().setupAudioViewController) hooks().setupAudioViewController(*this, offset);
}

void AppDelegate::RunNavigationController() {
    phone::Rect frame = phone::Screen::main().bounds();
    frame.size.height -= 55;
    window = phone::make<phone::Window>(frame);
    if (navigationController) window->addSubview(navigationController->viewShared());
    if (navigationController) navigationController->view()->setFrame(window->bounds());
    window->makeKeyAndVisible();
}

// ---- Settings -------------------------------------------------------------------------------

void AppDelegate::openSetup() { openDataForAllPreference(kSettingsFile); }

void AppDelegate::openDataForAllPreference(std::string_view fileName) {
    const auto dict = settings::read(fileName);
    if (!dict) {
        // Missing or unreadable: the current values make a new file.
        selectSave();
        return;
    }
    for (const settings::Key& key : settings::keys()) {
        int v = settings::valueOf(*dict, key.name);
        if (key.low <= key.high) v = std::clamp(v, key.low, key.high);
        if (int* m = mirror(key.mirror)) *m = v;
        if (key.intValue) *key.intValue = v;
        if (key.floatValue) *key.floatValue = static_cast<float>(v);
        if (key.intValue == &sendMessageON) BSoutGain = sendMessageON != 0 ? 1.0f : 0.25f;
    }
}

void AppDelegate::selectSave() { saveAllPreferenceSetup(kSettingsFile); }

void AppDelegate::saveAllPreferenceSetup(std::string_view fileName) { settings::write(fileName); }

platform::PlistValue AppDelegate::saveDicForAllPreference() { return settings::dictionary(); }

// ---- Accelerometer --------------------------------------------------------------------------

void AppDelegate::accelerometer_didAccelerate(phone::Accelerometer&, const phone::Acceleration& a) {
    const double raw[3] = {a.x, a.y, a.z};
    for (int i = 0; i < 3; ++i)
        accel[static_cast<size_t>(i)] =
            accelerationLowPassONX == 1 ? 0.1 * raw[i] + 0.9 * accel[static_cast<size_t>(i)] : raw[i];
    // The settings screen's accelerometer switch.
    if (accelerationONX == 0) return;
    for (size_t i = 0; i < 3; ++i) {
        const Axis& axis = axes()[i];
        const double value = accel[i];
        if (!(value - *axis.last > 0.05 || *axis.last - value > 0.05)) continue;
        *axis.last = static_cast<float>(value);
        const float last = *axis.last;
        if (last < -1.0f || last > 1.0f) continue;
        const int v = static_cast<int>((last + 1.0f) * 128);
        activateViewNewX(BSModeA * 4 + BSModeB, axis.index, v);
        if (AccelBS == 1) {
            bY[axis.slot] = v;
            platform::NotificationCenter::defaultCenter().post(axis.notification, this);
        }
    }
}

// ---- Record senders -------------------------------------------------------------------------

void AppDelegate::activateViewNewX(int mode, int index, int value) {
    AppDelegate* target = applicationDelegate_ ? applicationDelegate_ : this;
    target->activateViewNew(std::max(mode, 0), index, std::clamp(value, 0, 255));
}

void AppDelegate::deactivateViewNewX(int mode, int index, int value) {
    AppDelegate* target = applicationDelegate_ ? applicationDelegate_ : this;
    target->deactivateViewNew(std::max(mode, 0), index, std::clamp(value, 0, 255));
}

void AppDelegate::activateViewNew(int mode, int index, int value) {
    NewsendY(static_cast<uint8_t>(((mode + 1) * 16 + index) % 256), static_cast<uint8_t>(value % 256),
             phonelink::kSet, DataOut);
}

void AppDelegate::deactivateViewNew(int mode, int index, int value) {
    NewsendY(static_cast<uint8_t>(((mode + 1) * 16 + index) % 256), static_cast<uint8_t>(value % 256),
             phonelink::kRelease, DataOut);
}

void AppDelegate::NewsendY(uint8_t MSG1, uint8_t MSG2, uint8_t MSG3, const uint8_t* DataX) {
    const phonelink::Record record = phonelink::makeRecord(MSG1, MSG2, MSG3, DataX);
    if (linkOutput_) linkOutput_->writeRecord(record);
    // No link, no room now, or the rest of an earlier record still going out: this one is
    // dropped, never queued. A record the stream takes in part is finished first, or the
    // desktop would read every record after it out of step.
    if (!_outStream || !flushPendingWrite() || !_outStream->hasSpaceAvailable()) return;
    outgoing_ = record;
    outgoingSent_ = 0;
    flushPendingWrite();
}

bool AppDelegate::flushPendingWrite() {
    while (outgoingSent_ < phonelink::kRecordSize && _outStream) {
        const long n = _outStream->write(outgoing_.data() + outgoingSent_, phonelink::kRecordSize - outgoingSent_);
        if (n < 0) {
            outgoingSent_ = phonelink::kRecordSize;
            _showAlert("Failed sending data to peer");
            return false;
        }
        if (n == 0) return false;
        outgoingSent_ += static_cast<size_t>(n);
    }
    return outgoingSent_ >= phonelink::kRecordSize;
}

}  // namespace pulvane
