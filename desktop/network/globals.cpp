#include "desktop/network/globals.h"

std::atomic<int> sendToIphoneX{0};
std::atomic<int> PlaymodeX{0};

std::string UploadFTPaddressX, usernameX, passwordX, upStreamNameX = "Xelo4up.txt", DownloadHTTPaddressX,
                                                     downStreamNameX = "Xelo4up.txt";
