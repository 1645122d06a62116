// Saving and opening a full-length four-channel recording (6,912,000 samples per channel),
// each beside its yardstick, timed alternately in one loop:
// - the save beside a real copy of the bytes it writes (the document and the channel
//   backups, each written the way documents are: a temporary file beside the target,
//   flushed to disk, renamed into place), as x_copy (goal <= 2);
// - the open beside a plain read of the same file a megabyte at a time (the page cache warm
//   for both), as x_read (goal <= 2).
// Each row prints the memory the step took beyond what the process held before it (the
// recording) as extra_MB (goal: <= 64).
#include <benchmark/benchmark.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/hooks.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"

namespace {

struct Workspace {
    std::filesystem::path folder;
    std::string document;
    Workspace() {
        char pattern[] = "/tmp/xelo-document-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder / "XeloBackups");
        document = (folder / "full.xelo").string();
        auto& hooks = documentHooks();
        hooks.backupsFolder = [this] { return (folder / "XeloBackups").string(); };
        hooks.preferencesFolder = [this] { return folder.string(); };
        // Four EEG channels saved whole: with configuration 1 the cap is the whole buffer.
        DeviceConfig = 1;
        setBrainDataCH1SaveX = setBrainDataCH2SaveX = setBrainDataCH3SaveX = setBrainDataCH4SaveX = 1;
        setBrainDataCH1X = setBrainDataCH2X = setBrainDataCH3X = setBrainDataCH4X = 1;
        fill();
        platform::LogCapture quiet;
        Xelo4DrawDocument writer;
        writer.saveToFile(document, Xelo4DrawDocumentType, nullptr);
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // A full buffer: the largest recording the buffers hold, taken whole by a save.
    void fill() {
        auto& port = AMSerialPort::sharedAMSerialPort();
        const int n = MAXbuffer;  // 6,912,000 samples per channel
        port.initMalloc(n);
        {
            auto hold = port.holdBuffers();
            for (int c = 0; c < 5; ++c) {
                int32_t* p = port.recBufferP(c);
                for (int i = 0; i < n; ++i) p[i] = (i * 2654435761u + static_cast<unsigned>(c)) >> 12;
            }
        }
        ploopStart = 0;
        ploop = n;
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// The open's yardstick: the file read through, a megabyte at a time.
bool readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    static std::vector<char> chunk(size_t{1} << 20);
    ssize_t n;
    while ((n = ::read(fd, chunk.data(), chunk.size())) > 0 || (n < 0 && errno == EINTR)) {}
    benchmark::DoNotOptimize(chunk.data());
    ::close(fd);
    return n == 0;
}

// The save's yardstick: a real file copy, written as documents are.
bool copyFile(const std::string& from, const std::string& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    platform::AtomicFileWriter out(to);
    std::vector<char> chunk(size_t{1} << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!out.write(chunk.data(), static_cast<size_t>(n))) ok = false;
    }
    ::close(fd);
    return ok && out.commit().empty();
}

size_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Memory the step takes beyond what the process held before it: the peak resident size
// during the step (the kernel's high-water mark, reset first) less the size before it.
double extraMegabytes(const std::function<void()>& step) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = statusBytes("VmRSS");
    step();
    const size_t peak = statusBytes("VmHWM");
    return peak > before ? static_cast<double>(peak - before) / (1024.0 * 1024.0) : 0.0;
}

void BM_SaveFullRecording(benchmark::State& state) {
    auto& w = workspace();
    platform::LogCapture quiet;
    Xelo4DrawDocument document;
    bool failed = false;
    auto save = [&] {
        ploop = MAXbuffer;
        failed |= !document.saveToFile(w.document, Xelo4DrawDocumentType, nullptr);
    };
    const double extra = extraMegabytes(save);
    // Every file the save writes, copied beside itself.
    std::vector<std::string> written{w.document};
    for (const auto& entry : std::filesystem::directory_iterator(w.folder / "XeloBackups"))
        if (entry.path().extension() == ".xelo") written.push_back(entry.path().string());
    auto copyAll = [&] {
        for (const auto& file : written) failed |= !copyFile(file, (w.folder / "copy.xelo").string());
    };
    sidebyside::run(state, save, {{"x_copy", copyAll}});
    state.counters["files"] = static_cast<double>(written.size());
    if (failed) state.SkipWithError("save or copy failed");
    state.counters["extra_MB"] = extra;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.document));
}

void BM_OpenFullRecording(benchmark::State& state) {
    auto& w = workspace();
    platform::LogCapture quiet;
    bool failed = false;
    auto open = [&] {
        Xelo4DrawDocument document;
        failed |= !document.openFile(w.document, Xelo4DrawDocumentType, nullptr);
        ploopStart = 0;
    };
    const double extra = extraMegabytes(open);
    sidebyside::run(state, open, {{"x_read", [&] { failed |= !readFile(w.document); }}});
    if (failed) state.SkipWithError("open or read failed");
    state.counters["extra_MB"] = extra;
    w.fill();
}

}  // namespace

BENCHMARK(BM_SaveFullRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Ten pairs: the median ratio of a loaded machine's runs moves less than with three.
BENCHMARK(BM_OpenFullRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
