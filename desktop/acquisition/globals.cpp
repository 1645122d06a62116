#include "desktop/acquisition/globals.h"

std::atomic<int> ploop{0};
std::atomic<int> maxploop{432000};
std::atomic<int> ploopStart{0};
std::atomic<int> SampleSpeed{120};
std::atomic<int> DeviceConfig{1};
const int MAXbuffer = 6912000;

std::atomic<int> openPort{0}, openPort2{0}, openPort3{0}, openPort4{0};

std::atomic<int> setPauseX{0};
std::atomic<int> setRecX{1};

std::atomic<int> fileDescriptor1{-1}, fileDescriptor2{-1}, fileDescriptor3{-1}, fileDescriptor4{-1};
std::atomic<int> SelectDevice{0};
std::atomic<int> oldBluetooth{0};

WakingInt setRecModeX{1};
std::atomic<int> setLoopModeX{0};

std::atomic<double> batteryMonitor{0.0};
std::atomic<unsigned char> bufferLX[1000];
std::atomic<unsigned char> bufferRX[1000];
std::atomic<int> onBuffer{0};

std::atomic<int> ploopRock{0};
std::atomic<double> GainOr{1.0};

std::atomic<int> fileDescriptorBAK{-1};
std::atomic<int> modemN{0};
std::atomic<int> openBluetooth{0};
std::atomic<int> speedX{120};
std::atomic<int> firstTimeRun{1};
std::atomic<int> timeMX{0}, timeMXPreSet{0}, BackupTimer{0}, BackupTimerPreSet{0}, firstTimePreSet{1};

std::atomic<int> stopWindFunction{0};

std::atomic<int> BrainN0{0}, BrainN1{0};
std::atomic<int> downloadPoint{0};
std::atomic<int> numberOutZ{0};

std::atomic<int> maxploopZ{432000};
std::atomic<int> ploopMaxRec{0}, ploopMaxRecX{0};
std::atomic<int> recordedEnd{0};
std::atomic<int> samplingModeX{4}, samplingModeXZ{4};
std::atomic<int> BlueToothIOX{0};
std::atomic<int> setAutoPortONfromPortONActionXXX{0};
std::atomic<int> PhaseN{0};
std::atomic<int> gotoStartAndPlayNotificationActive{0}, gotoStartAndRecNotificationActive{0};

char AutoPortONfullpassName[kPortTextSize] = "", AutoPortONmenuName[kPortTextSize] = "no port",
     AutoSerialPortONfullpassName[kPortTextSize] = "", AutoSerialPortONmenuName[kPortTextSize] = "no port";
char bsdPathX[kPortTextSize] = "";
std::string setBxeloCFstr = "no port", setOutPortstr = "no port";

std::string nameTextStr = "?", infoTextStr = "?", comment1TextStr = "?", comment2TextStr = "?",
            MaxTimeTextStr = "?";
std::string XeloversionTextStr = "5.1.1.5";
// ==== Transport, port set-up pane, recording information, battery and noise watch ========
std::atomic<int> setPlayX{0};
std::atomic<int> needupdatePloop{1};
std::atomic<int> setupSlider{1};
std::atomic<double> StartTimeDouble{0.0}, PauseTimeDouble{0.0}, PlayTimeDouble{0.0}, waitTime{0.0},
    TimeSlider{0.0};
std::atomic<int> RecNotificationActive{0}, PauseNotificationActive{0}, PlayNotificationActive{0};
std::atomic<int> firsttimeSetCalander{1};
std::atomic<int> CutoffFNumberX{40}, CutoffFNumberOpenX{40};
std::atomic<float> FilterHCRatioXZ{0.3333f};
std::atomic<int> autoReONportX{0};
std::string currentTimePointTextStr = "?", StartTimeTextStr = "?", totalchannelnumberTextStr = "?";
std::string CstrS;
std::atomic<int> StartTime{0};
std::atomic<float> WarningValue{5.2f};
std::atomic<int> offSerialByManualy{0}, onSerialByManualy{0};
std::atomic<int> showConnectionMonitorWindow{0};
std::atomic<int> firstTimeSet{1};
std::atomic<int> ploopA{0};
std::atomic<int> setNoiseCheckX{0}, noiseCount{0}, Manynoise{0};
std::atomic<float> setTextcutOffFrequncyX{40.0f};

std::atomic<int> SelectOutDevice{0};
std::atomic<float> FilterHCRatioX{0.3333f};
std::atomic<int> setFilterHCRatio{0};
std::atomic<float> setTextcutOffFrequncyA{40.0f};

std::atomic<int> firsttimeSetPortViw{0};
std::atomic<int> firsttimeSetPort{1};
std::atomic<int> openPortZ{0}, openPort2Z{0}, openPort3Z{0}, openPort4Z{0};
std::atomic<int> stateOnSerialOut1X{0}, stateOnSerialOut2X{0}, stateOnSerialOut3X{0};
std::atomic<int> firstTimesetonSerialOUTX{1}, firstTimesetonSerialOUT2X{1}, firstTimesetonSerialOUT3X{1};
std::atomic<int> setBxeloPNumber{0}, setXelo1PNumber{0}, setXelo2PNumber{0}, setXelo3PNumber{0},
    setXelo4PNumber{0}, setNxeloPNumber{0}, setOutPortNumber{0}, setOutPort2Number{0}, setOutPort3Number{0},
    setOutNPortNumber{0};
std::string setXelo1Pstr = "no port", setXelo2Pstr = "no port", setXelo3Pstr = "no port",
            setXelo4Pstr = "no port", setNxeloPstr = "no port", setOutPort2str = "no port",
            setOutPort3str = "no port", setOutNPortstr = "no port";
char AutoSerialPortON2menuName[kPortTextSize] = "no port", AutoSerialPortON2fullpassName[kPortTextSize] = "",
     AutoSerialPortON3menuName[kPortTextSize] = "no port", AutoSerialPortON3fullpassName[kPortTextSize] = "";
std::atomic<int> stateGetINPort{0};
std::atomic<int> openPort5Z{0};

std::atomic<int> ShowReverseWaveX{0};
std::atomic<int> ReversPolarityX{0};

std::atomic<int> setBrainDataCH1SaveX{1}, setBrainDataCH2SaveX{1}, setBrainDataCH3SaveX{0},
    setBrainDataCH4SaveX{0};
std::atomic<int> setBrainDataCH1X{1}, setBrainDataCH2X{1}, setBrainDataCH3X{0}, setBrainDataCH4X{0};
std::atomic<int> setRecordingmodeX{0};
std::atomic<int> setOpenBrainDataOnlyActionX{0};

std::atomic<int> AutoSaveX{0};
std::atomic<int> loopCount{0};
std::atomic<int> startRecordVideoandBrainwaveByMenuXXX{0};
std::atomic<int> OpenQT{0};
std::atomic<int> ploopSyncX{0};
platform::SharedText<kPathBufferSize - 1> outCHAR;

std::atomic<int> setNoPortAccess{0};
std::atomic<int> startToSaveData{0};
std::atomic<int> startToOpenData{0};

std::atomic<int> UploadStartZ{0};
std::atomic<int> ploopRockNet{0};
unsigned char bufferLRX[2208];

std::atomic<int> openPort5{0}, openPort6{0}, openPort7{0};

void WakingInt::store(int v) noexcept {
    // Writes of the value it holds come several times a second (status timers): they
    // change nothing a waiter waits for, so they wake nobody.
    if (value_.exchange(v) == v) return;
    writes_.fetch_add(1);
    writes_.notify_all();
}

bool WakingInt::waitWhile(int value, std::stop_token token) {
    std::stop_callback stopping(token, [this] {
        writes_.fetch_add(1);
        writes_.notify_all();
    });
    for (;;) {
        // The count is read before the value: a write between the two ends the wait at once.
        const unsigned seen = writes_.load();
        if (token.stop_requested()) return false;
        if (value_.load() != value) return true;
        writes_.wait(seen);
    }
}
