#pragma once
// The phone's user-defaults store: integers by key, kept in a property-list file of the
// program's configuration folder ($XDG_CONFIG_HOME/Pulvane/UserDefaults.plist), with
// registered defaults for keys never stored. Main thread only.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace phone {

class UserDefaults {
  public:
    static UserDefaults& standardUserDefaults();

    // Values a key reads while nothing is stored for it (not written to the file).
    void registerDefaults(const std::map<std::string, int, std::less<>>& defaults);
    // The stored value (a stored text reads as its leading whole number, 0 without one),
    // else the registered default, else 0.
    int integerForKey(std::string_view key);
    // Stores the value and writes the file (whole, replacing the old one); false, with one
    // log line, when it cannot be written (the value stays in memory).
    bool setInteger(int value, std::string_view key);
    // Whether a value is stored for the key.
    bool hasStoredValue(std::string_view key);

    std::filesystem::path path() const;
    // Tests: forgets the registered defaults and what was read, so the file is read again.
    void reset();

  private:
    UserDefaults() = default;
    void load();
    bool loaded_ = false;
    std::map<std::string, std::string, std::less<>> stored_;
    std::map<std::string, int, std::less<>> registered_;
};

}  // namespace phone
