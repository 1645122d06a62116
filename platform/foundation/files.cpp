#include "platform/foundation/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

std::string makePrivateFolder(const std::string& path) {
    if (path.empty()) return std::strerror(ENOENT);
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
        if (at == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? std::string() : std::string(std::strerror(ENOTDIR));
}

std::string writeFileAtomically(const std::string& path, const void* bytes, size_t length, unsigned mode) {
    std::string name = path + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return std::strerror(errno);
    auto fail = [&](int error, bool open) {
        if (open) ::close(fd);
        ::unlink(name.c_str());
        return std::string(std::strerror(error));
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(errno, true);
    const char* p = static_cast<const char*>(bytes);
    size_t left = length;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, true);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno, true);
    if (::close(fd) != 0) return fail(errno, false);
    if (::rename(name.c_str(), path.c_str()) != 0) return fail(errno, false);
    return {};
}

std::string writeFileAtomically(const std::string& path, const Data& bytes, unsigned mode) {
    return writeFileAtomically(path, bytes.bytes(), bytes.length(), mode);
}

std::optional<Data> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return Data(std::move(bytes));
}

}  // namespace platform
