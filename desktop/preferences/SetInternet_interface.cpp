// The interface "SetInternet": the Internet pane of the Preferences window (tab 6), a
// SetInternet with controls. The upload and download sections each hold their settings,
// switch, OK/Err indicators and read-outs; a status row at the top holds the twins.
#include "desktop/preferences/SetInternet_interface.h"

#include "desktop/network/SetInternet.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/appkit/interface.h"

using platform::Control;

namespace {

using S = SetInternet;
constexpr double kWidth = 770;

// A switch (check box) or an indicator (a toggle the link sets, not the user).
platform::Button* button(PaneLayout& l, S& p, S::ButtonRole role, bool twin, double width,
                         const char* title) {
    const std::string name = std::string(S::buttonName(role)) + (twin ? "B" : "");
    const bool isSwitch = role == S::kUploadStart || role == S::kDownLoadStart;
    platform::Button* b = isSwitch ? l.add<platform::Button>(width, title, platform::ButtonType::Switch)
                                   : l.add<platform::Button>(width, "", platform::ButtonType::Toggle);
    b->setIdentifier(name);
    if (isSwitch) {
        if (role == S::kUploadStart)
            b->setAction(&p, twin ? &S::UploadStartB : &S::UploadStart);
        else
            b->setAction(&p, twin ? &S::DownLoadStartB : &S::DownLoadStart);
    } else {
        b->setEnabled(false);
    }
    (twin ? p.twins : p.buttons)[role] = b;
    return b;
}

platform::TextField* field(PaneLayout& l, double labelWidth, const char* label, double width,
                           const char* outlet, void (S::*action)(Control*), S& p) {
    l.row(28);
    l.label(labelWidth, label);
    platform::TextField* f = l.input(width, outlet);
    f->setAction(&p, action);
    return f;
}

platform::TextField* readout(PaneLayout& l, double width, const char* outlet) {
    platform::TextField* f = l.display(width, outlet);
    f->setBordered(true);
    f->setIntValue(0);
    return f;
}

void directionRow(PaneLayout& l, S& p, S::ButtonRole start, S::ButtonRole ok, S::ButtonRole err,
                  const char* title, bool twin) {
    button(l, p, start, twin, 110, title);
    button(l, p, ok, twin, 44, "");
    button(l, p, err, twin, 44, "");
}

void buildSetInternetPane(SubViewController& owner) {
    auto pane = std::make_shared<S>();
    S& p = *pane;
    PaneLayout l(p.view, kWidth, 430);

    l.row(30);
    l.label(60, "Status");
    directionRow(l, p, S::kUploadStart, S::kUpload, S::kUploadError, "Upload", true);
    l.skip(30);
    directionRow(l, p, S::kDownLoadStart, S::kDownLoad, S::kDownLoadError, "Download", true);

    l.row(34);
    l.label(400, "Upload (FTP): the live block of the newest samples, once a second");
    p.UploadFTPaddress =
        field(l, 130, "FTP address", 560, "UploadFTPaddress", &S::sendUploadFTPaddressText, p);
    p.username = field(l, 130, "User name", 240, "username", &S::sendusernameText, p);
    p.password = field(l, 130, "Password", 240, "password", &S::sendpasswordText, p);
    p.password->setSecure(true);
    p.upStreamName = field(l, 130, "File name", 240, "upStreamName", &S::sendupStreamNameText, p);
    l.row(30);
    l.skip(136);
    directionRow(l, p, S::kUploadStart, S::kUpload, S::kUploadError, "Upload", false);
    l.label(90, "Sample index");
    p.uploadTimePoint = readout(l, 100, "uploadTimePoint");

    l.row(34);
    l.label(400, "Download (HTTP): the address followed by the file name");
    p.DownloadHTTPaddress =
        field(l, 130, "HTTP address", 560, "DownloadHTTPaddress", &S::sendDownloadHTTPaddressText, p);
    p.downStreamName = field(l, 130, "File name", 240, "downStreamName", &S::senddownStreamNameText, p);
    l.row(30);
    l.skip(136);
    directionRow(l, p, S::kDownLoadStart, S::kDownLoad, S::kDownLoadError, "Download", false);
    l.label(90, "Sample index");
    p.downloadTimePoint = readout(l, 100, "downloadTimePoint");
    l.label(110, "Samples lost");
    p.downloadDataDrop = readout(l, 80, "downloadDataDrop");

    p.awakeFromNib();
    auto view = std::move(p.view);
    owner.hold(pane, std::move(view));
}

}  // namespace

void registerSetInternetInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetInternet", buildSetInternetPane);
}
