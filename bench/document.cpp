// Saving and opening a full-length four-channel recording (6,912,000 samples per channel),
// against copying a file of the same size. Goal: each within 3x of the copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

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

void BM_SaveFullRecording(benchmark::State& state) {
    auto& w = workspace();
    platform::LogCapture quiet;
    Xelo4DrawDocument document;
    for (auto _ : state) {
        ploop = MAXbuffer;
        if (!document.saveToFile(w.document, Xelo4DrawDocumentType, nullptr))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.document));
}

void BM_OpenFullRecording(benchmark::State& state) {
    auto& w = workspace();
    platform::LogCapture quiet;
    if (!std::filesystem::exists(w.document)) {
        Xelo4DrawDocument writer;
        writer.saveToFile(w.document, Xelo4DrawDocumentType, nullptr);
    }
    for (auto _ : state) {
        Xelo4DrawDocument document;
        if (!document.openFile(w.document, Xelo4DrawDocumentType, nullptr))
            state.SkipWithError("open failed");
        ploopStart = 0;
    }
    w.fill();
}

// The yardstick: reading a file of the document's size and writing it elsewhere the same
// way documents are written (temporary file, flushed, renamed).
void BM_CopyFileOfTheSameSize(benchmark::State& state) {
    auto& w = workspace();
    if (!std::filesystem::exists(w.document)) {
        Xelo4DrawDocument writer;
        platform::LogCapture quiet;
        writer.saveToFile(w.document, Xelo4DrawDocumentType, nullptr);
    }
    std::string copy = (w.folder / "copy.xelo").string();
    for (auto _ : state) {
        auto bytes = platform::readWholeFile(w.document);
        if (!bytes || !platform::writeFileAtomically(copy, *bytes).empty()) state.SkipWithError("copy failed");
    }
}

}  // namespace

BENCHMARK(BM_CopyFileOfTheSameSize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveFullRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenFullRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
