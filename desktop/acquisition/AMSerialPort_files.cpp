// [files] Channel backups, the old two-channel files, the live web block, and the
// end-of-recording hand-over of the four-port and nibble devices.
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/shell/globals.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

void AMSerialPort::AutoSaveWhenRecEnd() {
    // The reader no longer blocks on the prompt, so later samples at the buffer end would
    // ask again; one hand-over per end is what the blocking form gave.
    if (endOfRecordingPending_.exchange(true)) return;
    setPauseX = 0;
    if (auto& setPause = acquisitionHooks().setPause) {
        setPause(1);  // toggles the transport into pause and updates its buttons
    } else {
        setPauseX = 1;
    }
    OpenQT = 1;
    ploopSyncX = 1;
    platform::NSLog("AutoSaveWhenRecEnd Pause for video brain recording");
    // The video-capture window and the prompt live on the main thread; the reader thread
    // goes on at once.
    platform::performOnMainThread([this] {
        platform::NotificationCenter::defaultCenter().post("setStartRecordVideoandBrainwaveNotification", this);
    });
    AutoSaveX = 1;
    selectSavemessage();
}

void AMSerialPort::selectSavemessage() {
    platform::RunLoop::main().scheduleTimer(1.0, false, [this] {
        if (AutoSaveX != 0) {
            if (auto& alert = acquisitionHooks().runAlert) {
                alert("Get to Max brain data recording time.",
                      "Use Menu : Recording \n Stop Record and Save Live Video and Brain wave \n to save BrainNote data "
                      "and video.",
                      "CANCEL");
            }
            AutoSaveX = 0;
        }
        endOfRecordingPending_ = false;
    });
}
