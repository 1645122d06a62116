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

AtomicFileWriter::AtomicFileWriter(std::string path, unsigned mode)
    : path_(std::move(path)), temporary_(path_ + ".XXXXXX") {
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);  // created 0600
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        temporary_.clear();
        return;
    }
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFileWriter::fail(int error) {
    if (error_.empty()) error_ = std::strerror(error);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicFileWriter::write(const void* bytes, size_t length) {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t n = ::write(fd_, p, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

std::string AtomicFileWriter::commit() {
    if (fd_ < 0) return error_.empty() ? std::string(std::strerror(EBADF)) : error_;
    if (::fsync(fd_) != 0) {
        fail(errno);
        return error_;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail(errno);
        return error_;
    }
    temporary_.clear();
    return {};
}

std::string writeFileAtomically(const std::string& path, const void* bytes, size_t length, unsigned mode) {
    AtomicFileWriter file(path, mode);
    file.write(bytes, length);
    return file.commit();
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

bool isReadableFileAtPath(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace platform
