#pragma once
// Plain functions of the acquisition port: serial device enumeration and the printable
// form of commands and replies. Any thread.
#include <cstddef>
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

// A printable form of a command or reply: printable characters as they are, tab, line
// feed, carriage return and escape as \t \n \r \e, any other byte as \ and three octal
// digits. Empty while setNoPortAccess is set.
std::string LogString(std::string_view text);
