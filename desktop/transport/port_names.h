#pragma once
// Serial ports by name. The pane names a port by its menu name (the device name the
// enumeration shows, e.g. "ttyUSB0", or a test folder's entry name) and rebuilds the
// device path from it; the device paths of the original's call-out form keep working.
// Any thread.
#include <string>

// The device path of entry n (1-based) of the machine's serial ports, or "" when there
// are fewer than n (or n < 1).
std::string lookupSerialPort(int n);
// The menu name of a device path: the path without "/dev/cu." when it has that prefix,
// its last component when it lies in the device folder, else the whole path (a
// pseudo-terminal's "/dev/pts/3"). Bounded: at most 1023 bytes.
std::string menuNameOfPath(const std::string& path);
// The device path of a menu name; "" for an empty name. A whole path stands for itself.
std::string calloutPath(const std::string& menuName);

// Bounded copy of a text into one of the kPortTextSize-byte name buffers (cut, always
// terminated).
void setPortText(char* buffer, const std::string& text);
