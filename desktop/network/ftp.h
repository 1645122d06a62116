#pragma once
// The FTP client: upload one file to an FTP folder (sending the live block of the newest
// samples in place of a 2,200-byte source), download one file into the working folder,
// and print a folder listing. Transfers run on the calling thread's run loop; the first
// call (and the first after an upload error) runs that loop until its transfer ends.
// Messages go to standard output and standard error; no message holds the password.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/net/transfer.h"

namespace platform {
class RunLoop;
}

// Modes of mainCFFTP.
enum : int { kFTPDownload = 0, kFTPUpload = 1, kFTPListing = 108 };

constexpr size_t kLiveBlockSize = 2200;
constexpr size_t kFTPBufferSize = 32768;

// One transfer's record.
struct MyStreamInfo {
    std::FILE* readStream = nullptr;   // upload: the source file
    std::FILE* writeStream = nullptr;  // download: the destination file
    std::shared_ptr<platform::net::Transfer> transfer;
    long long fileSize = 0;
    int32_t totalBytesWritten = 0;
    int32_t leftOverByteCount = 0;
    uint8_t buffer[kFTPBufferSize];
};

// Always 0; runs one transfer of the mode (0 download, 1 upload, 108 listing).
int mainCFFTP(int mode, const char* url, const char* fileName, const char* user, const char* password,
              const char* filePath);
int getNetUpState();
// The run loop the calling thread's transfers report to: the one it runs, else its own.
platform::RunLoop& ftpThreadLoop();
// Stops the calling thread's current run-loop pass; prints "CFRunLoopStop ".
void CFFTCFRunLoopStop();

bool MySimpleUpload(const std::string& directoryURL, const std::string& fileName, const std::string& user,
                    const std::string& password, const std::string& sourcePath);
bool MySimpleDownload(const std::string& url, const std::string& destinationDirectory,
                      const std::string& user, const std::string& password);
bool MySimpleDirectoryListing(const std::string& url, const std::string& user, const std::string& password);

MyStreamInfo* MyStreamInfoCreate(std::FILE* readStream, std::FILE* writeStream);
void MyStreamInfoDestroy(MyStreamInfo* info);
// Cancels every transfer the calling thread started that has not ended, and waits for their
// workers (a thread about to end). Transfers that ended inside their own events are let go
// at the next turn of the loop they report to.
void cancelThreadTransfers();

// The live block (2,200 bytes) of the samples index - 999 .. index of CH1 and CH2, taken in
// one consistent copy of the record buffers at index = ploop. Returns the index, or -1
// (block untouched) while fewer than 1000 samples exist.
int fillLiveBlock(uint8_t* block);
// The sample index a live block carries (digit count at byte 2003, digits from 2005), or -1.
int liveBlockIndex(const uint8_t* block);

// One entry of a Unix-style listing line, or false when the line is not one.
struct FTPListEntry {
    std::string mode;  // "drwxr-xr-x"
    std::string owner, group;
    long long size = 0;
    std::string date, time;  // short styles: "12/17/26", "23:59"
    std::string name, link;
};
bool parseListLine(const std::string& line, FTPListEntry& entry);
// Prints the entry as mode, owner, group, size, date, time, name (and link).
void MyPrintDirectoryListing(const FTPListEntry& entry);
