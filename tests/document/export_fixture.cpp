#include "tests/document/export_fixture.h"

#include <cstring>

#include "desktop/analysis/globals.h"

void ExportTest::resetExportSettings() {
    setCH1X = 1;
    setCH2X = 1;
    setCH3X = 0;
    setCH4X = 0;
    ploopStartB = 0;
    ploopB = 0;
    Sall = 3;
    setSamplingdataInIntegerX = 0;
    setSamplingdataInMicroVX = 1;
    setFrequencyBandpowerIntegerX = 0;
    setFrequencyBandpowerX = 0;
    setCoherenceBandX = 0;
    setFrequencyBandpowerAverageX = 0;
    setCoherenceBandAverageX = 0;
    showbit = 0;
    NuParLine = 1;
    ExNuLineNumber = 64;
    NParLineNu = 16;
    DeChar = 1;
    std::memset(ExDelChaer, 0, sizeof ExDelChaer);
    ExDelChaer[0] = 'X';
    DPeChar = '\t';
    ShowLiNumber = 1;
    ShowSaNumber = 1;
    ShowRelativeTime = 1;
    ShowBufferTime = 0;
    nameTextStrX = "Export Brain Data";
    StartTimeTextStrX.clear();
    EndTimeTextStrX.clear();
    MaxTimeTextStrX.clear();
    fftwind = 'n';
    fftpoint = 4;
    fftpA = 16;
    gainC = 4.0f;
    NumberColumnStrX.clear();
    DeliCharStrX.clear();
    NumberColumnTextStrX.clear();
    DeliCharTextStrX.clear();
    DataExport::setExportLimitForTesting(0);
}

void ExportTest::chooseKind(const Kind& kind) {
    for (int* f : {&setSamplingdataInIntegerX, &setSamplingdataInMicroVX, &setFrequencyBandpowerIntegerX,
                   &setFrequencyBandpowerX, &setCoherenceBandX, &setFrequencyBandpowerAverageX,
                   &setCoherenceBandAverageX})
        *f = 0;
    *kind.flag = 1;
    Sall = kind.sall;
    showbit = kind.showbit;
}

void ExportTest::SetUp() {
    resetExportSettings();
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(8000);
    for (int i = 0; i < 8000; ++i)
        for (int c = 1; c <= 4; ++c) port.putIntToBuffer(c, i, 0);
    ploop = 0;
    SampleSpeed = 120;
    samplingModeXZ = 4;
    SelectDevice = 0;
    BlueToothIOX = 0;
    CutoffFNumberX = 40;
    CutoffFNumberOpenX = 40;
    DeviceConfig = 1;
    ReversPolarityX = 0;
    ShowReverseWaveX = 0;
    LOGpowerONed = 0;
    nameTextStr = "Subject A";
    XeloversionTextStr = "5.1.1.5";
    infoTextStr = "Info";
    comment1TextStr = "First comment";
    comment2TextStr = "";
    dataTimeOpenTextStr = "?";
    RecordingFiledataTimelengthOpenTextStr = "?";
    nameOpenTextStr = "?";
    XeloversionOpenTextStr = "?";
    totalchannelnumberOpenTextStr = "?";
    infoOpenTextStr = "?";
    comment1OpenTextStr = "?";
    comment2OpenTextStr = "?";
    auto& hooks = documentHooks();
    hooks.getdataTimeTextStr = [] { return std::string("Fri 18/12/2026 05:00:00 AM"); };
    hooks.getdataTimeTextStrX = [] { return std::string("Fri 18/12/2026 05:10:00 AM"); };
    hooks.getcurrentTimePointTextStrX = [] { return std::string(" 00:10:00.000"); };
    hooks.gettotalchannelnumberTextStr = [] { return std::string("2"); };
}

void ExportTest::TearDown() {
    resetDocumentHooks();
    resetExportSettings();
}

std::string ExportTest::exportText(int start, int end) {
    ploopStartB = start;
    ploopB = end;
    const int length = DataExport::sharedDataExport().WriteFileAX(1, 1);
    if (ExportBuffer == nullptr || length <= 0) return {};
    return std::string(ExportBuffer, static_cast<size_t>(length));
}

std::string ExportTest::afterHeader(const std::string& text) {
    const std::string dashes = std::string(45, '-') + "\r";
    const size_t at = text.find(dashes);
    return at == std::string::npos ? std::string() : text.substr(at + dashes.size());
}
