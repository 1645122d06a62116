// The general record.
// [SECTION] writing: getXelo4Data
// [SECTION] reading: the walk
#include "desktop/document/general_record.h"

#include <algorithm>
#include <cstring>

#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/numbers.h"
#include "desktop/document/window_state.h"

namespace {

constexpr WindowFrame kDefaultFrame{400, 400, 655, 552};
constexpr WindowFrame kDefaultSoundMonitorFrame{400, 400, 636, 90};
constexpr const char* kDefaultMoviePath = "/Users/Shared/Xelo.mov";
constexpr int kMaxTimeChoices = 10;
constexpr int kLast2DSource = 11;   // the 2D window's source popup
constexpr int kLast3DDisplay = 13;  // the 3D window's display popup

// A frame is stored width, height, x, y, each truncated toward zero.
std::string frameComponent(const WindowFrame& f, int component) {
    const float values[4] = {f.width, f.height, f.x, f.y};
    return decimalText(saturatingInt(values[component]));
}

float& frameField(WindowFrame& f, int component) {
    switch (component) {
        case 0: return f.width;
        case 1: return f.height;
        case 2: return f.x;
        default: return f.y;
    }
}

struct FrameEntry {
    int first;
    WindowFrame* frame;
};

}  // namespace

// [SECTION] writing: getXelo4Data --------------------------------------------------------

std::optional<std::string> getXelo4Data(int i) {
    if (i < 0 || i >= kGeneralRecordEntries) return std::nullopt;
    auto& hooks = documentHooks();
    auto d = [](int v) { return decimalText(v); };
    auto f = [](double v) { return realText(v); };
    const bool rec = setRecordingmodeSaveX != 0;
    const bool movie = OpenQT != 0;
    const bool graph = QCGraphWindow != 0;
    if (i >= 48 && i <= 51) return frameComponent(movie ? NomalQTSizeR : kDefaultFrame, i - 48);
    if (i >= 52 && i <= 55) return frameComponent(OpenRawwave ? boundsRawwave : kDefaultFrame, i - 52);
    if (i >= 56 && i <= 59) return frameComponent(Open2DBarGraph ? boundsBargraph : kDefaultFrame, i - 56);
    if (i >= 60 && i <= 63) return frameComponent(Open3DWaterFall ? boundsWaterFall : kDefaultFrame, i - 60);
    if (i >= 64 && i <= 67)
        return frameComponent(Open3DWaterFallBS ? boundsWaterFallBS : kDefaultFrame, i - 64);
    if (i >= 68 && i <= 71) return frameComponent(OpenPreference ? boundsPreference : kDefaultFrame, i - 68);
    if (i >= 77 && i <= 80) return frameComponent(graph ? boundsQCGraphWindow : kDefaultFrame, i - 77);
    if (i >= 89 && i <= 92)
        return frameComponent(
            SoundMonitorControllerX ? boundsSoundMonitorControlWindow : kDefaultSoundMonitorFrame, i - 89);
    switch (i) {
        case 0: return d(kGeneralRecordEntries);
        case 1: return hooks.getdataTimeTextStr();
        case 2: return hooks.getcurrentTimePointTextStrX();
        case 3: return MaxTimeTextStr;
        case 4: return nameTextStr;
        case 5: return XeloversionTextStr;
        case 6: return infoTextStr;
        case 7: return comment1TextStr;
        case 8: return comment2TextStr;
        case 9: return d(rec ? ploop - ploopStart : 0);
        case 10: return d(setMaxrecordingtimeSaveX ? maxploop.load() : 432000);
        case 11: return d(rec ? setPauseX.load() : 0);
        case 12: return d(rec ? setRecModeX.load() : 1);
        case 13: return d(rec ? setLoopModeX.load() : 0);
        case 14: return d(rec ? tploop.load() : 0);
        case 15: return d(SelectDevice == 0 || SelectDevice == 2 || SelectDevice == 3 ? 1 : 0);
        case 16: return d(hooks.peakMIDIOpened() ? 1 : 0);
        case 17: return d(hooks.bandMIDIOpened() ? 1 : 0);
        case 18: return d(MaxTimeActionX);
        case 19: return d(OpenPreference);
        case 20: return d(OpenRawwave);
        case 21: return d(Open2DBarGraph);
        case 22: return d(Open3DWaterFall);
        case 23: return d(Open3DWaterFallBS);
        case 24: return d(selectCHXX);
        case 25: return d(selectCHX);
        case 26: return d(selectXCHNXY);
        case 27: return d(selectXCHNX);
        case 28: return d(selectBCHXX);
        case 29: return d(selectBCHX);
        case 30: return d(selectBXCHNXY);
        case 31: return d(selectBXCHNX);
        case 32: return d(hooks.getViewMode(WindowKind::Rawwave));
        case 33: return d(hooks.getViewMode(WindowKind::Bargraph));
        case 34: return d(hooks.getViewMode(WindowKind::Spectrum2D));
        case 35: return d(hooks.getViewMode(WindowKind::Spectrum3D));
        case 36: return d(showAMRawwaveGraphFront);
        case 37: return d(showAM2DBarGarphFront);
        case 38: return d(showAM2DSpectrumFront);
        case 39: return d(showFFTPanelFront);
        case 40: return f(setWRawGain);
        case 41: return f(setWBarGain);
        case 42: return f(W2DAlphaValue);
        case 43: return f(W3DAlphaValue);
        case 44: return d(OpenQT.load());
        case 45: return f(WQTAlphaValue);
        case 46: return d(showQTFront);
        case 47: return d(movie ? ploopSyncX.load() : 0);
        case 72: return movie ? std::string(outCHAR, strnlen(outCHAR, kPathBufferSize)) : kDefaultMoviePath;
        case 73: return d(hostByteOrder());
        case 74: return hostMachineType();
        case 75: return d(setAutoPortSetupWhenOpenFileSaveX);
        case 76: return d(setMultiApModeWhenOpenFileSaveX);
        case 81: return d(graph ? LineModeX : 5);
        case 82: return d(graph ? BrainChannelX : 3);
        case 83: return d(graph ? FontSizeX : 3);
        case 84: return d(graph ? TopSideImageONXX : 1);
        case 85: return d(graph ? ColorImageX : 0);
        case 86: return d(graph ? QCGraphWindow : 0);
        case 87: return d(graph ? QCgraphWithText : 3);
        case 88: return d(graph ? QCGraphWindow : 0);
        case 93: return d(OpenRawwaveSound);
        case 94: return d(Open2DBarGraphSound);
        case 95: return d(Open3DWaterFallSound);
        case 96: return d(Open3DWaterFallBSSound);
        case 97: return d(selectXCHNXYSound[0]);
        case 98: return d(SaveAsPreferenceX);
        case 99: return f(setWRawTime);
        case 100: return f(setWBarFrequency);
        case 101: return f(setWRawSoundGain);
        case 102: return f(setWBarSoundGain);
        case 103: return f(setWRawSoundTime);
        case 104: return f(setWBarSoundFrequency);
        case 105: return d(OpenRoundBrain);
        case 106: return d(OpenRoundRerizEreri);
    }
    return std::nullopt;
}

platform::PlistValue::Array generalRecord() {
    int count = srtToLong(getXelo4Data(0)->c_str());
    platform::PlistValue::Array record;
    record.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) record.emplace_back(getXelo4Data(i).value_or(std::string()));
    return record;
}

void putoutCHAR(const std::string& path) {
    size_t n = std::min(path.size(), static_cast<size_t>(kPathBufferSize - 1));
    std::memcpy(outCHAR, path.data(), n);
    outCHAR[n] = '\0';
}

// [SECTION] reading: the walk ------------------------------------------------------------

int takeRecordVersion(const platform::PlistValue::Array& record) {
    const std::string* count = record.size() > 0 ? record[0].string() : nullptr;
    const std::string* text = record.size() > 5 ? record[5].string() : nullptr;
    XeloversionNumber = foldVersion(text ? *text : std::string()).number;
    return readInt(count);
}

namespace {

bool isWindowEntry(int i) { return (i >= 24 && i <= 35) || (i >= 48 && i <= 71) || (i >= 77 && i <= 92); }

bool portPreferenceEntry(int i) {
    return i == 1 || i == 2 || (i >= 4 && i <= 15) || i == 18 || i == 73 || i == 74 || i == 98;
}

int clampCount(int n) { return std::clamp(n, 0, kMaxNumberedWindows); }
int clampSamples(int n) { return std::clamp(n, 0, MAXbuffer); }

}  // namespace

RecordWalkResult applyGeneralRecord(const platform::PlistValue::Array& record, RecordWalk walk,
                                    bool brainDataOnly) {
    using namespace version;
    auto& hooks = documentHooks();
    RecordWalkResult result;
    result.count = readInt(record.empty() ? nullptr : record[0].string());
    const int last = std::min({result.count, static_cast<int>(record.size()), kGeneralRecordEntries});
    const bool rec = setRecordingmodeX != 0;
    const bool max = setMaxrecordingtimeX != 0;

    const FrameEntry frames[] = {{48, &NomalQTSizeR},        {52, &boundsRawwave},
                                 {56, &boundsBargraph},      {60, &boundsWaterFall},
                                 {64, &boundsWaterFallBS},   {68, &boundsPreference},
                                 {77, &boundsQCGraphWindow}, {89, &boundsSoundMonitorControlWindow}};

    for (int i = 0; i < last; ++i) {
        if (walk == RecordWalk::PortPreference && !portPreferenceEntry(i)) continue;
        if (brainDataOnly && isWindowEntry(i)) {
            bool appliedAnyway = walk == RecordWalk::AllPreferences && i <= 71;
            if (!appliedAnyway) continue;
        }
        const std::string* t = record[static_cast<size_t>(i)].string();
        const std::string text = t ? *t : std::string();
        const int v = readInt(t);
        const float r = readFloat(t);
        const int ver = XeloversionNumber;

        bool isFrame = false;
        for (const auto& fe : frames) {
            if (i < fe.first || i > fe.first + 3) continue;
            isFrame = true;
            int gate = fe.first == 77   ? kCompositionGraph
                       : fe.first == 89 ? kSoundMonitorFrame
                                        : kWindowFrames;
            bool current = ver >= gate;
            const WindowFrame& fallback = fe.first == 89 ? kDefaultSoundMonitorFrame : kDefaultFrame;
            WindowFrame defaults = fallback;
            frameField(*fe.frame, i - fe.first) =
                current ? static_cast<float>(v) : frameField(defaults, i - fe.first);
        }
        if (isFrame) continue;

        switch (i) {
            case 1: dataTimeOpenTextStr = text; break;
            case 2: RecordingFiledataTimelengthOpenTextStr = text; break;
            case 4: nameOpenTextStr = text; break;
            case 5:
                XeloversionOpenTextStr = text;
                XeloversionNumber = foldVersion(text).number;
                break;
            case 6: infoOpenTextStr = text; break;
            case 7: comment1OpenTextStr = text; break;
            case 8: comment2OpenTextStr = text; break;
            case 9:
                ploopMaxRec = clampSamples(v);
                ploopMaxRecX = ploopMaxRec.load();
                if (rec) position::moveTo(clampSamples(v));
                break;
            case 10:
                result.entry10 = v;
                result.bufferLength = max ? clampSamples(v) : ploopMaxRec.load();
                break;
            case 11:
                if (rec) position::setPause(v != 0);
                break;
            case 12:
                if (rec) setRecModeX = v != 0;
                break;
            case 13:
                result.entry13 = v;
                if (rec) position::setLoopMode(v);
                break;
            case 14:
                if (rec) tploop = std::max(v, 1);
                break;
            case 15: BlueToothIOX = v; break;
            case 16: result.entry16 = v; break;
            case 17: result.entry17 = v; break;
            case 18:
                if (max) MaxTimeActionX = std::clamp(v, 0, kMaxTimeChoices - 1);
                break;
            case 19: OpenPreferenceX = v; break;
            case 20: OpenRawwaveX = v; break;
            case 21: Open2DBarGraphX = v; break;
            case 22: Open3DWaterFallX = v; break;
            case 23: Open3DWaterFallBSX = v; break;
            case 24: selectCHXX = v; break;
            case 25: selectCHX = v; break;
            case 26: selectXCHNXY = std::clamp(v, 0, kLast2DSource); break;
            case 27: selectXCHNX = std::clamp(v, 0, kLast3DDisplay); break;
            case 28: selectBCHXX = v; break;
            case 29: selectBCHX = v; break;
            case 30: selectBXCHNXY = v; break;
            case 31: selectBXCHNX = v; break;
            case 32: hooks.setViewMode(WindowKind::Rawwave, v); break;
            case 33: hooks.setViewMode(WindowKind::Bargraph, v); break;
            case 34: hooks.setViewMode(WindowKind::Spectrum2D, v); break;
            case 35: hooks.setViewMode(WindowKind::Spectrum3D, v); break;
            case 36: showAMRawwaveGraphFront = v; break;
            case 37: showAM2DBarGarphFront = v; break;
            case 38: showAM2DSpectrumFront = v; break;
            case 39: showFFTPanelFront = v; break;
            case 40: setWRawGain = r; break;
            case 41: setWBarGain = r; break;
            case 42: W2DAlphaValue = r; break;
            case 43: W3DAlphaValue = r; break;
            case 44: OpenQTX = v; break;
            case 45:
                WQTAlphaValue = r;
                hooks.setWindowAlphaValue(r);
                break;
            case 46: showQTFront = v; break;
            case 47: ploopSyncX = v; break;
            case 72: putoutCHAR(ver >= kWindowFrames ? text : std::string(kDefaultMoviePath)); break;
            case 73:
                if (ver >= kByteOrderRecorded) HW_BYTEORDERX = v;
                break;
            case 74:
                if (ver >= kByteOrderRecorded) HW_MACHINEStr = text;
                break;
            case 75:
                if (ver >= kByteOrderRecorded) setAutoPortSetupWhenOpenFileSaveX = v;
                break;
            case 76:
                if (ver >= kMultiApMode) setMultiApModeWhenOpenFileSaveX = v;
                break;
            case 81: LineModeX = ver >= kCompositionGraph ? v : 5; break;
            case 82: BrainChannelX = ver >= kCompositionGraph ? v : 3; break;
            case 83: FontSizeX = ver >= kCompositionGraph ? v : 3; break;
            case 84: TopSideImageONXX = ver >= kCompositionGraph ? v : 0; break;
            case 85: ColorImageX = ver >= kCompositionGraph ? v : 1; break;
            case 86: QCGraphWindow = ver >= kCompositionGraph ? v : 0; break;
            case 87: QCgraphWithText = ver >= kCompositionGraph ? v : 3; break;
            case 88: QCGraphWindow = ver >= kCompositionGraph ? v : 0; break;
            case 93:
                if (ver >= kSoundWindows) OpenRawwaveSound = clampCount(v);
                break;
            case 94:
                if (ver >= kSoundWindows) Open2DBarGraphSound = clampCount(v);
                break;
            case 95:
                if (ver >= kSoundWindows) Open3DWaterFallSound = clampCount(v);
                break;
            case 96:
                if (ver >= kSoundCompositionGraph) Open3DWaterFallBSSound = clampCount(v);
                break;
            case 97:
                if (ver >= kSoundDisplays) selectXCHNXYSound[0] = v;
                break;
            case 98: SaveAsPreferenceX = ver >= kDeviceGroups ? (v == 1 ? 1 : 0) : 0; break;
            case 99: setWRawTime = ver >= kWindowScales ? r : 0; break;
            case 100: setWBarFrequency = ver >= kWindowScales ? r : 0; break;
            case 101: setWRawSoundGain = ver >= kWindowScales ? r : 10; break;
            case 102: setWBarSoundGain = ver >= kWindowScales ? r : 10; break;
            case 103: setWRawSoundTime = ver >= kWindowScales ? r : 0; break;
            case 104: setWBarSoundFrequency = ver >= kWindowScales ? r : 0; break;
            case 105:
                if (ver >= kWindowScales) OpenRoundBrain = clampCount(v);
                break;
            case 106:
                if (ver >= kWindowScales) OpenRoundRerizEreri = clampCount(v);
                break;
            default: break;  // 0 and 3: nothing
        }
    }
    return result;
}
