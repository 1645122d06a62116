#pragma once
// The session report: when a session ends the training window closes and the report of
// the session's protocol opens, showing how the comparisons fell, the session's average
// level and the protocol's totals over the sessions of this program run. The seven
// protocols share one report operation and one report window, told apart by a row of the
// protocol table (training_globals.h). Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Control;
class TextField;
class Window;
}  // namespace platform

namespace neurofeedback {

// The session's average level (LevelTotalAV) from the outcome counts and level sums; 0
// when nothing was compared. Another hemisphere mode leaves it as it was.
void computeSessionAverage();
// The report stage begins with the report of `protocol` (nothing more for a protocol
// outside 0..6): openReportX = 1, then the protocol's report operation.
void goReportWindow(int protocol);
// A protocol's report operation (setEEGSpectrumBetaReportX: and its six siblings): the
// session average, no training stage, the protocol's sums grow by the average and the
// configured length (once per session, however often the report is asked for), and the
// report window opens. False when its interface did not load (logged and beeped).
bool reportOperation(int protocol);
// The report values (doReport without its fields): the session average, a length of 0
// becomes 1, and for the current protocol the percentages and averages; a count of 0
// gives 0, never a division by it.
void computeReport();
// Forgets which runs the protocols' sums already hold, as at program start (tests).
void resetCountedRuns();

// What the report's windows ask of the training family: start a session and return to
// set-up (both from the report window's buttons). Set by the family's controller; by
// default they open the interfaces the stages name with no owner.
struct ReportFamilyHooks {
    std::function<void()> startSession;
    std::function<void()> backToSetup;
};
ReportFamilyHooks& reportFamilyHooks();

// A report window: the report values of the stage, the hemisphere, the protocol's name.
class SessionReportWindow {
  public:
    explicit SessionReportWindow(int protocol);
    ~SessionReportWindow();
    SessionReportWindow(const SessionReportWindow&) = delete;
    SessionReportWindow& operator=(const SessionReportWindow&) = delete;

    platform::Window* window() const { return window_.get(); }
    int protocol() const { return protocol_; }
    // Fills the fields from the report values (doReport).
    void doReport();
    // Shows the report values as they stand.
    void showValues();
    // The field showing a report value by its name ("percentExcceds" ..), or the
    // "hemispheres" and "protocolName" texts; null for another name.
    platform::TextField* field(const std::string& name) const;

    // Actions: the Beta, SMR and Alpha-Theta report operations (the window stays open),
    // start a session, back to set-up.
    void EEGSpectrumBetaReportX(platform::Control*);
    void EEGSpectrumSMRReportX(platform::Control*);
    void EEGSpectrumAlphaThetaReportX(platform::Control*);
    void EEGSpectrumX(platform::Control*);
    void EEGSpectrumSettingX(platform::Control*);
    void closeXWindow();

  private:
    struct Fields;
    void build();
    int protocol_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<Fields> fields_;
};

// The report windows open now, oldest first.
std::vector<SessionReportWindow*> openReportWindows();
// Registers the seven report interfaces ("AMEEGSpectrumBetaReport" ..).
void registerSessionReportInterfaces();

}  // namespace neurofeedback
