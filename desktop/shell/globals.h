#pragma once
// Process-wide settings owned by the application shell, with their values at program start.
#include <atomic>
#include <cstdint>

// Script running switch: while 0, SimpleRunAppleScript runs nothing and answers -50.
extern std::atomic<int32_t> AppleScriptON;
