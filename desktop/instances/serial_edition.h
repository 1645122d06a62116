#pragma once
// The sound instances' serial layers. Acquisition: three device types (the record device at
// 2,400 baud with eight data bits, the 8-bit multi-port device, the nibble device at 9,600
// baud with six), two output devices, no Bluetooth link, channel backups that restart the
// recording at the buffer's beginning, and the output loops' own periods. Output: lines on
// external port 1 that end themselves (no device-port fallback), two rule sets, value
// lines apart from their rule's text, the stop command before an output port closes, and
// the motion device's commands on the motion panel. The three instances share both; the
// program entry installs them with the edition.
#include "desktop/acquisition/serial_layer.h"
#include "desktop/output/serial_output_edition.h"

namespace instances {

const SerialLayerEdition& instanceSerialLayerEdition();
const SerialOutputEdition& instanceSerialOutputEdition();

}  // namespace instances
