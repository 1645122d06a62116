#include "desktop/document/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

std::string writeFileAtomically(const std::string& path, const platform::Data& bytes) {
    return writeFileAtomically(path, bytes.bytes(), bytes.length());
}

std::string writeFileAtomically(const std::string& path, const void* bytes, size_t length) {
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return std::strerror(errno);
    auto fail = [&](int error) {
        close(fd);
        unlink(name.data());
        return std::string(std::strerror(error));
    };
    fchmod(fd, 0644);
    const char* p = static_cast<const char*>(bytes);
    size_t left = length;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return fail(errno);
    if (close(fd) != 0) {
        int error = errno;
        unlink(name.data());
        return std::strerror(error);
    }
    if (rename(name.data(), path.c_str()) != 0) {
        int error = errno;
        unlink(name.data());
        return std::strerror(error);
    }
    return {};
}

std::optional<platform::Data> readWholeFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return platform::Data(std::move(bytes));
}
