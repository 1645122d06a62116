// The program entry. Until the application shell exists it runs the acquisition demo.
#include "desktop/app/acquisition_demo.h"
#include "platform/foundation/log.h"
#include "platform/gui/gui.h"

int main() {
    platform::NSLog("Xelo 5.1.1.5");
    int status = runAcquisitionDemo();
    // Shows the open windows until the user quits; without a display it returns at once.
    platform::gui::runIfDisplay();
    return status;
}
