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
