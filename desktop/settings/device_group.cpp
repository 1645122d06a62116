// "Xelo4Device": the acquisition device and port set-up, 27 single rows, and the steps
// that re-apply it after reading (sampling rate, preset pane, channel configuration and,
// with the port section, device type and the ports the file had open).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/output/globals.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"

namespace settings {

namespace {

using namespace access;

// Writer versions that changed the group.
namespace gate {
constexpr int kLastTwentyRows = 40604;  // files up to this one hold rows 0..19 only
}

bool portSetupSaved() { return setDeviceportsetupSaveX == 1; }
bool portSection() { return setDeviceportsetupX == 1 || setOpenPortRecordingActionX == 1; }

void setDeviceConfig(int, int, int v) {
    // A file may hold any number: the configuration is one of four (1..4 channels) before the
    // port pane, the transport panel and the writer count channels from it.
    DeviceConfig = std::clamp(v, 0, 3);
    totalchannelnumberOpenTextStr = std::to_string(DeviceConfig + 1);
}

void setFilterRatio(int, int, float v) {
    FilterHCRatioXZ = v;
    if (portSection()) FilterHCRatioX = v;
}

constexpr Row portInt(IntGetter get, IntSetter set, const char* trace, const char* saveTrace) {
    Row r = intCell(get, set);
    r.readIf = portSection;
    r.saveIf = portSetupSaved;
    r.unsaved = "0";
    r.trace = trace;
    r.saveTrace = saveTrace;
    return r;
}

constexpr Row portText(TextGetter get, TextSetter set) {
    Row r = textCell(get, set);
    r.readIf = portSection;
    r.saveIf = portSetupSaved;
    r.unsaved = "no port";
    return r;
}

constexpr Row alwaysInt(IntGetter get, IntSetter set, const char* trace, const char* saveTrace,
                        bool valueAlways) {
    Row r = intCell(get, set);
    r.trace = trace;
    r.saveTrace = saveTrace;
    if (!valueAlways) {
        r.saveIf = portSetupSaved;
        r.unsaved = "0";
    }
    return r;
}

constexpr Row filterRatio() {
    Row r = realCell(scalarF<FilterHCRatioX>, setFilterRatio);
    r.saveIf = portSetupSaved;
    r.unsaved = "0.000000";
    r.trace = "FilterHCRatioXZ=%f";
    r.saveTrace = "save FilterHCRatioX=%f";
    return r;
}

// A port row whose value, trace and save trace all carry the global's own name.
#define XELO_PORT_INT(name) portInt(scalarI<name>, setScalarI<name>, #name "=%d", "save " #name "=%d")
const Row kRows[] = {
    Row{},  // 0: the count
    portInt(scalarI<openPort>, setScalarI<openPortZ>, "openPort=%d", "save openPort=%d"),
    portInt(scalarI<openPort2>, setScalarI<openPort2Z>, "openPort2=%d", "save openPort2=%d"),
    portInt(scalarI<openPort3>, setScalarI<openPort3Z>, "openPort3=%d", "save openPort3=%d"),
    portInt(scalarI<openPort4>, setScalarI<openPort4Z>, "openPort4=%d", "save openPort4=%d"),
    XELO_PORT_INT(SelectDevice),
    XELO_PORT_INT(SelectOutDevice),
    alwaysInt(scalarI<DeviceConfig>, setDeviceConfig, "setDeviceX=%d", "save DeviceConfig = %d", true),
    XELO_PORT_INT(setBxeloPNumber),
    XELO_PORT_INT(setXelo1PNumber),
    XELO_PORT_INT(setXelo2PNumber),
    XELO_PORT_INT(setXelo3PNumber),
    XELO_PORT_INT(setXelo4PNumber),
    XELO_PORT_INT(setNxeloPNumber),
    XELO_PORT_INT(setOutPortNumber),
    XELO_PORT_INT(setOutNPortNumber),
    alwaysInt(scalarI<setFilterHCRatio>, setScalarI<setFilterHCRatio>, "setFilterHCRatio=%d",
              "save setFilterHCRatio=%d", false),
    alwaysInt(scalarI<samplingModeX>, setScalarI<samplingModeX>, "samplingModeX=%d", "save samplingModeX=%d",
              false),
    portText(scalarS<setBxeloCFstr>, setScalarS<setBxeloCFstr>),
    filterRatio(),
    portText(scalarS<setXelo1Pstr>, setScalarS<setXelo1Pstr>),
    portText(scalarS<setXelo2Pstr>, setScalarS<setXelo2Pstr>),
    portText(scalarS<setXelo3Pstr>, setScalarS<setXelo3Pstr>),
    portText(scalarS<setXelo4Pstr>, setScalarS<setXelo4Pstr>),
    portText(scalarS<setNxeloPstr>, setScalarS<setNxeloPstr>),
    portText(scalarS<setOutPortstr>, setScalarS<setOutPortstr>),
    portInt(scalarI<openPort5>, setScalarI<openPort5Z>, "openPort5=%d", "save openPort5=%d"),
};
#undef XELO_PORT_INT
static_assert(std::size(kRows) == 27);

const Group kGroup{"Xelo4Device",
                   "putXelo4Device",
                   Shape::Single,
                   1,
                   false,
                   kRows,
                   "totalNumberOfInfo putXelo4Device = %d",
                   "totalNumberOfInfoX=%d"};

// Steps 4..14: re-apply what was read, and open the ports the file had open.
void reapply(int version) {
    auto& hooks = settingsHooks();
    trace("load preset samplingModeX = %d  maxploop = %d \n", samplingModeX.load(), maxploop.load());
    // The restored rate becomes the pane's own selection too, so the next record preparation
    // keeps it instead of sending the rate the pane held before.
    samplingModeXZ = samplingModeX.load();
    hooks.setsamplingF(samplingModeX);
    hooks.initPresetPane();
    hooks.setDeviceConfigSelect(DeviceConfig);
    if (!portSection()) return;
    hooks.showPanelX(3);
    hooks.setDeviceSelect(SelectDevice);
    hooks.setCalendarDate();
    const std::atomic<int>* requested[4] = {&openPortZ, &openPort2Z, &openPort3Z, &openPort4Z};
    const std::atomic<int>* open[4] = {&openPort, &openPort2, &openPort3, &openPort4};
    for (int port = 0; port < 4; ++port)
        if (requested[port]->load() != 0 && open[port]->load() == 0) hooks.setonSerial(port + 1, 1);
    if (version > gate::kLastTwentyRows && openPort5Z != 0) {
        if (openPort5 == 0) hooks.setonSerialOutX(1);
        trace("load preset openPort5Z = %d \n", openPort5Z.load());
    }
    onSerialByManualy = 1;
}

}  // namespace

const Group& deviceGroup() { return kGroup; }

}  // namespace settings

std::optional<std::string> getXelo4Device(int row) {
    if (row == 18) settings::trace("save setDeviceportsetupSaveX=%d\n", setDeviceportsetupSaveX);
    static constexpr const char* kTextRows[] = {"setBxeloCFstr", nullptr,        "setXelo1Pstr",
                                                "setXelo2Pstr",  "setXelo3Pstr", "setXelo4Pstr",
                                                "setNxeloPstr",  "setOutPortstr"};
    auto text = settings::encodeElement(settings::deviceGroup(), row, 0);
    if (text && row >= 18 && row <= 25 && kTextRows[row - 18])
        settings::trace("save %s=%s setDeviceportsetupSaveX=%d\n", kTextRows[row - 18], text->c_str(),
                        setDeviceportsetupSaveX);
    return text;
}

void putXelo4Device(const platform::PlistValue& document, int version) {
    using namespace settings;
    DecodeOptions options;
    const platform::PlistValue* group = document.find(deviceGroup().key);
    // Writers up to 4.6.0.4 stored rows 0..19 only, whatever their count says.
    if (version <= gate::kLastTwentyRows && group && group->isArray()) options.forcedCount = 20;
    decodeGroup(deviceGroup(), document, version, options);
    reapply(version);
}
