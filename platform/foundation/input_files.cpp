#include "platform/foundation/input_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a named pipe, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    return "not a regular file";
}

}  // namespace

int openRegularFile(const std::string& path, std::string* why) {
    auto refuse = [why](int error, const char* reason) {
        if (why) *why = reason;
        errno = error;
        return -1;
    };
    // Looked at first, so that no device is opened at all (an open may act on it); then
    // opened without waiting and looked at again, in case the path changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(errno, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(EINVAL, kindOf(st.st_mode));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno, std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(EINVAL, kindOf(st.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularFileStream(const std::string& path, std::string* why) {
    const int fd = openRegularFile(path, why);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, uint64_t maxBytes,
                                                          std::string* why) {
    const int fd = openRegularFile(path, why);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        if (why) *why = std::strerror(error);
        errno = error;
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        if (why)
            *why = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                   " it may hold";
        errno = EFBIG;
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);  // a file cut short meanwhile gives what was there
    return bytes;
}

uint64_t memoryAtHand() {
    uint64_t atHand = std::numeric_limits<uint64_t>::max();
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            atHand = kilobytes * 1024;
            break;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const uint64_t used = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        const uint64_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
        if (left < atHand) atHand = left;
    }
    return atHand;
}

}  // namespace platform
