// [devices] The four-port device (one byte per sample on each of up to four ports) and
// the nibble device (two channels as 4-bit halves in 0x20-started frames).
#include <algorithm>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/devices.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/acquisition/position.h"
#include "platform/foundation/log.h"

namespace {
// Nibble assembler: position in the frame (-1 = not synchronised), pending low half,
// and the last values of channels 1 and 2. Reader thread only.
// A frame holds four value pairs (channels 1 and 2, then two the decoder skips); past them
// only a new frame start means anything, so the position never runs beyond the frame.
constexpr int16_t kFrameHalves = 8;
int16_t gAsmPhase = -1;
uint8_t gAsmData = 0;
int CH1 = 0;
int CH2 = 0;
// Where the frame walk stands between bytes (and batches).
enum class NibbleStage { Channel1First, Channel1Second, Channel2First, Channel2Second, Skip };
NibbleStage gStage = NibbleStage::Channel1First;
int gSkip = 0;
}  // namespace

int AssembleData(uint8_t b, int* value, int* channel) {
    if (b & 0x20) {
        gAsmPhase = 0;
    } else if (gAsmPhase == -1) {
        return 0;
    }
    const uint8_t h = b & 0x0F;
    if ((gAsmPhase & 1) == 0) {
        gAsmData = h;
        gAsmPhase += 1;
        return 0;
    }
    *value = h * 16 + gAsmData;
    *channel = gAsmPhase >> 1;
    gAsmPhase += 1;
    if (gAsmPhase >= kFrameHalves) gAsmPhase = -1;  // the frame is over: wait for the next start
    return 1;
}

void resetNibbleAssembler() {
    gAsmPhase = -1;
    gAsmData = 0;
    CH1 = 0;
    CH2 = 0;
    gStage = NibbleStage::Channel1First;
    gSkip = 0;
}

bool AMSerialPort::advanceDeviceSample(bool saveLoops) {
    position::applyWaiting();
    const int m = maxploop;
    bool passEnded = false;
    if (position::looping()) {
        if (ploop >= m && saveLoops && setRecModeX == 1 && AutoSaveX != 0 &&
            acquisitionHooks().nextLoopRecording) {
            // Each pass is a note of its own: the position stays at the end until the shell
            // has saved it, counted it and moved to the start.
            passEnded = true;
            fourPortLoopEnd_ = true;
        } else if (ploop >= m) {
            ploop = ploopStart.load();
            const int passes = ++loopCount;
            platform::logf("loopCount=%08d\n", passes);
            if (auto& hook = acquisitionHooks().gotoStartWhenLoopmodeAndEnd) hook();
        }
    } else if (ploop >= m) {
        ploop = m;
        position::pauseHere();
        position::hold(m);
        if (AutoSaveX != 0 && setRecModeX == 1) AutoSaveWhenRecEnd();
    }
    // A pause holds the position where it landed (the step's start, the buffer end, or
    // where a jump put it).
    if (position::paused()) ploop = position::held();
    return passEnded;
}

void AMSerialPort::printXNumberSTR(const uint8_t* d, int n, int portN) {
    if (setNoPortAccess != 0 || !d || n <= 0) return;
    position::Step step;  // the converted values live in the owner's work buffer
    n = std::min(n, kReadSize);
    int* values = sampleWork_.data();
    const double gain = GainOr;
    const auto& table = bitrev;
    for (int i = 0; i < n; ++i)
        values[i] = saturatingInt(gain * (table[d[i]].load(std::memory_order_relaxed) - 128));
    printHXNumber(values, n, portN);
}

void AMSerialPort::printHXNumber(const int* v, int n, int portN) {
    if (portN < 1 || portN > 4) return;
    position::Step step;
    std::lock_guard lock(decodeMutex_);
    BufferHold hold;
    // What came after the end of a saved pass comes first.
    std::vector<int>& waiting = fourPortWaiting_[portN - 1];
    std::vector<int> joined;
    if (!waiting.empty()) {
        joined.swap(waiting);
        joined.insert(joined.end(), v, v + n);
        v = joined.data();
        n = static_cast<int>(joined.size());
    }
    if (portN == 1) {
        if (fourPortLoopEnd_) {
            // A finished pass whose step was not closed: nothing is stored before its save.
            fourPortCut_ = 0;
            waiting.assign(v, v + n);
            handOverFourPortLoopLocked();
            return;
        }
        ploopRock = ploop.load();
        fourPortCut_ = -1;
    }
    const int rock = ploopRock;
    const int config = DeviceConfig;
    const int cut = portN == 1 ? -1 : fourPortCut_;
    for (int i = 0; i < n; ++i) {
        if (cut >= 0 && i >= cut) {
            waiting.assign(v + i, v + n);  // the next pass's share of this port
            break;
        }
        const int sample = static_cast<int>(static_cast<unsigned>(v[i]) * 4u);
        switch (portN) {
            case 1:
                putIntToBuffer(1, ploop, sample);
                ploop += 1;
                position::recorded(ploop);
                if (advanceDeviceSample(true)) {
                    fourPortCut_ = i + 1;
                    waiting.assign(v + i + 1, v + n);
                    i = n;  // the rest waits for the next pass
                }
                break;
            case 2: putIntToBuffer(2, rock + i, sample); break;
            case 3:
                if (config == 2 || config == 3) putIntToBuffer(3, rock + i, sample);
                break;
            case 4:
                if (config == 3) putIntToBuffer(4, rock + i, sample);
                break;
        }
    }
    if (UploadStartZ != 0 && ploopRockNet > 0 && ploopRockNet + n < maxploop) uploadCopyWindow();
}

void AMSerialPort::printXWiredNumberSTR(const uint8_t* d, int n, int /*portN*/) {
    if (setNoPortAccess != 0 || !d || n <= 0) return;
    getDtoBuffer(d, std::min(n, kCollectSize));
}

int AMSerialPort::getDtoBuffer(const uint8_t* d, int n) {
    n = std::min(n, 40000);
    position::Step step;
    std::lock_guard lock(decodeMutex_);
    BufferHold hold;
    int value = 0;
    int channel = 0;
    // The frame walk as a state machine over single bytes, so a batch that ends inside a
    // frame is continued by the next one instead of reading past its end.
    for (int i = 0; i < n; ++i) {
        const uint8_t b = d[i];
        switch (gStage) {
            case NibbleStage::Channel1First:
                if (AssembleData(b, &value, &channel) == 0) gStage = NibbleStage::Channel1Second;
                continue;
            case NibbleStage::Channel1Second:
                if (AssembleData(b, &value, &channel) == 1 && channel == 0) {
                    CH1 = value;
                    gStage = NibbleStage::Channel2First;
                } else {
                    gStage = NibbleStage::Channel1First;
                }
                continue;
            case NibbleStage::Channel2First:
                if (AssembleData(b, &value, &channel) == 0) {
                    gStage = NibbleStage::Channel2Second;
                    continue;
                }
                break;  // no second half to take: the sample is complete
            case NibbleStage::Channel2Second:
                if (AssembleData(b, &value, &channel) == 1 && channel == 1) CH2 = value;
                break;
            case NibbleStage::Skip:
                if (--gSkip == 0) gStage = NibbleStage::Channel1First;
                continue;
        }
        putIntToBuffer(2, ploop, static_cast<int>(bitRevRev8MK(static_cast<unsigned>(CH2))) * 4 - 512);
        putIntToBuffer(1, ploop, static_cast<int>(bitRevRev8MK(static_cast<unsigned>(CH1))) * 4 - 512);
        ploop += 1;
        position::recorded(ploop);
        advanceDeviceSample();
        gStage = NibbleStage::Skip;
        gSkip = 5;  // the frame's other channels (four bytes) and one more
    }
    return 0;
}
