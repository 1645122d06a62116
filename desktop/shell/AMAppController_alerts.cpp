// The application controller's confirmation alerts.
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"

namespace {

int confirm(const char* title, const char* message, const char* label) {
    platform::Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    alert.addButtonWithTitle("OK");
    alert.addButtonWithTitle("CANCEL");
    const int result = alert.runModal() == platform::NSAlertFirstButtonReturn ? 1 : -1;
    platform::logf("%s=%d\n", label, result);
    return result;
}

}  // namespace

int AMAppController::showWarning() {
    return confirm("Do you like to clear all data buffer ?",
                   "Can not undo for this process. Time point back to Zero. Clear current Max buffer size.",
                   "AlertPanelID");
}

int AMAppController::showEventWarning() {
    return confirm(
        "Do you like to clear event buffer ?",
        "Can not undo for this process. Time point back to Zero. Clear current Max buffer size. Brain "
        "data is no effect.",
        "AlertPanelID");
}

int AMAppController::showSaveWarning() {
    return confirm("Do you like Save Connection to PreSet ?", "Can not undo for this process.",
                   "showSaveWarning");
}

int AMAppController::showNoPortWarning() {
    return confirm("Do you like to make Auto Port Connection ?", "Can not undo for this process.",
                   "showNoPortWarning");
}
