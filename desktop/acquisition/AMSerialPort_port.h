#pragma once
// Plain functions of the acquisition port: serial device enumeration and the printable
// form of commands and replies. Any thread.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/serial.h"

// An iterator over the machine's serial devices, in enumeration order.
struct ModemIterator {
    std::vector<platform::serial::PortInfo> ports;
    size_t next = 0;
};

// Fills the iterator with every serial device: 0 (success).
int FindModems(ModemIterator* iterator);
// Walks up to `max` devices; the path (at most size bytes with its terminator) of the
// last one walked, which is the max-th when there are that many. 0 when a device was
// walked, 5 when none. Counts the walked devices in modemN.
int GetModemPath(ModemIterator& iterator, char* path, size_t size, int max);

// The log lines of opening a serial line, in the program's words: the failed step with
// the path and the error, the descriptor, and the speeds found and set. The device port and
// the output ports differ only in the words of a failed open ("Error opening serial port
// %s - %s(%d).\n" and "Error opening serial out port ..."), in whether the descriptor is
// logged when the open failed, and in whether the modem lines read back are logged.
struct SerialOpenTexts {
    const char* openFailure;
    bool descriptorOnFailure;
    bool handshake;
};
platform::serial::OpenObserver serialOpenLog(const char* path, const SerialOpenTexts& texts);

// A printable form of a command or reply: printable characters as they are, tab, line
// feed, carriage return and escape as \t \n \r \e, any other byte as \ and three octal
// digits. Empty while setNoPortAccess is set.
std::string LogString(std::string_view text);

// The lease on the acquisition descriptors: held by a thread while it reads or writes one
// (bounded: a read waits at most a few hundredths of a second), and by the closer while
// it forgets and closes one. So no thread is inside read() on a descriptor being closed,
// and none uses a number after its close, when it may already name another file.
std::mutex& deviceLineMutex();

// The log line "device disconnected" and its words for the terminal. Any thread.
void reportDeviceDisconnected();
