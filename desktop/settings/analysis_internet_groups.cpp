// "Xelo4Analyze" (the FFT pane's choices, 21 rows) and "Xelo4Internet" (the live web
// link's addresses and names, 7 rows). Both decoders only store; the readers re-apply.
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/network/globals.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/credentials.h"
#include "desktop/settings/groups.h"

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
std::string noPassword(int, int) { return std::string(); }

void setPassword(int, int, std::string_view text) {
    if (!text.empty()) {
        passwordX = std::string(text);
        storeInternetPassword(UploadFTPaddressX, usernameX, passwordX);
        return;
    }
    // No password of the restored account is known: never keep another account's.
    passwordX = loadInternetPassword(UploadFTPaddressX, usernameX).value_or(std::string());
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
    settings::decodeGroup(settings::internetGroup(), document, version);
}
