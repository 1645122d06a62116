#include "desktop/neurofeedback/session_report.h"

#include <algorithm>
#include <iterator>

#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/threshold_session.h"
#include "desktop/neurofeedback/training_globals.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;

namespace neurofeedback {

// [values] ------------------------------------------------------------------------------

void computeSessionAverage() {
    const int n = TotalCountExceeds + TotalCountInRange + TotalCountFailsToExceed;
    double sum;
    double count = n;
    switch (selectHemisphericModeX) {
        case 1: sum = LevelCH1total; break;
        case 2: sum = LevelCH2total; break;
        // n counts the comparisons of both sides already.
        case 0:
            sum = LevelCH1total + LevelCH2total;
            count = 2.0 * n;
            break;
        default: return;
    }
    LevelTotalAV = n > 0 ? static_cast<float>(sum / count) : 0.0f;
}

namespace {

// The run whose average and length each protocol's sums hold last: a report asked for
// again in the same run opens again without counting the run twice.
int countedRun[kProtocols] = {-1, -1, -1, -1, -1, -1, -1};

float share(int count, int n) {
    return n > 0 ? static_cast<float>(static_cast<double>(count) * 100.0 / n) : 0.0f;
}
float per(float sum, int count) {
    return count > 0 ? static_cast<float>(static_cast<double>(sum) / count) : 0.0f;
}

}  // namespace

void resetCountedRuns() { std::fill(std::begin(countedRun), std::end(countedRun), -1); }

bool reportOperation(int protocol) {
    const ProtocolTotals* totals = protocolTotals(protocol);
    if (!totals) return false;
    computeSessionAverage();
    ShowBarDisplay = 0;
    if (countedRun[protocol] != trainingRunNumber()) {
        countedRun[protocol] = trainingRunNumber();
        *totals->levelSum += LevelTotalAV;
        *totals->lengthSum += static_cast<float>(sessionlength);
    }
    return platform::loadNibNamed(totals->reportInterface);
}

void goReportWindow(int protocol) {
    openReportX = 1;
    reportOperation(protocol);
}

void computeReport() {
    computeSessionAverage();
    if (sessionlength == 0) sessionlength = 1;
    const ProtocolTotals* totals = protocolTotals(selectProtocolX);
    if (!totals) return;
    const int n = TotalCountExceeds + TotalCountInRange + TotalCountFailsToExceed;
    const int sessions = *totals->sessions;
    percentExcceds_value = share(TotalCountExceeds, n);
    percentTarget_value = share(TotalCountInRange, n);
    percentLower_value = share(TotalCountFailsToExceed, n);
    averageAmplitude_value = LevelTotalAV;
    averageCohernce_value = 0;
    totalNsessions_value = static_cast<float>(sessions);
    averagelengthSession_value = per(*totals->lengthSum, sessions);
    averageAmplitudeALLsessions_value = per(*totals->levelSum, sessions);
    averageCoherenceALLSessions_value = 0;
}

// [family] ------------------------------------------------------------------------------

ReportFamilyHooks& reportFamilyHooks() {
    static ReportFamilyHooks hooks{
        [] {
            openReportX = 0;
            platform::loadNibNamed(beginTrainingStage(selectHemisphericModeX == 0));
        },
        [] { platform::loadNibNamed(beginSetupStage()); },
    };
    return hooks;
}

// [window] ------------------------------------------------------------------------------

namespace {

struct ReportRow {
    const char* name;    // the value's name
    const char* outlet;  // its field's name, the field's identifier
    const char* title;
    const float* value;
    bool integer;
};
const ReportRow kRows[] = {
    {"percentExcceds", "displayHerepercentExcceds", "Exceeds the reward threshold (%)", &percentExcceds_value,
     false},
    {"percentTarget", "displayHerepercentTarget", "In the target range (%)", &percentTarget_value, false},
    {"percentLower", "displayHerepercentLower", "Fails to exceed the low threshold (%)", &percentLower_value,
     false},
    {"averageAmplitude", "displayHereaverageAmplitude", "Average amplitude", &averageAmplitude_value, false},
    {"averageCohernce", "displayHereaverageCohernce", "Average coherence", &averageCohernce_value, false},
    {"totalNsessions", "displayHeretotalNsessions", "Sessions", &totalNsessions_value, true},
    {"averagelengthSession", "displayHereavergelengthSession", "Average session length (minutes)",
     &averagelengthSession_value, false},
    {"averageAmplitudeALLsessions", "displayHereaverageAmplitudeALLsessions",
     "Average amplitude of all sessions", &averageAmplitudeALLsessions_value, false},
    {"averageCoherenceALLSessions", "displayHereaverageCoherenceALLSessions",
     "Average coherence of all sessions", &averageCoherenceALLSessions_value, false},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

std::vector<std::unique_ptr<SessionReportWindow>>& openWindows() {
    static std::vector<std::unique_ptr<SessionReportWindow>> windows;
    return windows;
}

constexpr double kWidth = 460, kHeight = 440;

}  // namespace

struct SessionReportWindow::Fields {
    platform::TextField* protocolName = nullptr;
    platform::TextField* clientName = nullptr;
    platform::TextField* hemispheres = nullptr;
    platform::TextField* values[kRowCount] = {};
};

SessionReportWindow::SessionReportWindow(int protocol)
    : protocol_(protocol), fields_(std::make_unique<Fields>()) {
    build();
}

SessionReportWindow::~SessionReportWindow() = default;

void SessionReportWindow::build() {
    const ProtocolTotals* totals = protocolTotals(protocol_);
    window_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        std::string("EEG neurofeedback Report: ") + totals->name);
    platform::View& v = window_->contentView();
    // Fields carry the names of their outlets: "displayHere" and the value's name.
    auto text = [&](double x, double y, double w, const std::string& value, const char* name) {
        auto label = platform::TextField::label(NSMakeRect(x, y, w, 20), value);
        if (*name) label->setIdentifier(std::string("displayHere") + name);
        auto* field = label.get();
        v.addSubview(std::move(label));
        return field;
    };
    double y = v.frame().size.height - 36;
    fields_->protocolName = text(20, y, 420, std::string(totals->name) + " session report", "protocolName");
    y -= 26;
    fields_->clientName = text(20, y, 260, clientNameX, "clientName");
    fields_->hemispheres = text(290, y, 150, "Both hemispheres", "hemispheres");
    y -= 36;
    for (int r = 0; r < kRowCount; ++r) {
        text(20, y, 300, kRows[r].title, "");
        auto* value = v.add<platform::TextField>(NSMakeRect(330, y - 1, 110, 22), "", false);
        value->setIdentifier(kRows[r].outlet);
        fields_->values[r] = value;
        y -= 28;
    }
    struct ButtonRow {
        const char* title;
        void (SessionReportWindow::*action)(platform::Control*);
    };
    const ButtonRow buttons[] = {
        {"Beta Report", &SessionReportWindow::EEGSpectrumBetaReportX},
        {"SMR Report", &SessionReportWindow::EEGSpectrumSMRReportX},
        {"Alpha-Theta Report", &SessionReportWindow::EEGSpectrumAlphaThetaReportX},
        {"Start", &SessionReportWindow::EEGSpectrumX},
        {"Set Up", &SessionReportWindow::EEGSpectrumSettingX},
    };
    double x = 20;
    y -= 12;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (i == 3) {
            x = 20;
            y -= 34;
        }
        auto* b = v.add<platform::Button>(NSMakeRect(x, y, 134, 28), buttons[i].title);
        b->setIdentifier(buttons[i].title);
        b->setAction(this, buttons[i].action);
        x += 140;
    }
}

void SessionReportWindow::doReport() {
    computeReport();
    showValues();
}

void SessionReportWindow::showValues() {
    if (selectHemisphericModeX == 1) fields_->hemispheres->setStringValue("Left hemisphere");
    if (selectHemisphericModeX == 2) fields_->hemispheres->setStringValue("Right hemisphere");
    fields_->clientName->setStringValue(clientNameX);
    for (int r = 0; r < kRowCount; ++r) {
        if (kRows[r].integer)
            fields_->values[r]->setIntValue(static_cast<int>(*kRows[r].value));
        else
            fields_->values[r]->setFloatValue(*kRows[r].value);
    }
}

platform::TextField* SessionReportWindow::field(const std::string& name) const {
    if (name == "hemispheres") return fields_->hemispheres;
    if (name == "protocolName") return fields_->protocolName;
    if (name == "clientName") return fields_->clientName;
    for (int r = 0; r < kRowCount; ++r)
        if (name == kRows[r].name) return fields_->values[r];
    return nullptr;
}

void SessionReportWindow::EEGSpectrumBetaReportX(platform::Control*) { reportOperation(0); }
void SessionReportWindow::EEGSpectrumSMRReportX(platform::Control*) { reportOperation(1); }
void SessionReportWindow::EEGSpectrumAlphaThetaReportX(platform::Control*) { reportOperation(2); }

void SessionReportWindow::EEGSpectrumX(platform::Control*) {
    closeXWindow();
    if (reportFamilyHooks().startSession) reportFamilyHooks().startSession();
}

void SessionReportWindow::EEGSpectrumSettingX(platform::Control*) {
    closeXWindow();
    if (reportFamilyHooks().backToSetup) reportFamilyHooks().backToSetup();
}

void SessionReportWindow::closeXWindow() {
    platform::NSLog("closeXWindow");
    if (window_) window_->close();
}

std::vector<SessionReportWindow*> openReportWindows() {
    std::vector<SessionReportWindow*> out;
    for (const auto& w : openWindows()) out.push_back(w.get());
    return out;
}

namespace {

void buildReportWindow(int protocol) {
    auto report = std::make_unique<SessionReportWindow>(protocol);
    SessionReportWindow* r = report.get();
    platform::Window& w = *r->window();
    w.willClose = [r](platform::Window&) { platform::releaseClosed(openWindows(), r); };
    // The window's set-up fills the report while the report is the stage; otherwise the
    // fields show the values as they stand.
    if (openReportX == 1)
        r->doReport();
    else
        r->showValues();
    w.center();
    w.makeKeyAndOrderFront();
    openWindows().push_back(std::move(report));
}

}  // namespace

void registerSessionReportInterfaces() {
    for (int p = 0; p < kProtocols; ++p)
        platform::InterfaceRegistry::shared().add(protocolTotals(p)->reportInterface,
                                                  [p] { buildReportWindow(p); });
}

}  // namespace neurofeedback
