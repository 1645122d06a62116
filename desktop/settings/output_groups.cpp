// "Xelo4OutputPort" (serial brain-state output, 89 rows × 12 channels), "Xelo4SLOutputPort"
// (motion-command output, 61 rows × 2 entries) and "Xelo4Publish" (level publisher, 28 rows
// × 12 channels). Rows written r + n are nine rows, one for each rule BS0..BS8.
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/output/globals.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"

namespace settings {

namespace {

using namespace access;

constexpr int kChannels = 12;
constexpr int kMotionSetups = 2;

constexpr Row scalar(IntGetter get, IntSetter set, const char* trace, const char* traceOld = nullptr) {
    Row r = intCell(get, set);
    r.reads = Reads::First;
    r.trace = trace;
    r.traceOld = traceOld;
    return r;
}
#define XELO_NINE(make) make(0), make(1), make(2), make(3), make(4), make(5), make(6), make(7), make(8)
#define XELO_INT_RULE(n, table) intCell(tableI<table, n>, setTableI<table, n>)
#define XELO_TEXT_RULE(n, table) textCell(tableShared<table, n>, setTableShared<table, n>)

// [serial output] ------------------------------------------------------------------------
#define XELO_SEND(n) XELO_INT_RULE(n, OptionOutputSendBSX)
#define XELO_NUMBER(n) XELO_INT_RULE(n, OptionOutputSendBSXint)
#define XELO_CONDITION(n) XELO_INT_RULE(n, BSConditionX)
#define XELO_TEXT(n) XELO_TEXT_RULE(n, OptionOutputSendBSXstr)
#define XELO_ELSE(n) XELO_INT_RULE(n, BSConditionEX)
#define XELO_ELSE_TEXT(n) XELO_TEXT_RULE(n, OptionOutputSendBSEXstr)
#define XELO_NUMBER_LINE(n) XELO_INT_RULE(n, BSNumberOutoutEX)
#define XELO_EXTRA(n) XELO_INT_RULE(n, OptionOutputXXSendBSX)

constexpr Row delayRow() {
    Row r = scalar(scalarI<DelayTimeSendStringX>, setScalarI<DelayTimeSendStringX>, "DelayTimeSendStringX=%d",
                   "");
    r.reads = Reads::All;  // every channel in turn: channel 11's element remains
    return r;
}

const Row kOutputRows[] = {
    Row{},
    scalar(entryI<OutportBPS, 0>, setEntryI<OutportBPS, 0>, "OutportBPS0]=%d", "OutportBPS[0]=%d"),
    scalar(entryI<OutportParity, 0>, setEntryI<OutportParity, 0>, "OutportParity=%d", "OutportParity[0]=%d"),
    scalar(entryI<OutportDatabit, 0>, setEntryI<OutportDatabit, 0>, "OutportDatabit[0]=%d"),
    scalar(entryI<OutportCTSflowControl, 0>, setEntryI<OutportCTSflowControl, 0>,
           "OutportCTSflowControl[0]=%d"),
    scalar(scalarI<SerialOutX>, setScalarI<SerialOutX>, "SerialOutX=%d"),
    scalar(scalarI<SerialOutTimingX>, setScalarI<SerialOutTimingX>, "SerialOutTimingX=%d"),
    scalar(scalarI<setReturnCharX>, setScalarI<setReturnCharX>, "setReturnCharX=%d"),
    scalar(scalarI<setNewLineCharX>, setScalarI<setNewLineCharX>, "setNewLineCharX open =%d"),
    scalar(scalarI<OptionOutputSendRawdataX>, setScalarI<OptionOutputSendRawdataX>,
           "OptionOutputSendRawdataX=%d"),
    scalar(scalarI<OptionOutputSendCoherenceX>, setScalarI<OptionOutputSendCoherenceX>,
           "OptionOutputSendCoherenceX=%d"),
    scalar(scalarI<OptionOutputSendLRCoherenceX>, setScalarI<OptionOutputSendLRCoherenceX>,
           "OptionOutputSendLRCoherenceX=%d"),
    scalar(scalarI<OptionOutput64X>, setScalarI<OptionOutput64X>, "OptionOutput64X=%d"),
    scalar(scalarI<OptionBrainRhythmFormatX>, setScalarI<OptionBrainRhythmFormatX>,
           "OptionBrainRhythmFormatX=%d"),
    scalar(scalarI<brainChannelX>, setScalarI<brainChannelX>, "brainChannelX=%d"),
    scalar(scalarI<OptionOutputFormatX>, setScalarI<OptionOutputFormatX>, "OptionOutputFormatX=%d"),
    XELO_NINE(XELO_SEND),
    XELO_NINE(XELO_NUMBER),
    XELO_NINE(XELO_CONDITION),
    XELO_NINE(XELO_TEXT),
    XELO_NINE(XELO_ELSE),
    XELO_NINE(XELO_ELSE_TEXT),
    delayRow(),
    XELO_NINE(XELO_NUMBER_LINE),
    XELO_NINE(XELO_EXTRA),
};
static_assert(std::size(kOutputRows) == 89);

const Group kOutput{"Xelo4OutputPort",
                    "putXelo4OutputPort",
                    Shape::Setups,
                    kChannels,
                    false,
                    kOutputRows,
                    "totalNumberOfInfo putXelo4OutputPort = %d",
                    "totalNumberOfInfoX=%d",
                    "XeloversionNumber = %d"};
const Group kOutputOld{"Xelo4OutputPort",
                       "putXelo4OutputPortOld",
                       Shape::Setups,
                       kChannels,
                       false,
                       kOutputRows,
                       "totalNumberOfInfo putXelo4OutputPortOld = %d",
                       "totalNumberOfInfoX=%d"};

// [motion commands] ----------------------------------------------------------------------
#define XELO_P_SEND(n) XELO_INT_RULE(n, OptionOutputSendBSPXZ)
#define XELO_P_NUMBER(n) XELO_INT_RULE(n, OptionOutputSendBSPPXintZ)
#define XELO_P_CONDITION(n) XELO_INT_RULE(n, BSConditionPXZ)
#define XELO_P_TEXT(n) XELO_TEXT_RULE(n, OptionOutputSendBSPPXstrZ)
#define XELO_P_ELSE(n) XELO_INT_RULE(n, OptionOutputElsePXZ)

const Row kMotionRows[] = {
    Row{},
    scalar(entryI<OutportBPS, 1>, setEntryI<OutportBPS, 1>, "OutportBPS[1]=%d"),
    scalar(entryI<OutportParity, 1>, setEntryI<OutportParity, 1>, "OutportParity[1]=%d"),
    scalar(entryI<OutportDatabit, 1>, setEntryI<OutportDatabit, 1>, "OutportDatabit[1]=%d"),
    scalar(entryI<OutportCTSflowControl, 1>, setEntryI<OutportCTSflowControl, 1>,
           "OutportCTSflowControl[1]=%d"),
    scalar(scalarI<SerialOutPXZ>, setScalarI<SerialOutPXZ>, "SerialOutPXZ=%d"),
    scalar(scalarI<SerialOutTimingPXZ>, setScalarI<SerialOutTimingPXZ>, "SerialOutTimingPXZ=%d"),
    scalar(scalarI<setReturnCharPXZ>, setScalarI<setReturnCharPXZ>, "setReturnCharPXZ=%d"),
    scalar(scalarI<setNewLineCharPXZ>, setScalarI<setNewLineCharPXZ>, "setNewLineCharPXZ open =%d"),
    scalar(scalarI<OptionOutputSendRawdataX>, setScalarI<OptionOutputSendRawdataX>,
           "OptionOutputSendRawdataX=%d"),
    scalar(scalarI<OptionOutputSendCoherenceX>, setScalarI<OptionOutputSendCoherenceX>,
           "OptionOutputSendCoherenceX=%d"),
    scalar(scalarI<OptionOutputSendLRCoherenceX>, setScalarI<OptionOutputSendLRCoherenceX>,
           "OptionOutputSendLRCoherenceX=%d"),
    scalar(scalarI<OptionOutput64X>, setScalarI<OptionOutput64X>, "OptionOutput64X=%d"),
    scalar(scalarI<OptionBrainRhythmFormatX>, setScalarI<OptionBrainRhythmFormatX>,
           "OptionBrainRhythmFormatX=%d"),
    scalar(scalarI<brainChannelPXZ>, setScalarI<brainChannelPXZ>, "brainChannelPXZ=%d"),
    scalar(scalarI<OptionOutputFormatX>, setScalarI<OptionOutputFormatX>, "OptionOutputFormatX=%d"),
    XELO_NINE(XELO_P_SEND),
    XELO_NINE(XELO_P_NUMBER),
    XELO_NINE(XELO_P_CONDITION),
    XELO_NINE(XELO_P_TEXT),
    XELO_NINE(XELO_P_ELSE),
};
static_assert(std::size(kMotionRows) == 61);

const Group kMotion{"Xelo4SLOutputPort",
                    "putXelo4SLOutputPort",
                    Shape::Setups,
                    kMotionSetups,
                    false,
                    kMotionRows,
                    "totalNumberOfInfoX putXelo4SLOutputPort=%d",
                    "totalNumberOfInfoX=%d"};

// [publisher] ----------------------------------------------------------------------------
constexpr Row constantRow(const char* text) {
    Row r{};
    r.kind = Kind::Constant;
    r.constant = text;
    r.reads = Reads::None;
    return r;
}
#define XELO_BS_SCALAR(n) scalar(entryI<BSX, n>, setEntryI<BSX, n>, "BS" #n "X=%d")
#define XELO_BS_ARRAY(n) XELO_INT_RULE(n, BSXA)

const Row kPublishRows[] = {
    Row{},
    scalar(scalarI<PublishAllX>, setScalarI<PublishAllX>, "PublishAllX=%d"),
    scalar(scalarI<LRVX>, setScalarI<LRVX>, "LRVX=%d"),
    scalar(scalarI<LRFX>, setScalarI<LRFX>, "LRFX=%d"),
    XELO_BS_SCALAR(1),
    XELO_BS_SCALAR(2),
    XELO_BS_SCALAR(3),
    XELO_BS_SCALAR(4),
    XELO_BS_SCALAR(5),
    XELO_BS_SCALAR(6),
    XELO_BS_SCALAR(7),
    XELO_BS_SCALAR(8),
    scalar(scalarI<AllBSONX>, setScalarI<AllBSONX>, "AllBSONX=%d"),
    scalar(scalarI<XelochannelY>, setScalarI<XelochannelY>, "XelochannelY=%d"),
    scalar(scalarI<DistributeTimingX>, setScalarI<DistributeTimingX>, "DistributeTimingX=%d"),
    constantRow("non"),
    XELO_BS_ARRAY(1),
    XELO_BS_ARRAY(2),
    XELO_BS_ARRAY(3),
    XELO_BS_ARRAY(4),
    XELO_BS_ARRAY(5),
    XELO_BS_ARRAY(6),
    XELO_BS_ARRAY(7),
    XELO_BS_ARRAY(8),
    XELO_BS_ARRAY(0),
    scalar(scalarI<LRV2X>, setScalarI<LRV2X>, "LRV2X=%d"),
    scalar(scalarI<LRF2X>, setScalarI<LRF2X>, "LRF2X=%d"),
    XELO_BS_SCALAR(0),
};
static_assert(std::size(kPublishRows) == 28);

const Group kPublish{"Xelo4Publish",
                     "putXelo4Publish",
                     Shape::Setups,
                     kChannels,
                     false,
                     kPublishRows,
                     "putXelo4Publish totalNumberOfInfoX=%d",
                     "totalNumberOfInfoX=%d"};

// [port 1 step] --------------------------------------------------------------------------
// The reader pass in which the output-port decoder last switched port 1 off and on: the
// second rule-set decoder of the same pass does not do it again.
const platform::PlistValue* reopenedFor = nullptr;

// External port 1 was open when the document was saved and is closed now: switch it off
// and on so it opens with the line settings just restored. The switch-off clears
// SerialOutX; the restored value is put back once the switch-on has taken over (it
// waits for the switch-off to finish).
void reopenOutputPort1(const platform::PlistValue& document, bool secondDecoder) {
    if (openPort5Z == 0) return;
    trace("openPort5Z = %d\n", openPort5Z.load());
    if (openPort5 != 0) return;
    if (secondDecoder) {
        const bool alreadyReopened = reopenedFor == &document;
        reopenedFor = nullptr;
        if (alreadyReopened) return;
    } else {
        reopenedFor = &document;
    }
    auto& hooks = settingsHooks();
    const int restored = SerialOutX;
    hooks.setoffSerialOutX(1);
    hooks.setonSerialOutX(1);
    SerialOutX = restored;
}

void decodeOutputPort(const Group& g, const platform::PlistValue& document, int version, bool old) {
    reopenedFor = nullptr;
    DecodeOptions options;
    options.oldTraces = old;
    decodeGroup(g, document, version, options);
    reopenOutputPort1(document, false);
    openfromFileOutputPortX = 1;
    trace("openfromFileOutputPortX in the open file = %d\n", openfromFileOutputPortX.load());
}

}  // namespace

const Group& outputPortGroup() { return kOutput; }
const Group& outputPortOldGroup() { return kOutputOld; }
const Group& slOutputPortGroup() { return kMotion; }
const Group& publishGroup() { return kPublish; }

void decodeOutputPortGroup(const platform::PlistValue& document, int version, bool old) {
    decodeOutputPort(layoutOf(old ? kOutputOld : kOutput), document, version, old);
}

void decodeSLOutputPortGroup(const platform::PlistValue& document, int version) {
    decodeGroup(kMotion, document, version);
    reopenOutputPort1(document, true);
    openfromFileOutputPortPXZ = 1;
    trace("openfromFileOutputPortX in the open file = %d\n", openfromFileOutputPortPXZ.load());
}

}  // namespace settings

std::optional<std::string> getXelo4OutputPort(int row, int channel) {
    return settings::encodeElement(settings::layoutOf(settings::outputPortGroup()), row, channel);
}
void putXelo4OutputPort(const platform::PlistValue& document, int version) {
    settings::decodeOutputPortGroup(document, version, false);
}
void putXelo4OutputPortOld(const platform::PlistValue& document, int version) {
    settings::decodeOutputPortGroup(document, version, true);
}
std::optional<std::string> getXelo4SLOutputPort(int row, int setup) {
    return settings::encodeElement(settings::slOutputPortGroup(), row, setup);
}
void putXelo4SLOutputPort(const platform::PlistValue& document, int version) {
    settings::decodeSLOutputPortGroup(document, version);
}
std::optional<std::string> getXelo4Publish(int row, int channel) {
    return settings::encodeElement(settings::publishGroup(), row, channel);
}
void putXelo4Publish(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::publishGroup(), document, version);
}
