#pragma once
// Process-wide values owned by the phone, web and update links, with their values at
// program start.
#include <atomic>

// 1 while band levels are sent to the phone.
extern std::atomic<int> sendToIphoneX;
// The phone link's play mode 0..2.
extern std::atomic<int> PlaymodeX;

// Live web link settings (main thread; the upload thread gets copies through setAllText).
// The password is kept out of documents: see desktop/settings/credentials.h.
#include <string>
extern std::string UploadFTPaddressX, usernameX, passwordX, upStreamNameX, DownloadHTTPaddressX,
    downStreamNameX;
