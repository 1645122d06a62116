// The program entry. Until the application shell exists it only says what it is.
#include "platform/foundation/log.h"

int main() {
    platform::NSLog("Xelo 5.1.1.5");
    return 0;
}
