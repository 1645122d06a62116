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
// Asks the driver to hand received bytes over without delay; best effort (lines that
// have no such setting, like pseudo-terminals, succeed without change).
int setLowLatency(int fd);

// One read of up to size bytes (retried on EINTR): the count, 0 at end of data, -1 on error.
ssize_t readSome(int fd, void* buffer, size_t size);
// Waits up to timeoutSeconds for data (or end of data); false on timeout or error.
bool waitReadable(int fd, double timeoutSeconds);
// Writes everything (retried on EINTR and short writes): the count, or -1.
ssize_t writeAll(int fd, const void* bytes, size_t size);
// Waits until queued output has been sent (tcdrain).
int drain(int fd);
int closeLine(int fd);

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
