// The program entry. Until the application shell exists it runs the acquisition demo.
#include "desktop/app/acquisition_demo.h"
#include "platform/foundation/log.h"

int main() {
    platform::NSLog("Xelo 5.1.1.5");
    return runAcquisitionDemo();
}
