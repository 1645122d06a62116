// Saving and opening a full-length four-channel recording (6,912,000 samples per channel),
// each beside its yardstick, timed alternately in one loop:
// - the save beside a real copy of the bytes it writes (the document and the channel
//   backups, each written the way documents are: a temporary file beside the target,
//   flushed to disk, renamed into place), as x_copy (goal <= 2);
// - the open beside a plain read of the same file a megabyte at a time (the page cache warm
//   for both), as x_read (goal <= 2).
// Each row prints the memory the step took beyond what the process held before it (the
// recording) as extra_MB (goal: <= 64).
// - the open as at launch, in a fresh process whose buffers are still empty: the peak
//   resident size it reaches beyond where it began, beside the buffers it ends with, as
//   peak_x_buffers (goal <= 1.25), and that peak beside the file's size as peak_x_file; for
//   the full recording (/0) and for an older note of 1,000,000 samples a channel, whose
//   channels are arrays of decimal samples (/1); and the open's time there beside `cat` of
//   the same file in a process of its own, started and waited for (the page cache warm for
//   both), as x_cat (goal <= 2).
#include <benchmark/benchmark.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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

// The fresh process of BM_OpenNoteIntoFreshBuffers: opens the note named in the variable and
// writes its resident sizes (before, peak, after, in bytes) and the open's seconds to the
// file named after it.
constexpr const char* kFreshOpen = "XELO_BENCH_FRESH_OPEN";

void openInThisFreshProcess(const std::string& request) {
    const size_t bar = request.find('|');
    const std::string note = request.substr(0, bar), result = request.substr(bar + 1);
    DeviceConfig = 1;
    setBrainDataCH1X = setBrainDataCH2X = setBrainDataCH3X = setBrainDataCH4X = 1;
    platform::LogCapture quiet;
    const size_t before = statusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    Xelo4DrawDocument document;
    const bool opened = document.openFile(note, Xelo4DrawDocumentType, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t peak = statusBytes("VmHWM"), after = statusBytes("VmRSS");
    if (FILE* out = std::fopen(result.c_str(), "w")) {
        std::fprintf(out, "%d %zu %zu %zu %.6f\n", opened ? 1 : 0, before, peak, after, seconds);
        std::fclose(out);
    }
    std::_Exit(0);
}

// An older note (before channels were blocks of bytes): each channel an array of decimal
// samples, `n` of them.
std::string olderNote(const std::filesystem::path& folder, int n) {
    const std::string path = (folder / "older.xelo").string();
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path);
    out << "{\n    Xelo4data = (\n        60,\n        \"Mon 04/05/2009 10:11:12 AM\",\n        \" 00:00:00.023\",\n"
           "        \"8 hour\",\n        \"Old Subject\",\n        4.3.0.9,\n        \"info text\",\n"
           "        \"comment one\",\n        \"comment two\",\n        "
        << n << ",\n        " << n << ",\n        0,\n        0,\n        1,\n        4,\n        1";
    for (int k = 16; k < 60; ++k) out << ",\n        0";
    out << "\n    );\n";
    for (int c = 0; c < 5; ++c) {
        out << "    Xelo4dataCH" << c << " = (\n";
        for (int i = 0; i < n; ++i) out << "        " << (c * 1000 + i % 4000 - 2000) << (i + 1 < n ? ",\n" : "\n");
        out << "    );\n";
    }
    out << "    Xelo5 = 505;\n}\n";
    return path;
}

// Seconds from starting `cat path` (its output thrown away) to its end; negative when it
// could not run or failed.
double catSeconds(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string file = path;
    char* argv[] = {const_cast<char*>("cat"), file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawnp(&child, "cat", &actions, nullptr, argv, environ) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ran ? seconds : -1.0;
}

void BM_OpenNoteIntoFreshBuffers(benchmark::State& state) {
    if (const char* request = std::getenv(kFreshOpen)) openInThisFreshProcess(request);
    auto& w = workspace();
    const std::string note = state.range(0) == 0 ? w.document : olderNote(w.folder, 1000000);
    const std::string result = (w.folder / "fresh-open.txt").string();
    const std::string request = note + "|" + result;
    double peakMB = 0, buffersMB = 0, bytes = static_cast<double>(std::filesystem::file_size(note));
    std::vector<double> ratios, cats;
    for (auto _ : state) {
        std::filesystem::remove(result);
        std::string filter = "--benchmark_filter=^BM_OpenNoteIntoFreshBuffers/";
        char* argv[] = {const_cast<char*>("bench_document"), filter.data(), nullptr};
        std::vector<std::string> environment{std::string(kFreshOpen) + "=" + request};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind(kFreshOpen, 0) != 0) environment.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0 ||
            waitpid(child, &status, 0) != child) {
            state.SkipWithError("could not start the fresh process");
            return;
        }
        int opened = 0;
        size_t before = 0, peak = 0, after = 0;
        double seconds = 0;
        FILE* in = std::fopen(result.c_str(), "r");
        const bool read = in && std::fscanf(in, "%d %zu %zu %zu %lf", &opened, &before, &peak, &after, &seconds) == 5;
        if (in) std::fclose(in);
        if (!read || !opened || after <= before) {
            state.SkipWithError("the fresh process did not open the note");
            return;
        }
        state.SetIterationTime(seconds);
        peakMB = static_cast<double>(peak - before) / (1024.0 * 1024.0);
        buffersMB = static_cast<double>(after - before) / (1024.0 * 1024.0);
        const double cat = catSeconds(note);
        if (cat <= 0) {
            state.SkipWithError("cat could not read the note");
            return;
        }
        ratios.push_back(seconds / cat);
        cats.push_back(cat);
    }
    state.counters["x_cat"] = sidebyside::median(ratios);
    state.counters["cat_ms"] = sidebyside::median(cats) * 1e3;
    state.counters["peak_MB"] = peakMB;
    state.counters["buffers_MB"] = buffersMB;
    state.counters["peak_x_buffers"] = buffersMB > 0 ? peakMB / buffersMB : 0;
    state.counters["peak_x_file"] = peakMB * 1024.0 * 1024.0 / bytes;
}

}  // namespace

// Five pairs: a loaded machine's disk moves a median of three past the goal.
BENCHMARK(BM_SaveFullRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// Ten pairs: the median ratio of a loaded machine's runs moves less than with three.
BENCHMARK(BM_OpenFullRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// Five fresh processes, each beside a cat: the median ratio.
BENCHMARK(BM_OpenNoteIntoFreshBuffers)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
