#include "platform/paths/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/bundle.h"

namespace platform::paths {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG variables must be absolute to count.
fs::path xdgOr(const char* name, const fs::path& fallback) {
    std::string v = env(name);
    if (!v.empty() && v.front() == '/') return fs::path(v);
    return fallback;
}

// One entry of user-dirs.dirs: XDG_VIDEOS_DIR="$HOME/Videos".
fs::path userDir(const char* key, const char* fallbackName) {
    fs::path home = homeFolder();
    fs::path file = xdgOr("XDG_CONFIG_HOME", home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    std::string prefix = std::string(key) + "=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
        std::string value = line.substr(start + prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            std::string rest = value.substr(5);
            if (rest.empty()) return fs::path();  // the home folder itself means "not set"
            if (rest.front() == '/') return home / rest.substr(1);
            continue;
        }
        if (!value.empty() && value.front() == '/') return fs::path(value);
    }
    return home / fallbackName;
}

void ensureFolder(const fs::path& folder, bool privateMode) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (privateMode) ::chmod(folder.c_str(), 0700);
}

struct TempFolders {
    std::mutex mutex;
    std::map<std::string, fs::path> byBase;
    ~TempFolders() {
        std::error_code ec;
        for (auto& [base, folder] : byBase) fs::remove_all(folder, ec);
    }
};

TempFolders& tempFolders() {
    static TempFolders folders;
    return folders;
}

// Appends a relative Mac path below base; ".." never climbs above base.
fs::path below(const fs::path& base, std::string_view rest) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= rest.size()) {
        size_t j = rest.find('/', i);
        if (j == std::string_view::npos) j = rest.size();
        std::string part(rest.substr(i, j - i));
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    fs::path out = base;
    for (auto& p : parts) out /= p;
    if (!rest.empty() && rest.back() == '/' && !parts.empty()) out += "/";
    return out;
}

}  // namespace

fs::path homeFolder() {
    std::string h = env("HOME");
    if (!h.empty()) return fs::path(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path("/");
}

fs::path programFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

fs::path preferencesFolder() { return xdgOr("XDG_CONFIG_HOME", homeFolder() / ".config") / "Xelo"; }
fs::path sharedFolder() { return xdgOr("XDG_DATA_HOME", homeFolder() / ".local" / "share") / "Xelo"; }

fs::path stateFolder() {
    fs::path folder = xdgOr("XDG_STATE_HOME", homeFolder() / ".local" / "state") / "Xelo";
    ensureFolder(folder, true);
    return folder;
}

fs::path moviesFolder() {
    fs::path p = userDir("XDG_VIDEOS_DIR", "Movies");
    return p.empty() ? homeFolder() / "Movies" : p;
}

fs::path desktopFolder() {
    fs::path p = userDir("XDG_DESKTOP_DIR", "Desktop");
    return p.empty() ? homeFolder() / "Desktop" : p;
}

fs::path temporaryFolder() {
    std::string base = env("TMPDIR");
    if (base.empty() || base.front() != '/') base = "/tmp";
    TempFolders& folders = tempFolders();
    std::lock_guard lock(folders.mutex);
    auto it = folders.byBase.find(base);
    if (it != folders.byBase.end() && fs::is_directory(it->second)) return it->second;
    std::string pattern = (fs::path(base) / "xelo-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fs::path folder;
    if (::mkdtemp(buf.data()))
        folder = fs::path(buf.data());  // mkdtemp makes it 0700
    else
        folder = fs::path(base);  // no private folder possible: fall back to the base
    folders.byBase[base] = folder;
    return folder;
}

std::string mapMacPath(std::string_view mac, bool createFolders) {
    struct Prefix {
        std::string_view mac;
        fs::path (*folder)();
        bool privateMode;
    };
    static const Prefix prefixes[] = {
        {"~/Library/Preferences", preferencesFolder, false},
        {"/Users/Shared", sharedFolder, true},
        {"~/Movies", moviesFolder, false},
        {"~/Desktop", desktopFolder, false},
        {"/private/tmp", temporaryFolder, false},
        {"/tmp", temporaryFolder, false},
        {"~", homeFolder, false},
    };
    for (const Prefix& p : prefixes) {
        if (mac.compare(0, p.mac.size(), p.mac) != 0) continue;
        std::string_view rest = mac.substr(p.mac.size());
        if (!rest.empty() && rest.front() != '/') continue;  // "/tmpX" is not "/tmp"
        fs::path base = p.folder();
        if (createFolders) ensureFolder(base, p.privateMode);
        if (rest.empty()) return base.string();
        return below(base, rest.substr(1)).string();
    }
    return std::string(mac);
}

}  // namespace platform::paths

namespace platform::paths {

fs::path resourcesFolder() { return fs::path(platform::resourceFolder()); }

std::optional<fs::path> resourcePath(std::string_view name, std::string_view type,
                                     std::string_view subfolder) {
    auto plain = [](std::string_view part) {
        return part.find('/') == std::string_view::npos && part != ".." && part != ".";
    };
    if (name.empty() || !plain(name) || !plain(type) || (!subfolder.empty() && !plain(subfolder)))
        return std::nullopt;
    std::string file(name);
    if (!type.empty()) file += "." + std::string(type);
    fs::path p = resourcesFolder();
    if (!subfolder.empty()) p /= subfolder;
    p /= file;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

long fileLength(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

}  // namespace platform::paths

namespace platform::paths {

fs::path fontFile(std::string_view file) {
    if (file.empty() || file.find('/') != std::string_view::npos) return {};
    std::vector<fs::path> folders;
    if (const char* dir = std::getenv("XELO_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.push_back(resourcesFolder() / "fonts");
    for (const char* system : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
        folders.emplace_back(system);
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::path p = folder / file;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace platform::paths
