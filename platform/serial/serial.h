#pragma once
// Serial lines on POSIX terminals: enumeration of the machine's serial devices, and thin
// termios wrappers for opening, configuring, reading, writing and closing a line.
// Pseudo-terminal pairs stand in for devices in tests and in the device simulator.
//
// The calls follow POSIX conventions: -1 with errno set on failure, so callers can log
// strerror(errno) and errno as the program's messages require. Any thread.
#include <termios.h>

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::serial {

// ---- Enumeration --------------------------------------------------------------------------

struct PortInfo {
    std::string name;  // the device name shown to the user, e.g. "ttyUSB0"
    std::string path;  // the path to open, e.g. "/dev/ttyUSB0"
};

// The serial devices of the machine: /sys/class/tty entries named ttyUSB*, ttyACM*, ttyS*
// (only those backed by a real UART) and rfcomm*, in that order, numbered naturally.
// With a device folder set for testing, every entry of that folder instead (sorted by name).
std::vector<PortInfo> listPorts();
// The path to open for a device name of listPorts(): "/dev/NAME", or "FOLDER/NAME".
std::string portPath(const std::string& name);

// Tests: list this folder (for example of links to pseudo-terminals) instead of the
// machine's devices; an empty folder name restores the real enumeration.
void setDeviceFolderForTesting(const std::string& folder);
// Tests: read the tty class from this folder instead of /sys/class/tty ("" restores it).
void setSysClassTtyForTesting(const std::string& folder);

// ---- Terminal I/O -------------------------------------------------------------------------

// Opens for reading and writing, not as the controlling terminal, without waiting for
// carrier (non-blocking open).
int openLine(const char* path);
// Why openLine(path) fails, in plain words ("no such file", "permission denied", "in use
// by another program", ...); empty when it opens (the line is closed again at once).
std::string whyCannotOpen(const std::string& path);
// Claims exclusive use (TIOCEXCL): other opens fail with EBUSY.
int setExclusive(int fd);
// Clears or sets O_NONBLOCK.
int setBlocking(int fd, bool blocking);

int getAttributes(int fd, struct termios* attributes);
// Applies at once (TCSANOW).
int setAttributes(int fd, const struct termios& attributes);

// The termios speed constant for a rate in bits per second, or B0 when there is none.
speed_t speedConstant(int baud);
// The rate of a termios speed constant, or 0.
int baudOfSpeed(speed_t speed);
// Both directions; false (and nothing changed) when the rate has no constant.
bool setSpeed(struct termios& attributes, int baud);
int inputBaud(const struct termios& attributes);
int outputBaud(const struct termios& attributes);
// Bytes pass unchanged: no line editing, no echo, no translation of CR or NL, no signals.
void makeRaw(struct termios& attributes);

// Modem lines (TIOCM_* bits).
int setModemLines(int fd, int bits);
int getModemLines(int fd, int* bits);
int assertDTR(int fd);
int clearDTR(int fd);
// Whether the line has modem-control lines at all: pseudo-terminals have none, and the
// calls above fail there (ENOTTY) although nothing is wrong.
bool hasModemLines(int fd);
// Asks the driver to hand received bytes over without delay; best effort (lines that
// have no such setting, like pseudo-terminals, succeed without change).
int setLowLatency(int fd);

// One read of up to size bytes (retried on EINTR): the count, 0 at end of data, -1 on error.
ssize_t readSome(int fd, void* buffer, size_t size);
// Waits up to timeoutSeconds for data (or end of data); false on timeout or error.
bool waitReadable(int fd, double timeoutSeconds);
// Writes everything (retried on EINTR and short writes): the count, or -1.
ssize_t writeAll(int fd, const void* bytes, size_t size);
// Writes everything unless the line takes nothing for timeoutSeconds (a device holding
// its flow control, a terminal nobody reads): the count, or -1 (errno ETIMEDOUT then).
ssize_t writeAllWithin(int fd, const void* bytes, size_t size, double timeoutSeconds);
// Waits until queued output has been sent (tcdrain).
int drain(int fd);
// Waits up to timeoutSeconds for queued output to be sent, then drops what is left: 0 when
// everything went, -1 otherwise (errno ETIMEDOUT when output was dropped). Lines that cannot
// tell their queue wait as drain() does.
int drainWithin(int fd, double timeoutSeconds);
int closeLine(int fd);

// ---- Line settings and the open sequence ----------------------------------------------------

// A line's attributes as the terminal keeps them; callers keep one to restore a line.
using Attributes = struct termios;

enum class Parity {
    Keep,          // as the line has it
    None,          // no parity bit
    Odd,           // odd parity, generated and checked
    Even,          // even parity, generated and checked
    OddSenseOnly,  // the odd sense set while parity itself stays as it is (off, on most lines)
};

// Modem lines, for LineSettings::modemLines.
inline constexpr int kDTR = 0x002, kRTS = 0x004, kCTS = 0x020, kDSR = 0x100;

// How a line is set up: speed, character size, parity, flow control and modem lines.
// Fields left at their defaults keep what the line has.
struct LineSettings {
    bool raw = false;                            // bytes pass unchanged (makeRaw) before the rest
    int baud = 0;                                // bits per second; 0 or a rate without constant keeps
    int dataBits = 0;                            // 6, 7 or 8; anything else keeps
    Parity parity = Parity::Keep;                //
    std::optional<bool> hardwareFlowControl;     // RTS/CTS; empty keeps
    int modemLines = kDTR | kRTS | kCTS | kDSR;  // set once the line is configured
};

// The attributes with the settings applied (the modem lines are not attributes).
void applySettings(Attributes& attributes, const LineSettings& settings);

// The steps of the open sequence, in order.
enum class OpenStep {
    Open,           // open the device, non-blocking
    Exclusive,      // claim exclusive use
    Blocking,       // reads block again
    GetAttributes,  // read what the line has
    SetAttributes,  // apply the settings
    AssertDTR,      // pulse DTR ...
    ClearDTR,       // ... and drop it
    SetModemLines,  // the settings' modem lines
    GetModemLines,  // read them back
    LowLatency,     // ask the driver to hand bytes over without delay
};

// What a caller learns while a line opens, for its log. Every member may be empty.
struct OpenObserver {
    std::function<void(int fd)> opened;                         // after the open, -1 when it failed
    std::function<void(int inputBaud, int outputBaud)> found;   // the speed the line had
    std::function<void(int inputBaud, int outputBaud)> wanted;  // the speed about to be set
    std::function<void(OpenStep, int error)> failed;            // a step failed with this errno
    std::function<void(int lines)> modemLines;                  // as read back (as set when unreadable)
    std::function<void()> noModemLines;                         // the line has none: steps skipped
};

struct OpenedLine {
    int fd = -1;         // -1 when the line could not be opened
    Attributes saved{};  // what the line had, to restore when it closes
};

// Opens a line and sets it up, in the order of OpenStep. A failed open, claim, switch to
// blocking, attribute read or write, or latency request ends the sequence: the line gets
// its attributes back (once they were read), closes, and fd is -1 with errno kept. The
// modem-line steps only report a failure and the sequence goes on; a line without modem
// lines (a pseudo-terminal) skips them.
OpenedLine openConfigured(const char* path, const LineSettings& settings, const OpenObserver& observer = {});

// ---- Pseudo-terminals ---------------------------------------------------------------------

// A master/slave pseudo-terminal pair. The device side (simulator) writes to the master;
// the program opens slavePath like any serial device. Both ends close with the object.
class PtyPair {
  public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(PtyPair&& other) noexcept;
    PtyPair& operator=(PtyPair&& other) noexcept;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Opens a new pair with the slave in raw mode and kept open (so the master sees no
    // hang-up while the program has not opened the slave yet). False with errno on failure.
    bool open();
    void close();
    bool isOpen() const { return master_ >= 0; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    const std::string& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace platform::serial
