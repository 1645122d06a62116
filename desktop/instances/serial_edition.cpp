#include "desktop/instances/serial_edition.h"

namespace instances {

namespace {

// Only the record device is greeted, takes commands and has its battery polled; the other
// two record at 120 samples a second and are laid out with the four port popups.
constexpr DeviceRow kInstanceDevices[] = {
    {"Record device", 2400, 8, true, DeviceReader::RecordBatches, DeviceReader::RecordBatches,
     DevicePane::RecordDevice, false, 10.0},
    {"8-bit device", 2400, 8, false, DeviceReader::EightBit, DeviceReader::EightBit, DevicePane::MultiPort,
     false, 10.0},
    {"Nibble device", 9600, 6, false, DeviceReader::Nothing, DeviceReader::Nibble, DevicePane::MultiPort,
     false, 10.0},
};

// The brain-state loop from 1 s down to 0.01 s in seven steps, the motion loop from 2 s in eight.
constexpr int64_t kInstanceSerialOutPeriods[] = {1000000, 500000, 333000, 250000, 200000, 100000, 10000};
constexpr int64_t kInstanceMotionOutPeriods[] = {2000000, 1000000, 500000, 333000,
                                                 250000,  200000,  100000, 10000};

constexpr SerialLayerEdition kInstanceSerialLayer{
    kInstanceDevices, 2, false, true, true, kInstanceSerialOutPeriods, kInstanceMotionOutPeriods, false};

constexpr SerialOutputEdition kInstanceSerialOutput{
    .linesEndThemselves = true,
    .devicePortFallback = false,
    .thirdRuleSet = false,
    .valueLinesApart = true,
    .closeSaysInside = false,
    .portOneLookedUpOnChange = true,
    .stopCommandBeforeClose = true,
    .portOneOpenSaysOk = true,
    .motionDeviceCommands = true,
};

}  // namespace

const SerialLayerEdition& instanceSerialLayerEdition() { return kInstanceSerialLayer; }
const SerialOutputEdition& instanceSerialOutputEdition() { return kInstanceSerialOutput; }

}  // namespace instances
