#include "desktop/network/globals.h"

std::atomic<int> UploadStartZ{0};
std::atomic<int> ploopRockNet{0};
unsigned char bufferLRX[2208];
std::atomic<int> sendToIphoneX{0};
std::atomic<int> PlaymodeX{0};
