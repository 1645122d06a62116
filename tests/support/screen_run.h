#pragma once
// Running programs on a virtual X screen from a test.
#include <string>

// Whether a program is installed in /usr/bin, /usr/local/bin or /bin.
bool programInstalled(const char* program);
// Whether xvfb-run, Xvfb and xauth are all there.
bool xvfbInstalled();
// Runs a shell command and returns what it printed; status as pclose gives it.
std::string runCommand(const std::string& command, int& status);
