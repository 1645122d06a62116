#include "desktop/network/globals.h"

std::atomic<int> UploadStartZ{0};
std::atomic<int> ploopRockNet{0};
unsigned char bufferLRX[2208];
std::atomic<int> sendToIphoneX{0};
std::atomic<int> PlaymodeX{0};

std::string UploadFTPaddressX, usernameX, passwordX, upStreamNameX = "Xelo4up.txt", DownloadHTTPaddressX,
                                                     downStreamNameX = "Xelo4up.txt";
