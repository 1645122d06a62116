#pragma once
// What sets one build's acquisition serial layer apart: the devices it knows, one row per
// device type (SelectDevice), whether it has a Bluetooth link at all, and how its channel
// backups are saved. Everything the port layer, the port pane
// and the transport do differently by device type reads the row instead of testing type
// numbers: the line settings, the greeting, the role of the record device (its commands,
// battery poll and recording start), the readers and the pane's layout.
//
// The main build's edition is in force until the program entry installs another (the sound
// instances install theirs from desktop/instances). Main thread installs before any port
// or reader thread starts (tests: between tests); any thread reads it afterwards.
#include <cstdint>
#include <span>

// What a read of the device's port is handed to.
enum class DeviceReader {
    RecordBatches,  // the record splitter; the periodic read collects batches of eight reads
    EightBit,       // the 8-bit multi-port decoder, one byte per sample
    Nibble,         // the nibble device's decoder
    Nothing,        // the read is not made
};

// How the port pane lays itself out for the device.
enum class DevicePane {
    RecordDevice,  // one port popup, sampling matrix, the device's notes and the filter views
    SinglePort,    // one port popup and the sampling matrix; no filter views
    MultiPort,     // the four port popups with the buttons of ports 2..4; no sampling matrix
};

struct DeviceRow {
    const char* title;  // the pane's device choice
    int baud;      // both directions; 0 keeps the line's speed (and its other settings)
    int dataBits;  // character size set with the odd-parity sense and RTS/CTS flow control
    // Greeted on opening and answered with the first rate; takes the rate, filter and
    // battery commands; its battery is polled; opening it starts recording in its saved
    // sampling mode (any other device records at 120 samples per second, mode 4).
    bool recordDevice;
    DeviceReader firstRead;  // the one read right after opening
    DeviceReader reader;     // each periodic read while recording
    DevicePane pane;
    // The port-on command looks the port up by its popup index on every call, open or not,
    // and starts no recording.
    bool reopensByIndex;
    // Seconds between two passes of the battery thread; a record device's pass queries
    // the battery and waits 5 s instead.
    double batteryIdleSeconds;
};

struct SerialLayerEdition {
    std::span<const DeviceRow> devices;  // index = SelectDevice
    int outputDevices;                   // the output device tags 0..outputDevices-1
    bool bluetooth;                      // commands and battery queries may go over the link
    bool backupRestartsRecording;        // saving the channel backups sets ploopStart to 0
    bool tracesDeviceChoice;             // the pane prints "setDeviceSelect %d" for each choice
    // The serial-output loops: microseconds by period index (any other index: 1 s), and
    // whether the brain-state loop also runs while only the acquisition port is open.
    std::span<const int64_t> serialOutPeriods;
    std::span<const int64_t> motionOutPeriods;
    bool serialOutOnDevicePort;
};

// The edition in force.
const SerialLayerEdition& serialLayerEdition();
// Installs an edition; null puts the main build's back.
void setSerialLayerEdition(const SerialLayerEdition* edition);
const SerialLayerEdition& mainSerialLayerEdition();

// The row of a device type, or null for a type the build does not know.
const DeviceRow* deviceRow(int selectDevice);
// The row of the current SelectDevice (null when unknown).
const DeviceRow* currentDevice();
// The current device is known and is laid out as the multi-port device.
bool multiPortDeviceSelected();
// The current device is known and is the record device.
bool recordDeviceSelected();
// The Bluetooth link is open and the build has one.
bool bluetoothLinkOpen();
