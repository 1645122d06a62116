#include "desktop/network/ftp.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace net = platform::net;
using net::StreamEvent;
using net::Transfer;

namespace {

platform::RunLoop& threadLoop() { return ftpThreadLoop(); }

void stopCurrentLoop() {
    if (auto* current = platform::RunLoop::current()) current->stop();
}

net::TransferOptions account(const std::string& user, const std::string& password) {
    net::TransferOptions o;
    o.user = user;
    if (!user.empty()) o.password = password;
    o.proxyFromEnvironment = true;
    o.passive = true;
    return o;
}

std::string lastComponent(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string withComponent(std::string directory, const std::string& name) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory + name;
}

// Starts the transfer of a stream record; its events go to the client on this thread's loop.
void startTransfer(Transfer::Kind kind, const std::string& url, const std::string& user,
                   const std::string& password, MyStreamInfo* info,
                   void (*client)(MyStreamInfo*, StreamEvent)) {
    info->transfer = Transfer::start(
        kind, url, account(user, password), [info, client](Transfer&, StreamEvent e) { client(info, e); },
        &threadLoop());
}

unsigned char packSample(int sample) {
    const int v = saturatingInt(sample / 4.0) + 128;
    return (v >= 0 && v <= 255) ? static_cast<unsigned char>(bitRevRev8MK(static_cast<unsigned>(v))) : 0;
}

}  // namespace

platform::RunLoop& ftpThreadLoop() {
    if (auto* current = platform::RunLoop::current()) return *current;
    thread_local platform::RunLoop own;
    return own;
}

// ---- Live block ------------------------------------------------------------------------------

int fillLiveBlock(uint8_t* block) {
    auto& port = AMSerialPort::sharedAMSerialPort();
    int index;
    {
        auto hold = port.holdBuffers();  // one consistent copy: no re-size, one index
        index = ploop.load();
        if (index - 999 <= 0) return -1;
        for (int i = 0; i < 1000; ++i) {
            block[i] = packSample(port.getIntFromBuffer(1, index - 999 + i));
            block[1000 + i] = packSample(port.getIntFromBuffer(2, index - 999 + i));
        }
    }
    const std::string digits = std::to_string(index);
    block[2000] = '\n';
    block[2001] = 'T';
    block[2002] = ':';
    block[2003] = static_cast<uint8_t>('0' + digits.size());
    block[2004] = ':';
    std::memcpy(block + 2005, digits.data(), digits.size());
    block[2005 + digits.size()] = '\n';
    std::memset(block + 2006 + digits.size(), ':', 2198 - (2006 + digits.size()) + 1);
    block[2199] = 0;
    return index;
}

int liveBlockIndex(const uint8_t* block) {
    const int n = block[2003] - '0';
    if (n < 1 || n > 9) return -1;
    int value = 0;
    for (int k = 0; k < n; ++k) {
        const int c = block[2005 + k];
        if (!std::isdigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// ---- Stream records --------------------------------------------------------------------------

namespace {
// The records of the transfers this thread started and that have not ended.
std::set<MyStreamInfo*>& threadRecords() {
    thread_local std::set<MyStreamInfo*> records;
    return records;
}

void closeRecord(MyStreamInfo* info) {
    if (info->readStream) std::fclose(info->readStream);
    if (info->writeStream) std::fclose(info->writeStream);
    delete info;
}
}  // namespace

MyStreamInfo* MyStreamInfoCreate(std::FILE* readStream, std::FILE* writeStream) {
    auto* info = new MyStreamInfo();
    info->readStream = readStream;
    info->writeStream = writeStream;
    threadRecords().insert(info);
    return info;
}

void MyStreamInfoDestroy(MyStreamInfo* info) {
    if (!info) return;
    threadRecords().erase(info);
    if (info->transfer) {
        info->transfer->cancel();
        // The transfer may be inside its own event: released at the loop's next turn.
        threadLoop().perform([t = std::move(info->transfer)] {});
    }
    closeRecord(info);
}

void cancelThreadTransfers() {
    auto records = std::move(threadRecords());
    threadRecords().clear();
    for (MyStreamInfo* info : records) {
        if (info->transfer) info->transfer->cancel();
        info->transfer.reset();  // joins its worker
        closeRecord(info);
    }
}

int getNetUpState() { return upComplete.load(); }

void CFFTCFRunLoopStop() {
    stopCurrentLoop();
    platform::logText("CFRunLoopStop ");
}

// ---- Upload ----------------------------------------------------------------------------------

namespace {

void uploadCanAcceptBytes(MyStreamInfo& info) {
    Transfer& t = *info.transfer;
    bool filled = false;
    long read = 0, written = 0;
    while (t.canAcceptBytes()) {
        platform::logText("kCFStreamEventCanAcceptBytes");
        if (info.leftOverByteCount == 0) {
            const size_t n = std::fread(info.buffer, 1, kFTPBufferSize, info.readStream);
            if (n == 0) {
                t.finishWriting();  // the source is sent: the end event follows
                break;
            }
            read += static_cast<long>(n);
            if (n == kLiveBlockSize && !filled) {
                uint8_t block[kLiveBlockSize];
                const int index = fillLiveBlock(block);
                // Below 1000 samples the source's own bytes go unchanged.
                if (index > 0) {
                    ploopRockNet.store(index - 999);
                    std::memcpy(info.buffer, block, kLiveBlockSize);
                    filled = true;
                    platform::logText("write Brain data");
                    uploadPoint.store(liveBlockIndex(info.buffer));
                    platform::logf("ploopRockNet uploadPoint : %d\n", uploadPoint.load());
                }
            }
            info.leftOverByteCount = static_cast<int32_t>(n);
        }
        const long n = t.write(info.buffer, static_cast<size_t>(info.leftOverByteCount));
        if (n < 0) {
            platform::logErrorf("CFWriteStreamWrite returned %ld\n", n);
            break;
        }
        if (n == 0) break;
        platform::logf("bytesWritten : %ld\n", n);
        info.totalBytesWritten += static_cast<int32_t>(n);
        written += n;
        std::memmove(info.buffer, info.buffer + n, static_cast<size_t>(info.leftOverByteCount - n));
        info.leftOverByteCount -= static_cast<int32_t>(n);
    }
    if (read || written) platform::logErrorf("\rRead %7ld bytes; Wrote %8ld bytes\n", read, written);
}

void MyUploadCallBack(MyStreamInfo* info, StreamEvent event) {
    platform::logText("MyUploadCallBack");
    switch (event) {
        case StreamEvent::OpenCompleted:
            platform::logErrorText("Open complete\n");
            upComplete.store(1);
            break;
        case StreamEvent::CanAcceptBytes: uploadCanAcceptBytes(*info); break;
        case StreamEvent::ErrorOccurred:
            platform::logErrorf("CFReadStreamGetError returned (%d, %ld)\n", info->transfer->errorDomain(),
                                static_cast<long>(info->transfer->errorCode()));
            upComplete.store(0);
            UploadStart.store(0);
            firsttimemainCFFTP.store(1);
            // The transfer is over: switched on again, the link starts a new one.
            uploadComplete.store(1);
            MyStreamInfoDestroy(info);
            stopCurrentLoop();
            break;
        case StreamEvent::EndEncountered:
            platform::logErrorText("\nUpload complete\n");
            upComplete.store(1);
            uploadComplete.store(1);
            MyStreamInfoDestroy(info);
            stopCurrentLoop();
            break;
        default:
            platform::logErrorf("Received unexpected CFStream event (%d)", static_cast<int>(event));
            upComplete.store(0);
            break;
    }
}

}  // namespace

bool MySimpleUpload(const std::string& directoryURL, const std::string& fileName, const std::string& user,
                    const std::string& password, const std::string& sourcePath) {
    const std::string url = withComponent(directoryURL, lastComponent(fileName));
    std::FILE* source = std::fopen(sourcePath.c_str(), "rb");
    if (!source) {
        platform::logErrorText("CFReadStreamOpen failed\n");
        return false;
    }
    startTransfer(Transfer::Kind::FtpUpload, url, user, password, MyStreamInfoCreate(source, nullptr),
                  MyUploadCallBack);
    platform::logText("success = CFWriteStreamOpen(writeStream) in the MySimpleUpload ");
    return true;
}

// ---- Download --------------------------------------------------------------------------------

namespace {
void MyDownloadCallBack(MyStreamInfo* info, StreamEvent event) {
    Transfer& t = *info->transfer;
    switch (event) {
        case StreamEvent::OpenCompleted: {
            platform::logErrorText("Open complete\n");
            const long long size = t.expectedSize();
            if (size > 0) {
                info->fileSize = size;
                platform::logErrorf("File size is %lld\n", size);
            } else {
                platform::logErrorText("File size is unknown\n");
            }
            break;
        }
        case StreamEvent::HasBytesAvailable: {
            const long n = t.read(info->buffer, kFTPBufferSize);
            if (n <= 0) break;
            if (std::fwrite(info->buffer, 1, static_cast<size_t>(n), info->writeStream) !=
                static_cast<size_t>(n)) {
                platform::logErrorf("CFWriteStreamWrite returned %ld\n", -1L);
                MyStreamInfoDestroy(info);
                stopCurrentLoop();
                return;
            }
            info->totalBytesWritten += static_cast<int32_t>(n);
            if (info->fileSize <= 0) info->fileSize = t.expectedSize() > 0 ? t.expectedSize() : 0;
            if (info->fileSize > 0)
                platform::logErrorf("\r%.0f%%",
                                    100.0 * info->totalBytesWritten / static_cast<double>(info->fileSize));
            break;
        }
        case StreamEvent::ErrorOccurred:
            platform::logErrorf("CFReadStreamGetError returned (%d, %ld)\n", t.errorDomain(),
                                static_cast<long>(t.errorCode()));
            MyStreamInfoDestroy(info);
            stopCurrentLoop();
            break;
        case StreamEvent::EndEncountered: {
            long n;
            while ((n = t.read(info->buffer, kFTPBufferSize)) > 0)
                std::fwrite(info->buffer, 1, static_cast<size_t>(n), info->writeStream);
            platform::logErrorText("\nDownload complete\n");
            MyStreamInfoDestroy(info);
            stopCurrentLoop();
            break;
        }
        default:
            platform::logErrorf("Received unexpected CFStream event (%d)", static_cast<int>(event));
            break;
    }
}
}  // namespace

bool MySimpleDownload(const std::string& url, const std::string& destinationDirectory,
                      const std::string& user, const std::string& password) {
    if (destinationDirectory.empty() || destinationDirectory.back() != '/') {
        platform::logErrorText("Download destination must be a directory.\n");
        return false;
    }
    const std::string name = lastComponent(url);
    if (name.empty() || name == "." || name == "..") {
        platform::logErrorText("CFWriteStreamOpen failed\n");
        return false;
    }
    std::FILE* file = std::fopen((destinationDirectory + name).c_str(), "wb");
    if (!file) {
        platform::logErrorText("CFWriteStreamOpen failed\n");
        return false;
    }
    startTransfer(Transfer::Kind::FtpDownload, url, user, password, MyStreamInfoCreate(nullptr, file),
                  MyDownloadCallBack);
    return true;
}

// ---- Listing ---------------------------------------------------------------------------------

bool parseListLine(const std::string& text, FTPListEntry& out) {
    FTPListEntry e;  // the caller's entry changes only when the line is one
    std::string line = text;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::istringstream in(line);
    std::string links, month, day, timeOrYear;
    if (!(in >> e.mode >> links >> e.owner >> e.group >> e.size >> month >> day >> timeOrYear)) return false;
    if (e.mode.size() != 10 || !std::strchr("-dlcbps", e.mode[0])) return false;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int m = -1;
    for (int k = 0; k < 12; ++k)
        if (month == months[k]) m = k;
    if (m < 0) return false;
    const int d = std::atoi(day.c_str());
    int year;
    std::string hhmm;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    if (timeOrYear.find(':') != std::string::npos) {
        hhmm = timeOrYear;
        year = today.tm_year + 1900;
        if (m > today.tm_mon + 1) --year;  // a date ahead of today is last year's
    } else {
        year = std::atoi(timeOrYear.c_str());
        hhmm = "00:00";
    }
    if (hhmm.size() == 4) hhmm = "0" + hhmm;
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", m + 1, d, year % 100);
    e.date = date;
    e.time = hhmm;
    std::string rest;
    std::getline(in, rest);
    const size_t start = rest.find_first_not_of(' ');
    rest = start == std::string::npos ? std::string() : rest.substr(start);
    e.link.clear();
    if (e.mode[0] == 'l') {
        const size_t arrow = rest.find(" -> ");
        if (arrow != std::string::npos) {
            e.link = rest.substr(arrow + 4);
            rest = rest.substr(0, arrow);
        }
    }
    e.name = rest;
    if (e.name.empty()) return false;
    out = std::move(e);
    return true;
}

void MyPrintDirectoryListing(const FTPListEntry& e) {
    std::string line = e.mode + "  ";  // the mode text ends in a blank, then the separator
    char buf[96];
    std::snprintf(buf, sizeof buf, "%9s%9s%9lld %10s %5s ", e.owner.c_str(), e.group.c_str(), e.size,
                  e.date.c_str(), e.time.c_str());
    line += buf;
    line += e.name;
    if (!e.link.empty()) line += " -> " + e.link;
    line += "\n";
    platform::logErrorText(line);
}

namespace {
// Prints every whole line of the buffer; the rest stays as left-over. False on a line that
// does not fit the buffer.
bool parseListing(MyStreamInfo& info, bool atEnd) {
    size_t start = 0;
    const size_t used = static_cast<size_t>(info.leftOverByteCount);
    for (;;) {
        const void* nl = std::memchr(info.buffer + start, '\n', used - start);
        size_t end;
        if (nl)
            end = static_cast<size_t>(static_cast<const uint8_t*>(nl) - info.buffer);
        else if (atEnd && start < used)
            end = used;
        else
            break;
        FTPListEntry entry;
        const std::string line(reinterpret_cast<const char*>(info.buffer + start), end - start);
        if (parseListLine(line, entry)) MyPrintDirectoryListing(entry);
        start = std::min(end + 1, used);
        if (start >= used) break;
    }
    std::memmove(info.buffer, info.buffer + start, used - start);
    info.leftOverByteCount = static_cast<int32_t>(used - start);
    return info.leftOverByteCount < static_cast<int32_t>(kFTPBufferSize);
}

void MyDirectoryListingCallBack(MyStreamInfo* info, StreamEvent event) {
    Transfer& t = *info->transfer;
    switch (event) {
        case StreamEvent::OpenCompleted: platform::logErrorText("Open complete\n"); break;
        case StreamEvent::HasBytesAvailable:
        case StreamEvent::EndEncountered: {
            long n;
            while (info->leftOverByteCount < static_cast<int32_t>(kFTPBufferSize) &&
                   (n = t.read(info->buffer + info->leftOverByteCount,
                               kFTPBufferSize - static_cast<size_t>(info->leftOverByteCount))) > 0) {
                info->leftOverByteCount += static_cast<int32_t>(n);
                if (!parseListing(*info, false)) {
                    platform::logErrorText("CFFTPCreateParsedResourceListing parse failure\n");
                    MyStreamInfoDestroy(info);
                    stopCurrentLoop();
                    return;
                }
            }
            if (event == StreamEvent::EndEncountered) {
                parseListing(*info, true);
                platform::logErrorText("Listing complete\n");
                MyStreamInfoDestroy(info);
                stopCurrentLoop();
            }
            break;
        }
        case StreamEvent::ErrorOccurred:
            platform::logErrorf("CFReadStreamGetError returned (%d, %ld)\n", t.errorDomain(),
                                static_cast<long>(t.errorCode()));
            MyStreamInfoDestroy(info);
            stopCurrentLoop();
            break;
        default: break;
    }
}
}  // namespace

bool MySimpleDirectoryListing(const std::string& url, const std::string& user, const std::string& password) {
    std::string folder = url;
    if (folder.empty() || folder.back() != '/') folder += '/';
    startTransfer(Transfer::Kind::FtpList, folder, user, password, MyStreamInfoCreate(nullptr, nullptr),
                  MyDirectoryListingCallBack);
    return true;
}

// ---- Entry -----------------------------------------------------------------------------------

int mainCFFTP(int mode, const char* url, const char* fileName, const char* user, const char* password,
              const char* filePath) {
    platform::logText(" mainCFFTP");
    const std::string address = url ? url : "";
    bool started = false;
    switch (mode) {
        case kFTPUpload:
            started = MySimpleUpload(address, fileName ? fileName : "", user ? user : "",
                                     password ? password : "", filePath ? filePath : "");
            if (!started) platform::logErrorText("MySimpleUpload failed\n");
            break;
        case kFTPListing:
            started = MySimpleDirectoryListing(address, "", "");
            if (!started) platform::logErrorText("MySimpleDirectoryListing failed\n");
            break;
        case kFTPDownload: {
            char cwd[4096];
            const std::string destination =
                ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
            platform::logf("destinationURL %s\n", destination.c_str());
            platform::logText("MySimpleDownload ");
            started = MySimpleDownload(address, destination, user ? user : "", password ? password : "");
            if (!started) platform::logErrorText("MySimpleDownload failed\n");
            break;
        }
        default: break;
    }
    if (firsttimemainCFFTP.load() == 1) {
        if (started) threadLoop().run();
        firsttimemainCFFTP.store(0);
    }
    return 0;
}
