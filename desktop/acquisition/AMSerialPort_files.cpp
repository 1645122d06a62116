// [files] Channel backups, the old two-channel files, the live web block, and the
// end-of-recording hand-over of the four-port and nibble devices.
//
// Sections: backups | old files | live web block | end of recording
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/acquisition/position.h"
#include "desktop/acquisition/serial_layer.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/shared_text.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace fs = std::filesystem;

// ---- Backups ------------------------------------------------------------------------------

namespace {

using backupset::fileName;

std::optional<std::vector<uint8_t>> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

namespace {
// The folder chosen on the backup-path sheet; empty while the default is in use. The
// auto-save thread and the document writer read it while the main thread may change it.
platform::SharedText<4095>& chosenBackupFolder() {
    static platform::SharedText<4095> folder;
    return folder;
}
}  // namespace

std::string AMSerialPort::defaultBackupFolder() {
    // Each program its own: a sound instance's full save must not replace Xelo's backup.
    return (platform::paths::sharedFolder() / (platform::selfApplicationName() + "Backups")).string();
}

std::string AMSerialPort::backupFolder() {
    std::string chosen = chosenBackupFolder().get();
    return chosen.empty() ? defaultBackupFolder() : chosen;
}

void AMSerialPort::setBackupFolder(const std::string& folder) { chosenBackupFolder().store(folder); }

bool AMSerialPort::backupFolderChosen() { return !chosenBackupFolder().get().empty(); }

namespace {

// Where older versions kept every program's backups.
fs::path sharedBackupFolder() { return platform::paths::sharedFolder() / "XeloBackups"; }

// Where a load of the backups with this extension reads: the backup folder, or, while the
// default one holds none, the shared folder of older versions when that one holds them.
fs::path backupFolderToRead(const std::string& extension) {
    const fs::path own = AMSerialPort::backupFolder();
    if (AMSerialPort::backupFolderChosen() || own == sharedBackupFolder()) return own;
    auto holdsBackups = [&extension](const fs::path& folder) {
        std::error_code ec;
        if (fs::exists(folder / backupset::listName(extension), ec)) return true;
        for (int channel = 0; channel <= 4; ++channel)
            if (fs::exists(folder / fileName(channel, extension), ec)) return true;
        return false;
    };
    if (!holdsBackups(own) && holdsBackups(sharedBackupFolder())) {
        platform::NSLog("No backup in %s: reading the one an older version left in %s", own.c_str(),
                        sharedBackupFolder().c_str());
        return sharedBackupFolder();
    }
    return own;
}

}  // namespace

bool AMSerialPort::saveDataBackup() {
    if (serialLayerEdition().backupRestartsRecording) ploopStart = 0;
    const fs::path folder = backupFolder();
    const std::string extension = backupset::commandExtension();
    platform::makePrivateFolder(folder.string());
    const std::atomic<int>* saveSwitch[] = {nullptr, &setBrainDataCH1SaveX, &setBrainDataCH2SaveX,
                                            &setBrainDataCH3SaveX, &setBrainDataCH4SaveX};
    const int samples = ploop;
    bool ok = true;
    backupset::Writer set(folder.string(), extension);
    for (int channel = 0; channel <= 4; ++channel) {
        if (channel > 0 && *saveSwitch[channel] != 1) continue;
        const auto data = getDataFromBuffer(channel, 0, samples);
        if (!data) {
            platform::NSLog("Could not write the backup file %s",
                            (folder / fileName(channel, extension)).c_str());
            platform::NSBeep();
        }
        // The other files are still written.
        ok = data && set.add(channel, *data) && ok;
    }
    return set.commit() && ok;
}

bool AMSerialPort::openDataFromBackup(int) {
    const std::string extension = backupset::commandExtension();
    const fs::path folder = backupFolderToRead(extension);
    // A save a kill cut short after it had written every file is finished first.
    backupset::finishCutSave(folder.string(), extension);
    const bool all = setOpenBrainDataOnlyActionX != 0;
    const bool wanted[5] = {true, all || setBrainDataCH1X != 0, all || setBrainDataCH2X != 0,
                            all || setBrainDataCH3X != 0, all || setBrainDataCH4X != 0};
    std::optional<std::vector<uint8_t>> files[5];
    // Only files of the last save's set are taken, and only as that save wrote them.
    const auto list = backupset::readList(folder.string(), extension);
    bool anyPresent = false;
    for (int channel = 0; channel <= 4; ++channel) {
        if (!wanted[channel]) continue;
        const fs::path path = folder / fileName(channel, extension);
        files[channel] = readWhole(path);
        if (!files[channel]) {
            platform::NSLog("Backup file %s is missing; its channel is emptied.", path.c_str());
            continue;
        }
        if (!list) {
            anyPresent = true;
            continue;
        }
        const auto entry = list->find(fileName(channel, extension));
        if (entry == list->end()) {
            platform::NSLog("Backup file %s is not part of the last backup; its channel is emptied.",
                            path.c_str());
            files[channel].reset();
        } else if (!backupset::matches(entry->second, *files[channel])) {
            platform::NSLog(
                "The backup files in %s are not one set (a save was cut short); nothing was loaded.",
                folder.c_str());
            platform::NSBeep();
            return false;
        } else {
            anyPresent = true;
        }
    }
    if (!anyPresent) {
        // Emptying every channel would only lose the recording in memory.
        platform::NSLog("No backup file in %s; nothing was loaded.", folder.c_str());
        platform::NSBeep();
        return false;
    }
    // The channel imports in their order: (channel, file). A two-channel set-up copies
    // CH1 into channel 3 and CH2 into channel 4, before their own files.
    const int config = DeviceConfig;
    std::vector<std::pair<int, int>> imports{{0, 0}};
    if (wanted[1]) {
        imports.emplace_back(1, 1);
        if (config == 0 || config == 1) imports.emplace_back(3, 1);
    }
    if (wanted[2]) {
        imports.emplace_back(2, 2);
        if (config == 1) imports.emplace_back(4, 2);
    }
    if (wanted[3]) imports.emplace_back(3, 3);
    if (wanted[4]) imports.emplace_back(4, 4);
    // A channel ends with its last import; a later import replaces an earlier one.
    int last[5] = {-1, -1, -1, -1, -1};
    for (size_t k = 0; k < imports.size(); ++k) last[imports[k].first] = static_cast<int>(k);
    ploopStart = 0;
    // Missing files empty their channels first, so the length comes from the last file
    // present and the emptied channels are cleared over all of it.
    for (size_t k = 0; k < imports.size(); ++k) {
        const auto [channel, file] = imports[k];
        if (last[channel] == static_cast<int>(k) && !files[file])
            putDataToBuffer(channel, 0, platform::Data(), 0);
    }
    for (size_t k = 0; k < imports.size(); ++k) {
        const auto [channel, file] = imports[k];
        if (last[channel] == static_cast<int>(k) && files[file])
            putDataToBuffer(channel, 0, platform::Data(*files[file]), 0);
    }
    return true;
}

// ---- Old files ----------------------------------------------------------------------------

namespace {
constexpr size_t kOldFileEntries = 1076480;  // the reader's work array
constexpr int kOldFileHeader = 4096;
}  // namespace

int AMSerialPort::openOldFileToBuffer() {
    platform::NSLog("openOldFileToBuffer");
    const auto path = outCHAR.load();  // kept alive while the file is read
    return readOldFile(path->c_str(), false);
}

int AMSerialPort::openOldXeloFileToBuffer(const char* path) {
    platform::NSLog("openOldXeloFileToBuffer");
    return readOldFile(path, true);
}

int AMSerialPort::readOldFile(const char* path, bool repair) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        platform::NSLog("Failed to open openOldFileToBuffer 'dat, data'.");
        return 0;
    }
    platform::NSLog("open openOldFileToBuffer 'dat, data'.");
    std::vector<int> entry;
    entry.reserve(1 << 16);
    bool tooLong = false;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (entry.size() + 1 >= kOldFileEntries) {
            tooLong = true;
            break;
        }
        entry.push_back(static_cast<int>(bitRev8MK(static_cast<unsigned>(c))));
    }
    std::fclose(file);
    // The read that meets the end of the file stores one more entry, 0.
    entry.push_back(0);
    const int L = static_cast<int>(entry.size());
    if (tooLong) {
        platform::NSLog("openOldFileToBuffer: %s is longer than %zu bytes; not read.", path,
                        kOldFileEntries - 1);
        return 0;
    }
    platform::logf("open openOldFileToBuffer 'dat, data'%d\n", L);
    if (L - 1 < kOldFileHeader) {
        platform::NSLog("openOldFileToBuffer: %s is shorter than its header; not read.", path);
        return 0;
    }
    const int H = (L - kOldFileHeader) / 2;

    // The recording length takes the file's length before the samples go in, with room
    // for all of them, so a file longer than the current recording is not folded into
    // its last index.
    withExclusive([&] {
        if (H > maxploop) maxploop = H;
        ensureAllChannelsHoldLocked(maxploop);
    });
    BufferHold hold;
    auto place = [&](int channel, int first, int indexShift, std::atomic<int>& last) {
        for (int q = 0; q < H; ++q) {
            const size_t at = static_cast<size_t>(first + q);
            int s = entry[at] * 4 - 512;
            if (repair && s < -511) {
                s = (q > 0 && q < H - 1) ? ((entry[at - 1] + entry[at + 1]) / 2) * 4 - 512 : last.load();
            }
            putIntToBuffer(channel, q + indexShift, s);
            if (repair) last = s;
        }
    };
    place(1, kOldFileHeader, 1, BrainN0);  // channel 1 is one sample later than channel 2
    place(2, kOldFileHeader + H, 0, BrainN1);
    maxploop = H;
    recordedEnd = H;
    return H;
}

// ---- Live web block -----------------------------------------------------------------------

int AMSerialPort::openWebLiveXeloFileToBuffer(int) {
    int e[2000];
    for (int i = 0; i < 2000; ++i) e[i] = static_cast<int>(bitRev8MK(bufferLRX[i]));
    const int n = CharToInt10(bufferLRX[2003]);
    // The block comes from the network: its index field must be 1..9 decimal digits.
    bool digits = n >= 1 && n <= 9;
    double point = 0;
    for (int k = 0; digits && k < n; ++k) {
        const unsigned char c = bufferLRX[2004 + n - k];
        if (c < '0' || c > '9') digits = false;
        point += CharToInt10(c) * std::pow(10.0, k);
    }
    downloadPoint = digits ? saturatingInt(point) : 0;
    platform::logf("openWebLiveXeloFileToBuffer downloadPoint %d\n", downloadPoint.load());
    const int at = downloadPoint;
    if (!digits || at < 1000 || at > maxploop) {
        liveBlocksDropped_ += 1;
        return n;
    }
    if (numberOutZ >= at) return n;  // not newer than the last applied block

    BufferHold hold;
    auto place = [&](int base, int firstIndex, std::atomic<int>& last, int channel) {
        for (int p = 0; p < 1000; ++p) {
            int s = e[base + p] * 4 - 512;
            if (s < -511)
                s = (p >= 1 && p <= 998) ? ((e[base + p - 1] + e[base + p + 1]) / 2) * 4 - 512 : last.load();
            putIntToBuffer(channel, firstIndex + p, s);
            last = s;
        }
    };
    // Both halves of the block hold the same instants, so both channels land at the same
    // indexes.
    place(0, at - 999, BrainN0, 1);
    place(1000, at - 999, BrainN1, 2);
    numberOutZ = at;
    if (LivePlayTimePointSetupX == 1) {
        if (ploop > 1000) position::moveTo(at - 1000);
        LivePlayTimePointSetupX = 0;
    }
    return 1000;
}

// ---- End of recording ---------------------------------------------------------------------

void AMSerialPort::AutoSaveWhenRecEnd() {
    // The reader no longer blocks on the prompt, so later samples at the buffer end would
    // ask again; one hand-over per end is what the blocking form gave.
    if (endOfRecordingPending_.exchange(true)) return;
    position::setPause(0);
    if (auto& setPause = acquisitionHooks().setPause) {
        setPause(1);  // toggles the transport into pause and updates its buttons
    } else {
        position::setPause(1);
    }
    OpenQT = 1;
    ploopSyncX = 1;
    platform::NSLog("AutoSaveWhenRecEnd Pause for video brain recording");
    // The video-capture window and the prompt live on the main thread; the reader thread
    // goes on at once.
    platform::performOnMainThread([this] {
        platform::NotificationCenter::defaultCenter().post("setStartRecordVideoandBrainwaveNotification",
                                                           this);
    });
    AutoSaveX = 1;
    selectSavemessage();
}

void AMSerialPort::selectSavemessage() {
    platform::RunLoop::main().scheduleTimer(1.0, false, [this] {
        if (AutoSaveX != 0) {
            if (auto& alert = acquisitionHooks().runAlert) {
                alert("Get to Max brain data recording time.",
                      "Use Menu : Recording \n Stop Record and Save Live Video and Brain wave \n to save "
                      "BrainNote data "
                      "and video.",
                      "CANCEL");
            }
            AutoSaveX = 0;
        }
        endOfRecordingPending_ = false;
    });
}
