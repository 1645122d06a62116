#pragma once
// The sound instances' acquisition serial layer: three device types (the record device at
// 2,400 baud with eight data bits, the 8-bit multi-port device, the nibble device at 9,600
// baud with six), two output devices, no Bluetooth link, and channel backups that restart
// the recording at the buffer's beginning. The three instances share it; the program entry
// installs it with the edition.
#include "desktop/acquisition/serial_layer.h"

namespace instances {

const SerialLayerEdition& instanceSerialLayerEdition();

}  // namespace instances
