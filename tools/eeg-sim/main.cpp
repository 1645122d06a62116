// eeg-sim: the acquisition-device simulator on a pseudo-terminal.
//   eeg-sim [--link PATH] [--rate N] [--old] [--now] [--noise X] [--battery X] [--seed N] [--file SAMPLES]
//           [--signal HZ[:UV],...]
// --signal gives CH1, CH2, ... a sine of that frequency (and peak amplitude in µV, 4 if
// not given) instead of the resting rhythms; "-" or an empty field keeps a channel resting.
// Prints the device path to open (and makes PATH a link to it), then serves the device
// until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/serial/serial.h"
#include "tools/eeg-sim/simulator.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

int usage() {
    std::fprintf(
        stderr,
        "usage: eeg-sim [--link PATH] [--rate N] [--old] [--now] [--noise X] [--battery X] [--seed N] "
        "[--file SAMPLES] [--signal HZ[:UV],...]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    eegsim::Options options;
    std::string link;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--old") {
            options.oldUnit = true;
        } else if (arg == "--now") {
            options.streamAtOnce = true;
        } else if (arg == "--link" && (v = value())) {
            link = v;
        } else if (arg == "--rate" && (v = value())) {
            options.rate = std::atoi(v);
        } else if (arg == "--noise" && (v = value())) {
            options.noise = std::atof(v);
        } else if (arg == "--battery" && (v = value())) {
            options.battery = std::atof(v);
        } else if (arg == "--seed" && (v = value())) {
            options.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (arg == "--signal" && (v = value())) {
            if (!eegsim::parseSignal(v, &options.signal)) {
                std::fprintf(stderr,
                             "eeg-sim: --signal wants HZ[:UV] for up to four channels, comma-separated\n");
                return 2;
            }
        } else if (arg == "--file" && (v = value())) {
            if (!eegsim::loadSamples(v, &options.samples)) {
                std::fprintf(stderr, "eeg-sim: cannot read samples from %s\n", v);
                return 1;
            }
        } else {
            return usage();
        }
    }
    if (options.rate <= 0) return usage();

    platform::serial::PtyPair pty;
    if (!pty.open()) {
        std::fprintf(stderr, "eeg-sim: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    if (!link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(pty.slavePath(), link, ec);
        if (ec) {
            std::fprintf(stderr, "eeg-sim: cannot link %s: %s\n", link.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::printf("%s\n", pty.slavePath().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    eegsim::Simulator simulator(pty.master(), options);
    simulator.start();
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    simulator.stop();
    if (!link.empty()) std::filesystem::remove(link);
    return 0;
}
