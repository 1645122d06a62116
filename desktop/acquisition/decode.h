#pragma once
// Plain helpers of the device record protocol: digit groups and reply handlers. Any thread.
#include <cstdint>

// Name of the notification that asks for the parse of a collected batch.
extern const char* const needUpdateDataBufferNotification;  // "needUpdateDataBuffer"

// Decimal value of the first n (1..4) digit bytes; 120 for any other n.
int reternHrs(int a, int b, int c, int d, int n);
// Decimal value of the first n (4..10) of ten digit bytes; 0 for any other n.
int reternBov(const uint8_t digits[10], int n);
// Battery reading of three hexadecimal digits: (256 h0 + 16 h1 + h2) * 16 / 1024.
double reternHbl(int h0, int h1, int h2);
// One slot of a record: standard (v - 512) * 2, or the older unit's 12-bit two's complement
// (chosen by oldBluetooth).
int reternHusb(int h0, int h1, int h2);

// Reply handlers; w holds at least 16 bytes (zero-padded past the reply).
void printHblNumber(const uint8_t* w);
void printHrsNumber(const uint8_t* w, int t);
void printHovNumber(const uint8_t* w);
void printHovBNumber(const uint8_t* w, int t);

// Drops a pending batch unparsed (the level observer calls it for the program's own symbol).
void putToDataX();
