#pragma once
// The serial output's own interface beside its AMSerialPort members: the line settings
// of the external ports, how the port 1 route reaches the device port, the pause after
// each line, and the value source of the reports.
#include <cstddef>
#include <functional>

#include "platform/serial/serial.h"

// Speed of a speed code 0..7 (2400 .. 230400 bit/s), 0 for any other code.
int outputPortSpeed(int speedCode);
// The line settings of an output port's codes: speed, character size (0..2 = 6..8 bits),
// parity (0 none, 1 odd, 2 even) and CTS flow control. A speed, data-bit or parity code
// outside its table keeps what the port has.
platform::serial::LineSettings outputLineSettings(int speedCode, int dataBitsCode, int parityCode,
                                                  int ctsFlow);

// How the port 1 route reaches the acquisition device's own port. The acquisition side
// installs it; without it the route has external port 1 only.
struct DevicePortAccess {
    std::function<bool()> isOpen;
    std::function<ssize_t(const void*, size_t)> write;  // -1 with errno on failure
};
void setDevicePortAccess(DevicePortAccess access);
// Any thread. Whether a rule line has somewhere to go: external port 1 or the device port
// is open. The serial-output thread runs the rule engine only then.
bool serialOutRouteOpen();

// External ports 1..3 (channel 0..2) write through a writer thread of their own: a write
// queues its piece and returns at once. A line that cannot keep up loses the oldest pieces
// beyond 64 KiB (their count is logged); a piece the line takes nothing of for a second is
// given up. Any thread.
// Bytes waiting for the port's line.
size_t outputPortPending(int channel);
// Waits until the port's writer has written (or given up) everything queued; false when
// timeoutSeconds passed first.
bool waitForOutputPort(int channel, double timeoutSeconds);

// The pause after every line (DelayTimeSendStringX ms) and the waits of the reply
// commands; tests install a recorder. Null restores the real sleep.
void setOutputPause(std::function<void(int ms)> pause);

// Where the reports take their values: the analysis engine by default.
class ReportSource {
  public:
    virtual ~ReportSource() = default;
    // Strongest spectral value of channel source 0 (CH1) or 1 (CH2) within the band.
    virtual float bandPeak(int source, float lowF, float highF) = 0;
    // Brain-state coherence of pair source 4 (CH1&CH2) within the band, 0..100.
    virtual float bandCoherence(int source, float lowF, float highF) = 0;
    // Coherence 0..100 of pair 0 (CH1&CH2) or 1 (CH3&CH4) at a spectrum bin.
    virtual double coherenceAt(int pair, int bin) = 0;
};
// Null restores the analysis engine.
void setReportSource(ReportSource* source);
