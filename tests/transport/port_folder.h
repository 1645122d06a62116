#pragma once
// A folder of device-like names, each a link to a pseudo-terminal, listed by the serial
// enumeration in place of the machine's devices.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/serial/serial.h"
#include "tests/support/test_output.h"

class PortFolder {
  public:
    PortFolder() {
        path_ = testFolder("ports").string();
        platform::serial::setDeviceFolderForTesting(path_);
    }
    ~PortFolder() {
        platform::serial::setDeviceFolderForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PortFolder(const PortFolder&) = delete;
    PortFolder& operator=(const PortFolder&) = delete;

    // A device named `name` on a new pseudo-terminal.
    platform::serial::PtyPair& add(const std::string& name) {
        auto pty = std::make_unique<platform::serial::PtyPair>();
        pty->open();
        std::filesystem::create_symlink(pty->slavePath(), path_ + "/" + name);
        auto& ref = *pty;
        ptys_[name] = std::move(pty);
        return ref;
    }
    // Points an existing name at a new pseudo-terminal (the device came back elsewhere).
    platform::serial::PtyPair& replace(const std::string& name) {
        remove(name);
        return add(name);
    }
    void remove(const std::string& name) {
        std::filesystem::remove(path_ + "/" + name);
        ptys_.erase(name);
    }
    platform::serial::PtyPair& pty(const std::string& name) { return *ptys_.at(name); }
    // The device's greeting, waiting for the program to open the line.
    void greet(const std::string& name) {
        const std::string text = "Xelo unit\rready\r";
        platform::serial::writeAll(pty(name).master(), text.data(), text.size());
    }
    // What the device received so far.
    std::string received(const std::string& name) {
        std::string out;
        char buffer[4096];
        while (platform::serial::waitReadable(pty(name).master(), 0.0)) {
            const ssize_t n = ::read(pty(name).master(), buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    std::string devicePath(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::map<std::string, std::unique_ptr<platform::serial::PtyPair>> ptys_;
};
