#include "desktop/instances/serial_edition.h"

namespace instances {

namespace {

// Only the record device is greeted, takes commands and has its battery polled; the other
// two record at 120 samples a second and are laid out with the four port popups.
constexpr DeviceRow kInstanceDevices[] = {
    {2400, 8, true, DeviceReader::RecordBatches, DeviceReader::RecordBatches, DevicePane::RecordDevice, false,
     10.0},
    {2400, 8, false, DeviceReader::EightBit, DeviceReader::EightBit, DevicePane::MultiPort, false, 10.0},
    {9600, 6, false, DeviceReader::Nothing, DeviceReader::Nibble, DevicePane::MultiPort, false, 10.0},
};

constexpr SerialLayerEdition kInstanceSerialLayer{kInstanceDevices, 2, false, true, true};

}  // namespace

const SerialLayerEdition& instanceSerialLayerEdition() { return kInstanceSerialLayer; }

}  // namespace instances
