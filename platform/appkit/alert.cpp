#include "platform/appkit/alert.h"

#include "platform/appkit/window.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
Alert::AnswerPolicy& alertPolicy() {
    static Alert::AnswerPolicy policy;
    return policy;
}
std::vector<Alert::Record>& alertsShown() {
    static std::vector<Alert::Record> shown;
    return shown;
}
FilePanels::Policy& panelPolicy() {
    static FilePanels::Policy policy;
    return policy;
}
ModalPanels::Policy& modalPolicy() {
    static ModalPanels::Policy policy;
    return policy;
}
std::vector<FilePanelRequest>& panelsShown() {
    static std::vector<FilePanelRequest> shown;
    return shown;
}
}  // namespace

std::vector<std::string> Alert::buttons() const {
    if (buttons_.empty()) return {"OK"};
    return buttons_;
}

int Alert::runModal() {
    std::vector<std::string> b = buttons();
    int answer = 0;
    if (alertPolicy()) {
        // Copy: the policy may replace itself.
        AnswerPolicy policy = alertPolicy();
        answer = policy(*this);
    }
    if (answer < 0 || answer >= static_cast<int>(b.size())) answer = 0;
    alertsShown().push_back(Record{messageText, informativeText, b, answer});
    return NSAlertFirstButtonReturn + answer;
}

void Alert::beginSheetModalForWindow(Window*, std::function<void(int)> didEnd) {
    int code = runModal();
    if (didEnd) didEnd(code);
}

void Alert::setAnswerPolicy(AnswerPolicy policy) { alertPolicy() = std::move(policy); }
void Alert::resetAnswerPolicy() { alertPolicy() = nullptr; }
const std::vector<Alert::Record>& Alert::shown() { return alertsShown(); }
void Alert::clearShown() { alertsShown().clear(); }

int NSRunAlertPanel(const char* title, const char* message, const char* defaultButton,
                    const char* alternateButton, const char* otherButton) {
    Alert alert;
    alert.messageText = title ? title : "";
    alert.informativeText = message ? message : "";
    // Returns by position: default, alternate, other; a missing default shows "OK".
    std::vector<int> codes;
    alert.addButtonWithTitle(defaultButton ? defaultButton : "OK");
    codes.push_back(NSAlertDefaultReturn);
    if (alternateButton) {
        alert.addButtonWithTitle(alternateButton);
        codes.push_back(NSAlertAlternateReturn);
    }
    if (otherButton) {
        alert.addButtonWithTitle(otherButton);
        codes.push_back(NSAlertOtherReturn);
    }
    int index = alert.runModal() - NSAlertFirstButtonReturn;
    return codes[static_cast<size_t>(index)];
}

void ModalPanels::setPolicy(Policy policy) { modalPolicy() = std::move(policy); }
void ModalPanels::resetPolicy() { modalPolicy() = nullptr; }
void ModalPanels::run(Window& panel, const std::function<bool()>& running) {
    panel.setLevel(NSModalPanelWindowLevel);
    panel.makeKeyAndOrderFront();
    if (!modalPolicy()) return;
    Policy policy = modalPolicy();  // the policy may replace itself
    policy(panel, running);
}

void FilePanels::setPolicy(Policy policy) { panelPolicy() = std::move(policy); }
void FilePanels::resetPolicy() { panelPolicy() = nullptr; }
const std::vector<FilePanelRequest>& FilePanels::shown() { return panelsShown(); }
void FilePanels::clearShown() { panelsShown().clear(); }

std::optional<std::vector<std::string>> FilePanels::ask(const FilePanelRequest& request) {
    panelsShown().push_back(request);
    if (!panelPolicy()) return std::nullopt;
    Policy policy = panelPolicy();
    auto answer = policy(request);
    if (answer && answer->empty()) return std::nullopt;
    if (answer && !request.allowsMultipleSelection && answer->size() > 1) answer->resize(1);
    return answer;
}

int SavePanel::runModalForDirectory(std::string directory, std::string fileName) {
    FilePanelRequest r;
    r.save = true;
    r.directory = std::move(directory);
    r.fileName = std::move(fileName);
    if (!type_.empty()) r.allowedTypes = {type_};
    r.prompt = prompt_;
    auto answer = FilePanels::ask(r);
    if (!answer) return NSCancelButton;
    filename_ = answer->front();
    if (!type_.empty()) {
        std::string suffix = "." + type_;
        if (filename_.size() < suffix.size() ||
            filename_.compare(filename_.size() - suffix.size(), suffix.size(), suffix) != 0)
            filename_ += suffix;
    }
    return NSOKButton;
}

void SavePanel::beginSheetForDirectory(std::string directory, std::string fileName, Window*,
                                       std::function<void(SavePanel&, int)> didEnd) {
    int code = runModalForDirectory(std::move(directory), std::move(fileName));
    if (didEnd) didEnd(*this, code);
}

int OpenPanel::runModalForDirectory(std::string directory, std::string fileName,
                                    std::vector<std::string> types) {
    FilePanelRequest r;
    r.directory = std::move(directory);
    r.fileName = std::move(fileName);
    r.allowedTypes = std::move(types);
    r.prompt = prompt_;
    r.allowsMultipleSelection = multiple_;
    auto answer = FilePanels::ask(r);
    if (!answer) {
        filenames_.clear();
        return NSCancelButton;
    }
    filenames_ = *answer;
    return NSOKButton;
}

namespace {
ProgressPanel::Policy& progressPolicy() {
    static ProgressPanel::Policy policy;
    return policy;
}
std::vector<ProgressPanel::Record>& progressShown() {
    static std::vector<ProgressPanel::Record> shown;
    return shown;
}
void tellProgress(const std::string& title, std::optional<double> fraction) {
    progressShown().push_back({title, fraction});
    // Copy: the policy may replace itself.
    if (ProgressPanel::Policy policy = progressPolicy()) policy(title, fraction);
}
}  // namespace

ProgressPanel::~ProgressPanel() {
    if (shown_) tellProgress(title_, std::nullopt);
}

void ProgressPanel::report(double fraction) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (shown_ && now - lastReport_ < 0.02) return;
    lastReport_ = now;
    shown_ = true;
    tellProgress(title_, std::clamp(fraction, 0.0, 1.0));
}

void ProgressPanel::setPolicy(Policy policy) { progressPolicy() = std::move(policy); }
void ProgressPanel::resetPolicy() { progressPolicy() = nullptr; }
const std::vector<ProgressPanel::Record>& ProgressPanel::shown() { return progressShown(); }
void ProgressPanel::clearShown() { progressShown().clear(); }

}  // namespace platform
