// The general record: one table of its 107 entries. Each row says how the entry is
// written from the program and how it is applied when read, so the writer and the reader
// walk the same rows and cannot drift apart.
#include "desktop/document/general_record.h"

#include <algorithm>
#include <iterator>

#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/document_edition.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/numbers.h"
#include "desktop/document/window_state.h"

namespace {

using namespace version;

constexpr WindowFrame kDefaultFrame{400, 400, 655, 552};
constexpr WindowFrame kDefaultSoundMonitorFrame{400, 400, 636, 90};
constexpr const char* kDefaultMoviePath = "/Users/Shared/Xelo.mov";
constexpr int kMaxTimeChoices = 10;
constexpr int kLast2DSource = 11;   // the 2D window's source popup
constexpr int kLast3DDisplay = 13;  // the 3D window's display popup

int clampCount(int n) { return std::clamp(n, 0, kMaxNumberedWindows); }
int clampSamples(int n) { return std::clamp(n, 0, MAXbuffer); }
std::string d(int v) { return decimalText(v); }
std::string f(double v) { return realText(v); }

// The writer's and the reader's switches.
bool recSaved() { return setRecordingmodeSaveX != 0; }
bool movieOpen() { return OpenQT != 0; }
bool graphOpen() { return QCGraphWindow != 0; }

// One entry as it is read: its text, the text as a number, and what the walk knows.
struct Walk {
    const std::string& text;
    int v;
    float r;
    int ver;   // the record's folded version
    bool rec;  // the transport state is applied
    bool max;  // the buffer length is applied
    RecordWalkResult& result;
    DocumentHooks& hooks;
};

// A window frame is stored in four entries: width, height, x, y, each truncated toward
// zero. Written from the window while it is open, else the default frame; read from files
// at least as new as the gate, else the default frame.
struct FrameSlot {
    WindowFrame* frame;
    bool (*open)();
    WindowFrame fallback;
    int gate;
};
float& frameField(WindowFrame& fr, int component) {
    switch (component) {
        case 0: return fr.width;
        case 1: return fr.height;
        case 2: return fr.x;
        default: return fr.y;
    }
}
const FrameSlot kFrames[] = {
    {&NomalQTSizeR, movieOpen, kDefaultFrame, kWindowFrames},                                   // 48
    {&boundsRawwave, [] { return OpenRawwave != 0; }, kDefaultFrame, kWindowFrames},            // 52
    {&boundsBargraph, [] { return Open2DBarGraph != 0; }, kDefaultFrame, kWindowFrames},        // 56
    {&boundsWaterFall, [] { return Open3DWaterFall != 0; }, kDefaultFrame, kWindowFrames},      // 60
    {&boundsWaterFallBS, [] { return Open3DWaterFallBS != 0; }, kDefaultFrame, kWindowFrames},  // 64
    {&boundsPreference, [] { return OpenPreference != 0; }, kDefaultFrame, kWindowFrames},      // 68
    {&boundsQCGraphWindow, graphOpen, kDefaultFrame, kCompositionGraph},                        // 77
    {&boundsSoundMonitorControlWindow, [] { return SoundMonitorControllerX != 0; }, kDefaultSoundMonitorFrame,
     kSoundMonitorFrame},  // 89
};

// Which walks apply a row.
enum Flags : unsigned {
    kWindow = 1,  // window choices and frames: left alone when only the brain data is opened
    kPort = 2,    // read by the port-preference walk
};

struct Entry {
    std::string (*write)();
    void (*read)(Walk&);  // null: the entry is only written
    unsigned flags = 0;
    int frameSlot = -1;  // a frame row: kFrames[frameSlot], component `component`
    int component = 0;
};

constexpr Entry frameRow(int slot, int component) {
    return Entry{nullptr, nullptr, kWindow, slot, component};
}
#define XELO_FRAME(slot) frameRow(slot, 0), frameRow(slot, 1), frameRow(slot, 2), frameRow(slot, 3)

// Version-gated reads: the value from files at least as new as the gate, else `old`.
#define XELO_GATED(gate, target, old) [](Walk& w) { target = w.ver >= (gate) ? w.v : (old); }
#define XELO_GATED_REAL(gate, target, old) [](Walk& w) { target = w.ver >= (gate) ? w.r : (old); }
#define XELO_IF_NEWER(gate, statement)  \
    [](Walk& w) {                       \
        if (w.ver >= (gate)) statement; \
    }

const Entry kEntries[] = {
    // 0: the count
    {[] { return d(kGeneralRecordEntries); }, nullptr},
    // 1..8: texts of the recording
    {[] { return documentHooks().getdataTimeTextStr(); }, [](Walk& w) { dataTimeOpenTextStr = w.text; },
     kPort},
    {[] { return documentHooks().getcurrentTimePointTextStrX(); },
     [](Walk& w) { RecordingFiledataTimelengthOpenTextStr = w.text; }, kPort},
    {[] { return MaxTimeTextStr; }, nullptr},
    {[] { return nameTextStr; }, [](Walk& w) { nameOpenTextStr = w.text; }, kPort},
    {[] { return XeloversionTextStr; },
     [](Walk& w) {
         XeloversionOpenTextStr = w.text;
         XeloversionNumber = foldVersion(w.text).number;
     },
     kPort},
    {[] { return infoTextStr; }, [](Walk& w) { infoOpenTextStr = w.text; }, kPort},
    {[] { return comment1TextStr; }, [](Walk& w) { comment1OpenTextStr = w.text; }, kPort},
    {[] { return comment2TextStr; }, [](Walk& w) { comment2OpenTextStr = w.text; }, kPort},
    // 9..14: transport state
    {[] { return d(recSaved() ? ploop - ploopStart : 0); },
     [](Walk& w) {
         ploopMaxRec = clampSamples(w.v);
         ploopMaxRecX = ploopMaxRec.load();
         if (w.rec) position::moveTo(clampSamples(w.v));
     },
     kPort},
    {[] { return d(setMaxrecordingtimeSaveX ? maxploop.load() : 432000); },
     [](Walk& w) {
         w.result.entry10 = w.v;
         w.result.bufferLength = w.max ? clampSamples(w.v) : ploopMaxRec.load();
     },
     kPort},
    {[] { return d(recSaved() ? setPauseX.load() : 0); },
     [](Walk& w) {
         if (w.rec) position::setPause(w.v != 0);
     },
     kPort},
    {[] { return d(recSaved() ? setRecModeX.load() : 1); },
     [](Walk& w) {
         if (w.rec) setRecModeX = w.v != 0;
     },
     kPort},
    {[] { return d(recSaved() ? setLoopModeX.load() : 0); },
     [](Walk& w) {
         w.result.entry13 = w.v;
         if (w.rec) position::setLoopMode(w.v);
     },
     kPort},
    {[] { return d(recSaved() ? tploop.load() : 0); },
     [](Walk& w) {
         if (w.rec) tploop = std::max(w.v, 1);
     },
     kPort},
    // 15..18: device link, MIDI generators, maximum time
    {[] { return d(documentEdition().deviceLink(SelectDevice) == DeviceLink::Bluetooth ? 1 : 0); },
     [](Walk& w) { BlueToothIOX = w.v; }, kPort},
    {[] { return d(documentHooks().peakMIDIOpened() ? 1 : 0); }, [](Walk& w) { w.result.entry16 = w.v; }},
    {[] { return d(documentHooks().bandMIDIOpened() ? 1 : 0); }, [](Walk& w) { w.result.entry17 = w.v; }},
    {[] { return d(MaxTimeActionX); },
     [](Walk& w) {
         if (w.max) MaxTimeActionX = std::clamp(w.v, 0, kMaxTimeChoices - 1);
     },
     kPort},
    // 19..23: windows open
    {[] { return d(OpenPreference); }, [](Walk& w) { OpenPreferenceX = w.v; }},
    {[] { return d(OpenRawwave); }, [](Walk& w) { OpenRawwaveX = w.v; }},
    {[] { return d(Open2DBarGraph); }, [](Walk& w) { Open2DBarGraphX = w.v; }},
    {[] { return d(Open3DWaterFall); }, [](Walk& w) { Open3DWaterFallX = w.v; }},
    {[] { return d(Open3DWaterFallBS); }, [](Walk& w) { Open3DWaterFallBSX = w.v; }},
    // 24..35: window choices and view modes
    {[] { return d(selectCHXX); }, [](Walk& w) { selectCHXX = w.v; }, kWindow},
    {[] { return d(selectCHX); }, [](Walk& w) { selectCHX = w.v; }, kWindow},
    {[] { return d(selectXCHNXY); }, [](Walk& w) { selectXCHNXY = std::clamp(w.v, 0, kLast2DSource); },
     kWindow},
    {[] { return d(selectXCHNX); }, [](Walk& w) { selectXCHNX = std::clamp(w.v, 0, kLast3DDisplay); },
     kWindow},
    {[] { return d(selectBCHXX); }, [](Walk& w) { selectBCHXX = w.v; }, kWindow},
    {[] { return d(selectBCHX); }, [](Walk& w) { selectBCHX = w.v; }, kWindow},
    {[] { return d(selectBXCHNXY); }, [](Walk& w) { selectBXCHNXY = w.v; }, kWindow},
    {[] { return d(selectBXCHNX); }, [](Walk& w) { selectBXCHNX = w.v; }, kWindow},
    {[] { return d(documentHooks().getViewMode(WindowKind::Rawwave)); },
     [](Walk& w) { w.hooks.setViewMode(WindowKind::Rawwave, w.v); }, kWindow},
    {[] { return d(documentHooks().getViewMode(WindowKind::Bargraph)); },
     [](Walk& w) { w.hooks.setViewMode(WindowKind::Bargraph, w.v); }, kWindow},
    {[] { return d(documentHooks().getViewMode(WindowKind::Spectrum2D)); },
     [](Walk& w) { w.hooks.setViewMode(WindowKind::Spectrum2D, w.v); }, kWindow},
    {[] { return d(documentHooks().getViewMode(WindowKind::Spectrum3D)); },
     [](Walk& w) { w.hooks.setViewMode(WindowKind::Spectrum3D, w.v); }, kWindow},
    // 36..47: fronts, gains, alpha values, the movie
    {[] { return d(showAMRawwaveGraphFront); }, [](Walk& w) { showAMRawwaveGraphFront = w.v; }},
    {[] { return d(showAM2DBarGarphFront); }, [](Walk& w) { showAM2DBarGarphFront = w.v; }},
    {[] { return d(showAM2DSpectrumFront); }, [](Walk& w) { showAM2DSpectrumFront = w.v; }},
    {[] { return d(showFFTPanelFront); }, [](Walk& w) { showFFTPanelFront = w.v; }},
    {[] { return f(setWRawGain); }, [](Walk& w) { setWRawGain = w.r; }},
    {[] { return f(setWBarGain); }, [](Walk& w) { setWBarGain = w.r; }},
    {[] { return f(W2DAlphaValue); }, [](Walk& w) { W2DAlphaValue = w.r; }},
    {[] { return f(W3DAlphaValue); }, [](Walk& w) { W3DAlphaValue = w.r; }},
    {[] { return d(OpenQT.load()); }, [](Walk& w) { OpenQTX = w.v; }},
    {[] { return f(WQTAlphaValue); },
     [](Walk& w) {
         WQTAlphaValue = w.r;
         w.hooks.setWindowAlphaValue(w.r);
     }},
    {[] { return d(showQTFront); }, [](Walk& w) { showQTFront = w.v; }},
    {[] { return d(movieOpen() ? ploopSyncX.load() : 0); }, [](Walk& w) { ploopSyncX = w.v; }},
    // 48..71: frames of the movie, raw-wave, bar-graph, both waterfalls and Preferences windows
    XELO_FRAME(0),
    XELO_FRAME(1),
    XELO_FRAME(2),
    XELO_FRAME(3),
    XELO_FRAME(4),
    XELO_FRAME(5),
    // 72..76: movie path, the writer's byte order and machine, open-file modes
    {[] { return movieOpen() ? outCHAR.get() : kDefaultMoviePath; },
     [](Walk& w) { putoutCHAR(w.ver >= kWindowFrames ? w.text : std::string(kDefaultMoviePath)); }},
    {[] { return d(hostByteOrder()); }, XELO_IF_NEWER(kByteOrderRecorded, HW_BYTEORDERX = w.v), kPort},
    {[] { return hostMachineType(); }, XELO_IF_NEWER(kByteOrderRecorded, HW_MACHINEStr = w.text), kPort},
    {[] { return d(setAutoPortSetupWhenOpenFileSaveX); },
     XELO_IF_NEWER(kByteOrderRecorded, setAutoPortSetupWhenOpenFileSaveX = w.v)},
    {[] { return d(setMultiApModeWhenOpenFileSaveX); },
     XELO_IF_NEWER(kMultiApMode, setMultiApModeWhenOpenFileSaveX = w.v)},
    // 77..80: the composition graph's frame
    XELO_FRAME(6),
    // 81..88: the composition graph's options (88 repeats 86)
    {[] { return d(graphOpen() ? LineModeX : 5); }, XELO_GATED(kCompositionGraph, LineModeX, 5), kWindow},
    {[] { return d(graphOpen() ? BrainChannelX : 3); }, XELO_GATED(kCompositionGraph, BrainChannelX, 3),
     kWindow},
    {[] { return d(graphOpen() ? FontSizeX : 3); }, XELO_GATED(kCompositionGraph, FontSizeX, 3), kWindow},
    {[] { return d(graphOpen() ? TopSideImageONXX : 1); }, XELO_GATED(kCompositionGraph, TopSideImageONXX, 0),
     kWindow},
    {[] { return d(graphOpen() ? ColorImageX : 0); }, XELO_GATED(kCompositionGraph, ColorImageX, 1), kWindow},
    {[] { return d(graphOpen() ? QCGraphWindow : 0); }, XELO_GATED(kCompositionGraph, QCGraphWindow, 0),
     kWindow},
    {[] { return d(graphOpen() ? QCgraphWithText : 3); }, XELO_GATED(kCompositionGraph, QCgraphWithText, 3),
     kWindow},
    {[] { return d(graphOpen() ? QCGraphWindow : 0); }, XELO_GATED(kCompositionGraph, QCGraphWindow, 0),
     kWindow},
    // 89..92: the sound monitor control window's frame
    XELO_FRAME(7),
    // 93..97: sound windows
    {[] { return d(OpenRawwaveSound); }, XELO_IF_NEWER(kSoundWindows, OpenRawwaveSound = clampCount(w.v))},
    {[] { return d(Open2DBarGraphSound); },
     XELO_IF_NEWER(kSoundWindows, Open2DBarGraphSound = clampCount(w.v))},
    {[] { return d(Open3DWaterFallSound); },
     XELO_IF_NEWER(kSoundWindows, Open3DWaterFallSound = clampCount(w.v))},
    {[] { return d(Open3DWaterFallBSSound); },
     XELO_IF_NEWER(kSoundCompositionGraph, Open3DWaterFallBSSound = clampCount(w.v))},
    {[] { return d(selectXCHNXYSound[0]); }, XELO_IF_NEWER(kSoundDisplays, selectXCHNXYSound[0] = w.v)},
    // 98: saved as a preference file
    {[] { return d(SaveAsPreferenceX); },
     [](Walk& w) { SaveAsPreferenceX = w.ver >= kDeviceGroups ? (w.v == 1 ? 1 : 0) : 0; }, kPort},
    // 99..106: window scales and the round-brain windows
    {[] { return f(setWRawTime); }, XELO_GATED_REAL(kWindowScales, setWRawTime, 0)},
    {[] { return f(setWBarFrequency); }, XELO_GATED_REAL(kWindowScales, setWBarFrequency, 0)},
    {[] { return f(setWRawSoundGain); }, XELO_GATED_REAL(kWindowScales, setWRawSoundGain, 10)},
    {[] { return f(setWBarSoundGain); }, XELO_GATED_REAL(kWindowScales, setWBarSoundGain, 10)},
    {[] { return f(setWRawSoundTime); }, XELO_GATED_REAL(kWindowScales, setWRawSoundTime, 0)},
    {[] { return f(setWBarSoundFrequency); }, XELO_GATED_REAL(kWindowScales, setWBarSoundFrequency, 0)},
    {[] { return d(OpenRoundBrain); }, XELO_IF_NEWER(kWindowScales, OpenRoundBrain = clampCount(w.v))},
    {[] { return d(OpenRoundRerizEreri); },
     XELO_IF_NEWER(kWindowScales, OpenRoundRerizEreri = clampCount(w.v))},
};
static_assert(std::size(kEntries) == kGeneralRecordEntries, "one row per entry");

#undef XELO_FRAME
#undef XELO_GATED
#undef XELO_GATED_REAL
#undef XELO_IF_NEWER

std::string writeFrame(const Entry& e) {
    const FrameSlot& slot = kFrames[e.frameSlot];
    WindowFrame shown = slot.open() ? *slot.frame : slot.fallback;
    return d(saturatingInt(frameField(shown, e.component)));
}

void readFrame(const Entry& e, const Walk& w) {
    const FrameSlot& slot = kFrames[e.frameSlot];
    WindowFrame fallback = slot.fallback;
    frameField(*slot.frame, e.component) =
        w.ver >= slot.gate ? static_cast<float>(w.v) : frameField(fallback, e.component);
}

}  // namespace

// [SECTION] writing ------------------------------------------------------------------------

std::optional<std::string> getXelo4Data(int i) {
    if (i < 0 || i >= kGeneralRecordEntries) return std::nullopt;
    const Entry& e = kEntries[i];
    return e.frameSlot >= 0 ? writeFrame(e) : e.write();
}

platform::PlistValue::Array generalRecord() {
    int count = srtToLong(getXelo4Data(0)->c_str());
    platform::PlistValue::Array record;
    record.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) record.emplace_back(getXelo4Data(i).value_or(std::string()));
    return record;
}

void putoutCHAR(const std::string& path) { outCHAR.store(path); }

// [SECTION] reading ------------------------------------------------------------------------

int takeRecordVersion(const platform::PlistValue::Array& record) {
    const std::string* count = record.size() > 0 ? record[0].string() : nullptr;
    const std::string* text = record.size() > 5 ? record[5].string() : nullptr;
    XeloversionNumber = foldVersion(text ? *text : std::string()).number;
    return readInt(count);
}

RecordWalkResult applyGeneralRecord(const platform::PlistValue::Array& record, RecordWalk walk,
                                    bool brainDataOnly) {
    auto& hooks = documentHooks();
    RecordWalkResult result;
    result.count = readInt(record.empty() ? nullptr : record[0].string());
    const int last = std::min({result.count, static_cast<int>(record.size()), kGeneralRecordEntries});
    const bool rec = setRecordingmodeX != 0;
    const bool max = setMaxrecordingtimeX != 0;
    for (int i = 0; i < last; ++i) {
        const Entry& e = kEntries[i];
        if (walk == RecordWalk::PortPreference && !(e.flags & kPort)) continue;
        // The brain-data-only mode leaves the windows alone, but the all-preferences walk
        // applies the window choices and the frames up to entry 71 anyway.
        if (brainDataOnly && (e.flags & kWindow) && !(walk == RecordWalk::AllPreferences && i <= 71))
            continue;
        const std::string* t = record[static_cast<size_t>(i)].string();
        const std::string text = t ? *t : std::string();
        Walk w{text, readInt(t), readFloat(t), XeloversionNumber, rec, max, result, hooks};
        if (e.frameSlot >= 0)
            readFrame(e, w);
        else if (e.read)
            e.read(w);
    }
    return result;
}
