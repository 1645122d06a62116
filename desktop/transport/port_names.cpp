#include "desktop/transport/port_names.h"

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "platform/serial/serial.h"

std::string lookupSerialPort(int n) {
    if (n < 1) return {};
    std::string path;
    const int count = AMSerialPort::sharedAMSerialPort().SerialGetPort(n, path);
    return count == n ? path : std::string();
}

std::string menuNameOfPath(const std::string& path) {
    static const std::string kCallout = "/dev/cu.";
    std::string name;
    const size_t slash = path.rfind('/');
    if (path.compare(0, kCallout.size(), kCallout) == 0)
        name = path.substr(kCallout.size());
    else if (slash == std::string::npos)
        name = path;
    else if (platform::serial::portPath(path.substr(slash + 1)) == path)
        name = path.substr(slash + 1);
    else
        name = path;  // outside the device folder (a pseudo-terminal): the whole path
    if (name.size() > 1023) name.resize(1023);
    return name;
}

std::string calloutPath(const std::string& menuName) {
    if (menuName.empty()) return {};
    if (menuName.front() == '/') return menuName;
    return platform::serial::portPath(menuName);
}

void setPortText(char* buffer, const std::string& text) {
    const size_t n = text.size() < static_cast<size_t>(kPortTextSize - 1) ? text.size() : kPortTextSize - 1;
    text.copy(buffer, n);
    buffer[n] = '\0';
}
