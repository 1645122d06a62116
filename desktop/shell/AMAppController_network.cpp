// The application controller's phone link commands.
#include "desktop/midi/SetMIDIband.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/URLController.h"
#include "desktop/network/globals.h"
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/notification.h"

namespace {
void checkMark(platform::Control* sender, int on) {
    if (auto* item = dynamic_cast<platform::MenuItem*>(sender)) item->setState(on);
}
}  // namespace

void AMAppController::showIphoneServer(platform::Control*) { AMSoundControllerX::showIphoneServer(); }

void AMAppController::showURLLoader(platform::Control*) { URLController::showURLLoader(); }

void AMAppController::sendBrainRhythmToIphone(platform::Control* sender) {
    const int on = sendToIphoneY.load() == 0 ? 1 : 0;
    sendToIphoneY.store(on);
    checkMark(sender, on);
    if (on) SetMIDIband::sharedSetMIDIband().easyplaySetup(1);
    platform::NotificationCenter::defaultCenter().post("needSendMIDIbandIphoneNotification", this);
}

void AMAppController::sendiPhoneAutoConnection(platform::Control* sender) {
    iPhoneAutoReconnect = iPhoneAutoReconnect == 0 ? 1 : 0;
    checkMark(sender, iPhoneAutoReconnect);
    platform::NotificationCenter::defaultCenter().post("needsetIphoneAutoConnectionNotification", this);
}
