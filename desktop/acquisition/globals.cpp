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

std::atomic<int> setRecModeX{1};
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
std::atomic<int> samplingModeX{4}, samplingModeXZ{4};
std::atomic<int> BlueToothIOX{0};
std::atomic<int> setAutoPortONfromPortONActionXXX{0};
std::atomic<int> gotoStartAndPlayNotificationActive{0}, gotoStartAndRecNotificationActive{0};

char AutoPortONfullpassName[kPortTextSize] = "", AutoPortONmenuName[kPortTextSize] = "no port",
     AutoSerialPortONfullpassName[kPortTextSize] = "", AutoSerialPortONmenuName[kPortTextSize] = "no port";
char bsdPathX[kPortTextSize] = "";
std::string setBxeloCFstr = "no port", setOutPortstr = "no port";

std::string nameTextStr, infoTextStr, comment1TextStr, comment2TextStr, MaxTimeTextStr;
std::string XeloversionTextStr = "5.1.1.5";
