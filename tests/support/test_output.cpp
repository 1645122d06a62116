#include "tests/support/test_output.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Root {
    fs::path path;
    pid_t owner = 0;  // a forked child that exits must not remove its parent's folder
    bool announced = false;
};

Root& root() {
    static Root r;
    return r;
}

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}

bool keepAll() {
    const char* keep = std::getenv("XELO_KEEP_TEST_FOLDERS");
    return keep && std::string_view(keep) == "1";
}

// At exit: the scratch goes, the files for a look stay; a folder with none goes whole.
void removeScratch() {
    Root& r = root();
    if (r.path.empty() || r.owner != ::getpid() || keepAll()) return;
    std::error_code ec;
    const fs::path output = r.path / "output";
    if (!fs::exists(output, ec) || fs::is_empty(output, ec)) {
        fs::remove_all(r.path, ec);
        return;
    }
    for (auto it = fs::directory_iterator(r.path, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path() != output) fs::remove_all(it->path(), ec);
}

// Under $TMPDIR (else /tmp), but for /tmp itself and what lies below it: the program reads a
// path under /tmp in a brain note as one below its own private temporary folder (the /tmp of
// a note made elsewhere), so the files the tests name in notes live below /var/tmp then.
fs::path baseFolder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && tmp[0] == '/' ? fs::path(tmp) : fs::path("/tmp");
    const std::string normal = base.lexically_normal().string();
    const bool underTmp = normal == "/tmp" || normal == "/tmp/" || normal.rfind("/tmp/", 0) == 0 ||
                          normal.rfind("/private/tmp", 0) == 0;
    if (underTmp && ::access("/var/tmp", W_OK | X_OK) == 0) base = "/var/tmp";
    return base;
}

std::string programName() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::string name = ec ? std::string("test") : self.filename().string();
    // mkdtemp's pattern takes no slash, and a short name keeps socket paths below it short.
    if (name.size() > 40) name.resize(40);
    return name;
}

}  // namespace

fs::path testFolder() {
    std::lock_guard lock(rootMutex());
    Root& r = root();
    if (!r.path.empty() && r.owner == ::getpid()) return r.path;
    const fs::path base = baseFolder();
    std::error_code ec;
    fs::create_directories(base, ec);
    std::string pattern = (base / ("xelo-" + programName() + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a test folder under " + base.string());
    const bool first = r.path.empty();
    r.path = pattern;
    r.owner = ::getpid();
    r.announced = false;
    if (first) std::atexit(removeScratch);
    return r.path;
}

fs::path testFolder(const std::string& name) {
    const fs::path p = testFolder() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

fs::path testOutputFolder(const std::string& area) {
    const fs::path p = testFolder() / "output" / area;
    fs::create_directories(p);
    std::lock_guard lock(rootMutex());
    if (!root().announced) {
        root().announced = true;
        std::printf("Files written for a look: %s\n", (root().path / "output").c_str());
        std::fflush(stdout);
    }
    return p;
}

std::string testOutputPath(const std::string& area, const std::string& name) {
    return (testOutputFolder(area) / name).string();
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}
