// A replaced file survives a power cut only once its folder is synced after the rename: this
// program's fsync watches which folders are synced and what each held at that moment, then
// hands on to the system's.
#include <dlfcn.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/files.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

struct FolderSync {
    std::string folder;
    std::vector<std::string> names;  // sorted
};

std::atomic<bool> watching{false};
std::mutex syncsMutex;
std::vector<FolderSync> syncs;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string n = e->d_name; n != "." && n != "..") names.push_back(n);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (watching.load() && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        if (n > 0) {
            const std::string folder(path, static_cast<size_t>(n));
            std::lock_guard lock(syncsMutex);
            syncs.push_back({folder, namesIn(folder)});
        }
    }
    return real(fd);
}

TEST(FolderSync, TheFolderIsSyncedOnceTheNewNameIsInPlace) {
    const fs::path folder = fs::canonical(testFolder("folder-sync"));
    watching = true;
    const std::string whole = platform::writeFileAtomically((folder / "note").string(), "new", 3);
    platform::AtomicFileWriter pieces((folder / "CH0DATA.xelo").string());
    pieces.write("ab", 2);
    const std::string piecewise = pieces.commit();
    watching = false;
    EXPECT_EQ(whole, "");
    EXPECT_EQ(piecewise, "");
    std::lock_guard lock(syncsMutex);
    ASSERT_EQ(syncs.size(), 2u);
    // Each sync saw the new name in place and no temporary file beside it.
    EXPECT_EQ(syncs[0].folder, folder.string());
    EXPECT_EQ(syncs[0].names, std::vector<std::string>{"note"});
    EXPECT_EQ(syncs[1].folder, folder.string());
    EXPECT_EQ(syncs[1].names, (std::vector<std::string>{"CH0DATA.xelo", "note"}));
    syncs.clear();
    fs::remove_all(folder);
}
