#include "platform/serial/serial.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace platform::serial {

namespace fs = std::filesystem;

// ---- Enumeration --------------------------------------------------------------------------

namespace {

std::mutex gFolderMutex;
std::string gDeviceFolder;  // test hook: list this folder instead
std::string gSysClassTty = "/sys/class/tty";

struct Family {
    const char* prefix;
    bool needsUart;  // ttyS entries exist for every possible port; keep real UARTs only
};
constexpr Family kFamilies[] = {
    {"ttyUSB", false},
    {"ttyACM", false},
    {"ttyS", true},
    {"rfcomm", false},
};

bool hasNumberAfter(const std::string& name, const std::string& prefix, long* number) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    *number = std::strtol(rest.c_str(), nullptr, 10);
    return true;
}

bool isRealUart(const fs::path& entry) {
    std::ifstream type(entry / "type");
    int portType = 0;
    return (type >> portType) && portType != 0;  // 0 = PORT_UNKNOWN: no hardware behind it
}

}  // namespace

void setDeviceFolderForTesting(const std::string& folder) {
    std::lock_guard lock(gFolderMutex);
    gDeviceFolder = folder;
}

void setSysClassTtyForTesting(const std::string& folder) {
    std::lock_guard lock(gFolderMutex);
    gSysClassTty = folder.empty() ? "/sys/class/tty" : folder;
}

std::string portPath(const std::string& name) {
    std::lock_guard lock(gFolderMutex);
    return (gDeviceFolder.empty() ? std::string("/dev") : gDeviceFolder) + "/" + name;
}

std::vector<PortInfo> listPorts() {
    std::string folder, sysTty;
    {
        std::lock_guard lock(gFolderMutex);
        folder = gDeviceFolder;
        sysTty = gSysClassTty;
    }
    std::vector<PortInfo> ports;
    std::error_code ec;
    if (!folder.empty()) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        for (auto& name : names) ports.push_back({name, folder + "/" + name});
        return ports;
    }
    for (const Family& family : kFamilies) {
        std::vector<std::pair<long, std::string>> found;
        for (const auto& entry : fs::directory_iterator(sysTty, ec)) {
            const std::string name = entry.path().filename();
            long number = 0;
            if (!hasNumberAfter(name, family.prefix, &number)) continue;
            if (family.needsUart && !isRealUart(entry.path())) continue;
            found.emplace_back(number, name);
        }
        std::sort(found.begin(), found.end());
        for (auto& [number, name] : found) ports.push_back({name, "/dev/" + name});
    }
    return ports;
}

// ---- Terminal I/O -------------------------------------------------------------------------

int openLine(const char* path) { return ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

std::string whyCannotOpen(const std::string& path) {
    const int fd = openLine(path.c_str());
    if (fd != -1) {
        // Exclusive use that another program holds shows only on the second open.
        ::close(fd);
        return {};
    }
    switch (errno) {
        case ENOENT: return "no such file";
        case EACCES:
        case EPERM: return "permission denied";
        case EBUSY: return "in use by another program";
        case ENXIO:
        case ENODEV: return "no device answers there";
        case EISDIR: return "a folder, not a serial device";
        default: return std::strerror(errno);
    }
}

int setExclusive(int fd) { return ::ioctl(fd, TIOCEXCL); }

int setBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) return -1;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

int getAttributes(int fd, struct termios* attributes) { return ::tcgetattr(fd, attributes); }

int setAttributes(int fd, const struct termios& attributes) { return ::tcsetattr(fd, TCSANOW, &attributes); }

namespace {
struct SpeedEntry {
    int baud;
    speed_t speed;
};
constexpr SpeedEntry kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};
}  // namespace

speed_t speedConstant(int baud) {
    for (const auto& entry : kSpeeds)
        if (entry.baud == baud) return entry.speed;
    return B0;
}

int baudOfSpeed(speed_t speed) {
    for (const auto& entry : kSpeeds)
        if (entry.speed == speed) return entry.baud;
    return 0;
}

bool setSpeed(struct termios& attributes, int baud) {
    const speed_t speed = speedConstant(baud);
    if (speed == B0) return false;
    ::cfsetispeed(&attributes, speed);
    ::cfsetospeed(&attributes, speed);
    return true;
}

int inputBaud(const struct termios& attributes) { return baudOfSpeed(::cfgetispeed(&attributes)); }
int outputBaud(const struct termios& attributes) { return baudOfSpeed(::cfgetospeed(&attributes)); }

void makeRaw(struct termios& attributes) {
    attributes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                                 IXON | IXOFF | IUCLC | IMAXBEL);
    attributes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    attributes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    attributes.c_cflag |= CREAD | CLOCAL;
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 0;
}

int setModemLines(int fd, int bits) { return ::ioctl(fd, TIOCMSET, &bits); }
int getModemLines(int fd, int* bits) { return ::ioctl(fd, TIOCMGET, bits); }

bool hasModemLines(int fd) {
    int bits = 0;
    return getModemLines(fd, &bits) == 0 || errno != ENOTTY;
}

int assertDTR(int fd) {
    int bits = TIOCM_DTR;
    return ::ioctl(fd, TIOCMBIS, &bits);
}

int clearDTR(int fd) {
    int bits = TIOCM_DTR;
    return ::ioctl(fd, TIOCMBIC, &bits);
}

int setLowLatency(int fd) {
    struct serial_struct info {};
    if (::ioctl(fd, TIOCGSERIAL, &info) == -1) {
        // Pseudo-terminals and some USB adapters have no such setting: nothing to change.
        return (errno == ENOTTY || errno == EINVAL) ? 0 : -1;
    }
    info.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &info) == -1) return (errno == EPERM || errno == EINVAL) ? 0 : -1;
    return 0;
}

ssize_t readSome(int fd, void* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool waitReadable(int fd, double timeoutSeconds) {
    struct pollfd p {
        fd, POLLIN, 0
    };
    const int ms = static_cast<int>(std::clamp(std::ceil(timeoutSeconds * 1000.0), 0.0, double(INT_MAX)));
    for (;;) {
        const int r = ::poll(&p, 1, ms);
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

ssize_t writeAll(int fd, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd w {
                    fd, POLLOUT, 0
                };
                ::poll(&w, 1, 100);
                continue;
            }
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

namespace {
int millisecondsLeft(std::chrono::steady_clock::time_point end) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}
std::chrono::steady_clock::time_point after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(std::clamp(seconds, 0.0, 1e6)));
}
}  // namespace

ssize_t writeAllWithin(int fd, const void* bytes, size_t size, double timeoutSeconds) {
    const auto end = after(timeoutSeconds);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) return -1;
    // Non-blocking while writing, so a write never waits past the end; the flags go back.
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const auto* p = static_cast<const unsigned char*>(bytes);
    size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n >= 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) {
            error = errno;
            break;
        }
        struct pollfd w {
            fd, POLLOUT, 0
        };
        const int left = millisecondsLeft(end);
        if (left == 0 || ::poll(&w, 1, left) == 0) {
            error = ETIMEDOUT;
            break;
        }
    }
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<ssize_t>(done);
}

int drain(int fd) { return ::tcdrain(fd); }

int drainWithin(int fd, double timeoutSeconds) {
    const auto end = after(timeoutSeconds);
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) == -1) return errno == ENOTTY || errno == EINVAL ? drain(fd) : -1;
        if (queued <= 0) return 0;
        if (millisecondsLeft(end) == 0) {
            ::tcflush(fd, TCOFLUSH);
            errno = ETIMEDOUT;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int closeLine(int fd) { return ::close(fd); }

// ---- Line settings and the open sequence ----------------------------------------------------

static_assert(kDTR == TIOCM_DTR && kRTS == TIOCM_RTS && kCTS == TIOCM_CTS && kDSR == TIOCM_DSR);

void applySettings(Attributes& attributes, const LineSettings& settings) {
    if (settings.raw) makeRaw(attributes);
    if (settings.baud > 0) setSpeed(attributes, settings.baud);
    static constexpr tcflag_t kSizes[] = {CS6, CS7, CS8};
    if (settings.dataBits >= 6 && settings.dataBits <= 8)
        attributes.c_cflag = (attributes.c_cflag & ~CSIZE) | kSizes[settings.dataBits - 6];
    tcflag_t& c = attributes.c_cflag;
    switch (settings.parity) {
        case Parity::Keep: break;
        case Parity::None: c &= ~(PARENB | PARODD); break;
        case Parity::Odd: c |= PARENB | PARODD; break;
        case Parity::Even: c = (c | PARENB) & ~PARODD; break;
        case Parity::OddSenseOnly: c |= PARODD; break;
    }
    if (settings.hardwareFlowControl) c = *settings.hardwareFlowControl ? (c | CRTSCTS) : (c & ~CRTSCTS);
}

OpenedLine openConfigured(const char* path, const LineSettings& settings, const OpenObserver& observer) {
    OpenedLine line;
    bool haveSaved = false;
    auto fail = [&](OpenStep step, int fd) {
        const int error = errno;
        if (observer.failed) observer.failed(step, error);
        if (fd != -1) {
            if (haveSaved) setAttributes(fd, line.saved);
            closeLine(fd);
        }
        errno = error;
        line.fd = -1;
        return line;
    };
    const int fd = openLine(path);
    if (observer.opened) observer.opened(fd);
    if (fd == -1) return fail(OpenStep::Open, fd);
    if (setExclusive(fd) == -1) return fail(OpenStep::Exclusive, fd);
    if (setBlocking(fd, true) == -1) return fail(OpenStep::Blocking, fd);
    if (getAttributes(fd, &line.saved) == -1) return fail(OpenStep::GetAttributes, fd);
    haveSaved = true;
    if (observer.found) observer.found(inputBaud(line.saved), outputBaud(line.saved));
    Attributes wanted = line.saved;
    applySettings(wanted, settings);
    if (observer.wanted) observer.wanted(inputBaud(wanted), outputBaud(wanted));
    if (setAttributes(fd, wanted) == -1) return fail(OpenStep::SetAttributes, fd);

    auto report = [&](int result, OpenStep step) {
        if (result == -1 && observer.failed) observer.failed(step, errno);
    };
    // A line without modem lines (a pseudo-terminal) is no failure: nothing to set.
    if (hasModemLines(fd)) {
        report(assertDTR(fd), OpenStep::AssertDTR);
        report(clearDTR(fd), OpenStep::ClearDTR);
        int lines = settings.modemLines;
        report(setModemLines(fd, lines), OpenStep::SetModemLines);
        report(getModemLines(fd, &lines), OpenStep::GetModemLines);
        if (observer.modemLines) observer.modemLines(lines);
    } else if (observer.noModemLines) {
        observer.noModemLines();
    }

    if (setLowLatency(fd) == -1) return fail(OpenStep::LowLatency, fd);
    line.fd = fd;
    return line;
}

// ---- Pseudo-terminals ---------------------------------------------------------------------

PtyPair::~PtyPair() { close(); }

PtyPair::PtyPair(PtyPair&& other) noexcept
    : master_(other.master_), slave_(other.slave_), slavePath_(std::move(other.slavePath_)) {
    other.master_ = other.slave_ = -1;
}

PtyPair& PtyPair::operator=(PtyPair&& other) noexcept {
    if (this != &other) {
        close();
        master_ = other.master_;
        slave_ = other.slave_;
        slavePath_ = std::move(other.slavePath_);
        other.master_ = other.slave_ = -1;
    }
    return *this;
}

bool PtyPair::open() {
    close();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        const int saved = errno;
        ::close(master);
        errno = saved;
        return false;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        const int saved = errno;
        ::close(master);
        errno = saved;
        return false;
    }
    struct termios attributes {};
    if (::tcgetattr(slave, &attributes) == 0) {
        makeRaw(attributes);
        ::tcsetattr(slave, TCSANOW, &attributes);
    }
    master_ = master;
    slave_ = slave;
    slavePath_ = name;
    return true;
}

void PtyPair::close() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    master_ = slave_ = -1;
    slavePath_.clear();
}

}  // namespace platform::serial
