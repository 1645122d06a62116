#pragma once
// A home folder of the test's own: HOME, XDG_DATA_HOME (its "data") and XDG_CONFIG_HOME (its
// "config") point into a fresh folder while it lives; the variables are put back as they were
// and the folder removed when it goes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class PrivateHome {
  public:
    explicit PrivateHome(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (Kept& k : kept_) {
            const char* value = std::getenv(k.name);
            if (value) k.value = value;
        }
        setenv("HOME", folder_.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ~PrivateHome() {
        for (const Kept& k : kept_) {
            if (k.value)
                setenv(k.name, k.value->c_str(), 1);
            else
                unsetenv(k.name);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::filesystem::path& path() const { return folder_; }

  private:
    struct Kept {
        const char* name;
        std::optional<std::string> value;
    };
    std::filesystem::path folder_;
    Kept kept_[3] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}};
};

// Writes a text file, making its folder first.
inline void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
