// The application controller's phone link commands.
#include "desktop/midi/SetMIDIband.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/URLController.h"
#include "desktop/network/globals.h"
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/notification.h"

void AMAppController::showURLLoader(platform::Control*) { URLController::showURLLoader(); }

void AMAppController::sendBrainRhythmToIphone(platform::Control*) {
    const int on = sendToIphoneY.load() == 0 ? 1 : 0;
    sendToIphoneY.store(on);
    if (platform::MenuItem* item = menuItem(MenuOutlet::setsendBrainRhythmToIphoneMenuItem))
        item->setState(on);
    if (on) SetMIDIband::sharedSetMIDIband().easyplaySetup(1);
    platform::NotificationCenter::defaultCenter().post("needSendMIDIbandIphoneNotification", this);
}

void AMAppController::sendiPhoneAutoConnection(platform::Control*) {
    iPhoneAutoReconnect = iPhoneAutoReconnect == 0 ? 1 : 0;
    if (platform::MenuItem* item = menuItem(MenuOutlet::setsendIphoneAutoConnectionMenuItem))
        item->setState(iPhoneAutoReconnect);
    platform::NotificationCenter::defaultCenter().post("needsetIphoneAutoConnectionNotification", this);
}
