#include "platform/foundation/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/foundation/input_files.h"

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

namespace {

constexpr size_t kTemporarySuffix = 7;  // ".XXXXXX"

// The folder holding the path.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Syncs the folder holding the path, so a rename in it is on disk.
int syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, unsigned mode)
    : path_(std::move(path)), temporary_(path_ + ".XXXXXX") {
    // What a writer of this same file left when its process was killed goes now: a file
    // saved outside the folders cleaned at launch keeps no leftovers beyond its next save.
    const size_t slash = path_.rfind('/');
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    removeStaleTemporaries(folderOf(path_), [&name](std::string_view n) { return n == name; });
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);  // created 0600
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        temporary_.clear();
        return;
    }
    // Held until the file is in place: a cleaner finding it locked leaves it alone.
    if (::flock(fd_, LOCK_EX) != 0 || ::fchmod(fd_, static_cast<mode_t>(mode)) != 0) fail(errno);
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

bool AtomicFileWriter::flush() {
    if (fd_ < 0) return false;
    if (!flushed_ && ::fsync(fd_) != 0) {
        fail(errno);
        return false;
    }
    flushed_ = true;
    return true;
}

std::string AtomicFileWriter::commit() {
    if (!flush()) return error_.empty() ? std::string(std::strerror(EBADF)) : error_;
    // Renamed while still open and locked, so no cleaner takes it in between.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail(errno);
        return error_;
    }
    temporary_.clear();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(errno);
        return error_;
    }
    if (const int error = syncFolderOf(path_); error != 0) {
        // In place, but perhaps not yet on disk: said, not undone.
        error_ = std::strerror(error);
        return error_;
    }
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
    // Through the reader of files from any path: a named pipe is refused, not waited for.
    auto bytes = readRegularFile(path, std::numeric_limits<uint64_t>::max());
    if (!bytes) return std::nullopt;
    return Data(std::move(*bytes));
}

bool isReadableFileAtPath(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

size_t removeStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ours) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= kTemporarySuffix || name[name.size() - kTemporarySuffix] != '.') continue;
        const std::string_view suffix = name.substr(name.size() - kTemporarySuffix + 1);
        const bool random = std::all_of(suffix.begin(), suffix.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        if (random && ours(name.substr(0, name.size() - kTemporarySuffix))) candidates.emplace_back(name);
    }
    ::closedir(dir);
    size_t removed = 0;
    for (const std::string& name : candidates) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A regular file no writer holds: its writer is gone.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

namespace {
// Eight tables, so the sum takes eight bytes a step: a save sums every channel's backup,
// hundreds of megabytes, and a byte a step made that a third of the save's time.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables makeCrcTables() {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    return t;
}
constexpr CrcTables kCrc = makeCrcTables();
}  // namespace

uint32_t crc32(const void* bytes, size_t length, uint32_t crc) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    crc = ~crc;
    if constexpr (std::endian::native == std::endian::little) {
        for (; length >= 8; length -= 8, p += 8) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + 4, 4);
            lo ^= crc;
            crc = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
                  kCrc[3][hi & 0xFF] ^ kCrc[2][(hi >> 8) & 0xFF] ^ kCrc[1][(hi >> 16) & 0xFF] ^ kCrc[0][hi >> 24];
        }
    }
    for (; length > 0; --length, ++p) crc = kCrc[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace platform
