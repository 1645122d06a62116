// The application controller's auto-save intervals, the byte order of loaded channel data,
// and the channel backups with their folder.
#include <filesystem>
#include <string>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/script/applescript.h"

namespace {

// "/Users/Shared/XeloBackups" (a sound instance's own, "XelosoundABackups" ..) while the
// default folder is in use, else the chosen one.
std::string backupFolderText() {
    return AMSerialPort::backupFolderChosen() ? AMSerialPort::backupFolder()
                                              : "/Users/Shared/" + platform::selfApplicationName() + "Backups";
}

int confirm(const std::string& title, const char* message) {
    platform::Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    alert.addButtonWithTitle("OK");
    alert.addButtonWithTitle("CANCEL");
    return alert.runModal() == platform::NSAlertFirstButtonReturn ? 1 : -1;
}

}  // namespace

void AMAppController::setAutoSaveInterval(MenuOutlet item) {
    AMInputStream& stream = AMInputStream::sharedAMInputStream();
    for (const MenuRadioGroup& family : {menu_groups::kAutoSaveData, menu_groups::kAutoSavePreSet}) {
        if (!family.contains(item)) continue;
        const int minutes =
            menu_groups::kAutoSaveMinutes[static_cast<int>(item) - static_cast<int>(family.first)];
        tickRadio(item);
        if (family.first == menu_groups::kAutoSaveData.first)
            stream.setTimeforAutoSaveData(minutes);
        else
            stream.setTimeforAutoSavePreSetData(minutes);
    }
}

void AMAppController::setDataSwap(platform::Control*) {
    DataSwap = 1;
    tickRadio(MenuOutlet::setDataSwapONMenuItem);
}

void AMAppController::setDataSwapOFF(platform::Control*) {
    DataSwap = 0;
    tickRadio(MenuOutlet::setDataSwapOFFMenuItem);
}

void AMAppController::setselectOpenAction(platform::Control*) {
    const int answer = confirm(
        "Are you sure to load backup brain data file ? (" + backupFolderText() + "/CHnDATA.xelo) n=0..4 ",
        "The current brain data will overwrite by backup brain data file, then play backup "
        "brain data file. Can not undo.");
    if (answer == 1) AMSerialPort::sharedAMSerialPort().openDataFromBackup(maxploop);
    setPlayMode();
}

void AMAppController::setselectSaveAction(platform::Control*) {
    const int answer = confirm("Are you sure to save brain data to back up file ? (" + backupFolderText() +
                                   "/CHnDATA.xelo)  n=0..4 ",
                               "The back up file will overwrite by current brain data. Can not undo.");
    if (answer == 1) AMSerialPort::sharedAMSerialPort().saveDataBackup();
}

void AMAppController::setBackupFile(platform::Control*) {
    if (BackupPathText) BackupPathText->setStringValue(AMSerialPort::backupFolder());
    showTheWindow(BackupPathWindow);
}

void AMAppController::browseBackupFile(platform::Control*) {
    const std::filesystem::path current =
        BackupPathText ? BackupPathText->stringValue() : AMSerialPort::backupFolder();
    platform::SavePanel panel;
    panel.beginSheetForDirectory(current.parent_path().string(), current.filename().string(),
                                 BackupPathWindow, [this](platform::SavePanel& p, int returnCode) {
                                     browseCaptureFilePanelDidEnd(p.filename(), returnCode);
                                 });
}

void AMAppController::browseCaptureFilePanelDidEnd(const std::string& chosen, int returnCode) {
    if (returnCode != platform::NSOKButton) return;
    const std::string folder = std::filesystem::path(chosen).parent_path().string();
    if (folder.empty()) return;
    if (BackupPathText) BackupPathText->setStringValue(folder);
    AMSerialPort::setBackupFolder(folder);
    platform::logf("BackupPathText outCHARs = %s\n", folder.c_str());
}

void AMAppController::setOKBackupPathTextAction(platform::Control*) {
    if (BackupPathText) {
        // The default folder shown unchanged keeps the default (and its texts).
        const std::string typed = BackupPathText->stringValue();
        if (typed.empty() || typed == AMSerialPort::defaultBackupFolder())
            AMSerialPort::setBackupFolder({});
        else if (std::filesystem::path(typed).is_absolute())
            AMSerialPort::setBackupFolder(typed);
        else
            platform::logf("The backup folder must be a full path: %s\n", typed.c_str());
    }
    if (BackupPathWindow && BackupPathWindow->isOpen()) BackupPathWindow->close();
}
