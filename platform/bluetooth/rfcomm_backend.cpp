// The backend for machines with a Bluetooth controller (RFCOMM serial devices).
#include "platform/bluetooth/bluetooth.h"

namespace platform::bluetooth {

std::shared_ptr<Backend> makeRFCOMMBackend() { return nullptr; }

}  // namespace platform::bluetooth
