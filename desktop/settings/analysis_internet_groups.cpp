// "Xelo4Analyze" (the FFT pane's choices, 21 rows) and "Xelo4Internet" (the live web
// link's addresses and names, 7 rows). Both decoders only store; the readers re-apply.
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/network/globals.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/credentials.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"
#include "platform/foundation/log.h"

namespace settings {

namespace {

using namespace access;

// [analysis] ---------------------------------------------------------------------------
namespace gate {
constexpr int kPolaritySwitches = 40953;  // rows 19, 20
}

constexpr Row intRow(IntGetter get, IntSetter set, const char* trace, int gate = 0) {
    Row r = intCell(get, set);
    r.trace = trace;
    r.gate = gate;
    return r;
}

#define XELO_ANALYSIS_ROW(name) intRow(scalarI<name>, setScalarI<name>, #name "=%d")
const Row kAnalysisRows[] = {
    Row{},
    XELO_ANALYSIS_ROW(DCcutONed),
    XELO_ANALYSIS_ROW(ACcutONed),
    XELO_ANALYSIS_ROW(setDCNumber),
    XELO_ANALYSIS_ROW(setACNumber),
    XELO_ANALYSIS_ROW(setCoherenceLevel),
    XELO_ANALYSIS_ROW(setGain1Number),
    XELO_ANALYSIS_ROW(setGain2Number),
    XELO_ANALYSIS_ROW(setGain3Number),
    XELO_ANALYSIS_ROW(setGain4Number),
    XELO_ANALYSIS_ROW(calculationSelectX),
    XELO_ANALYSIS_ROW(calculatePeakSelectX),
    XELO_ANALYSIS_ROW(setAverageTime),
    XELO_ANALYSIS_ROW(setAutoGain),
    XELO_ANALYSIS_ROW(LOGpowerONed),
    XELO_ANALYSIS_ROW(FFTpointX),
    XELO_ANALYSIS_ROW(windowSelectX),
    XELO_ANALYSIS_ROW(FFTcalculationSelectX),
    XELO_ANALYSIS_ROW(fftp512Band),
    intRow(scalarI<ShowReverseWaveX>, setScalarI<ShowReverseWaveX>, "ShowReverseWaveX=%d",
           gate::kPolaritySwitches),
    intRow(scalarI<ReversPolarityX>, setScalarI<ReversPolarityX>, "ReversPolarityX=%d",
           gate::kPolaritySwitches),
};
#undef XELO_ANALYSIS_ROW
static_assert(std::size(kAnalysisRows) == 21);

const Group kAnalysis{"Xelo4Analyze",
                      "putXelo4Analyze",
                      Shape::Single,
                      1,
                      false,
                      kAnalysisRows,
                      "totalNumberOfInfoX putXelo4Analyze=%d",
                      "totalNumberOfInfoX=%d"};

// [internet] ---------------------------------------------------------------------------
// Row 3 never carries the password: it is written empty. A file of an older writer that
// holds one in clear hands it to the credential file; an empty row takes the password
// stored there for the restored address and user.
//
// A file from someone else must not send this user's uploads elsewhere, nor plant a
// password: the group is decoded aside first, and what would change the upload account,
// or store a password, waits for the user's agreement (settingsHooks).
std::string noPassword(int, int) { return std::string(); }

// The password row of the file being decoded: kept aside until the group is agreed to.
struct PasswordRow {
    bool read = false;
    std::string text;
};
PasswordRow* passwordRow = nullptr;

void setPassword(int, int, std::string_view text) {
    if (passwordRow) {
        passwordRow->read = true;
        passwordRow->text = std::string(text);
    }
}

struct InternetRows {
    std::string address, user, upStream, download, downStream;
};

InternetRows currentRows() {
    return {UploadFTPaddressX, usernameX, upStreamNameX, DownloadHTTPaddressX, downStreamNameX};
}

void putRows(const InternetRows& r) {
    UploadFTPaddressX = r.address;
    usernameX = r.user;
    upStreamNameX = r.upStream;
    DownloadHTTPaddressX = r.download;
    downStreamNameX = r.downStream;
}

const Row kInternetRows[] = {
    Row{},
    textCell(scalarS<UploadFTPaddressX>, setScalarS<UploadFTPaddressX>),
    textCell(scalarS<usernameX>, setScalarS<usernameX>),
    textCell(noPassword, setPassword),
    textCell(scalarS<upStreamNameX>, setScalarS<upStreamNameX>),
    textCell(scalarS<DownloadHTTPaddressX>, setScalarS<DownloadHTTPaddressX>),
    textCell(scalarS<downStreamNameX>, setScalarS<downStreamNameX>),
};
static_assert(std::size(kInternetRows) == 7);

const Group kInternet{"Xelo4Internet",
                      "putXelo4Internet",
                      Shape::Single,
                      1,
                      false,
                      kInternetRows,
                      "totalNumberOfInfoX putXelo4Internet=%d",
                      "totalNumberOfInfoX=%d"};

}  // namespace

const Group& analyzeGroup() { return kAnalysis; }
const Group& internetGroup() { return kInternet; }

}  // namespace settings

std::optional<std::string> getXelo4Analyze(int row) {
    return settings::encodeElement(settings::analyzeGroup(), row, 0);
}
void putXelo4Analyze(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::analyzeGroup(), document, version);
}

std::optional<std::string> getXelo4Internet(int row) {
    // The password the user typed is kept for the account being saved, so reading this
    // document again in another session finds it.
    if (row == 3 && !passwordX.empty()) {
        auto stored = settings::loadInternetPassword(UploadFTPaddressX, usernameX);
        if (!stored || *stored != passwordX)
            settings::storeInternetPassword(UploadFTPaddressX, usernameX, passwordX);
    }
    return settings::encodeElement(settings::internetGroup(), row, 0);
}
void putXelo4Internet(const platform::PlistValue& document, int version) {
    using settings::InternetRows;
    const InternetRows before = settings::currentRows();
    settings::PasswordRow password;
    settings::passwordRow = &password;
    settings::decodeGroup(settings::internetGroup(), document, version);
    settings::passwordRow = nullptr;
    const InternetRows file = settings::currentRows();
    settings::putRows(before);

    const bool sameAccount = file.address == before.address && file.user == before.user;
    const std::optional<std::string> stored = settings::loadInternetPassword(file.address, file.user);
    // An account this machine already holds a password for was set up by the user here.
    const bool redirects = !file.address.empty() && !sameAccount && !stored;
    const bool newPassword = !password.text.empty() && stored != password.text;
    if (redirects || newPassword) {
        auto& agree = settingsHooks().agreeToInternetAccount;
        if (!agree || !agree(file.address, file.user, newPassword)) {
            platform::NSLog("The Internet settings of this file (uploads to \"%s\" as \"%s\") were left out",
                            file.address.c_str(), file.user.c_str());
            return;
        }
    }
    settings::putRows(file);
    if (!password.text.empty()) {
        passwordX = password.text;
        if (newPassword) settings::storeInternetPassword(file.address, file.user, passwordX);
    } else if (password.read || !sameAccount) {
        // No password of the restored account is known: never keep another account's.
        passwordX = stored.value_or(std::string());
    }
}
