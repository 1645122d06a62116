#pragma once
// Alerts and file panels. Main thread only.
//
// There is no user to answer a modal question in a headless run, so every alert and
// panel asks an answer policy. Tests set one to give the answer they want; the GUI
// backend installs one that shows the alert and waits for a click. Every alert shown
// is also recorded, so tests can see what the user would have been asked.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

enum : int {
    NSAlertFirstButtonReturn = 1000,
    NSAlertSecondButtonReturn = 1001,
    NSAlertThirdButtonReturn = 1002,
    NSAlertDefaultReturn = 1,
    NSAlertAlternateReturn = 0,
    NSAlertOtherReturn = -1,
    NSOKButton = 1,
    NSCancelButton = 0,
};

enum class AlertStyle { Warning, Informational, Critical };

class Alert {
  public:
    std::string messageText;
    std::string informativeText;
    AlertStyle alertStyle = AlertStyle::Warning;

    void addButtonWithTitle(std::string title) { buttons_.push_back(std::move(title)); }
    // Without buttons added, an alert shows one "OK".
    std::vector<std::string> buttons() const;

    // Returns NSAlertFirstButtonReturn + the index of the button chosen.
    int runModal();
    // Sheets are answered at once the same way; didEnd gets the same code.
    void beginSheetModalForWindow(Window* window, std::function<void(int returnCode)> didEnd);

    // The policy returns the index of the button to press (out-of-range counts as the
    // first). The default presses the first button.
    using AnswerPolicy = std::function<int(const Alert&)>;
    static void setAnswerPolicy(AnswerPolicy policy);
    static void resetAnswerPolicy();

    struct Record {
        std::string messageText;
        std::string informativeText;
        std::vector<std::string> buttons;
        int answer;  // index of the button pressed
    };
    static const std::vector<Record>& shown();
    static void clearShown();

  private:
    std::vector<std::string> buttons_;
};

// The classic three-button alert. Texts are shown as they are (no formatting).
// Returns NSAlertDefaultReturn, NSAlertAlternateReturn or NSAlertOtherReturn.
int NSRunAlertPanel(const char* title, const char* message, const char* defaultButton,
                    const char* alternateButton, const char* otherButton);

// Open and save panels. The policy gets the request and returns the chosen paths, or
// nothing for Cancel. The default cancels.
struct FilePanelRequest {
    bool save = false;
    std::string directory;
    std::string fileName;
    std::vector<std::string> allowedTypes;
    std::string prompt;
    bool allowsMultipleSelection = false;
};

class FilePanels {
  public:
    using Policy = std::function<std::optional<std::vector<std::string>>(const FilePanelRequest&)>;
    static void setPolicy(Policy policy);
    static void resetPolicy();
    static const std::vector<FilePanelRequest>& shown();
    static void clearShown();
    static std::optional<std::vector<std::string>> ask(const FilePanelRequest& request);
};

// A panel that says how far a long step of the main thread has come ("Opening NAME"),
// from the step's first report until the panel goes. Every report also lets the screen
// answer meanwhile: the GUI backend installs a policy that draws the panel and handles
// what is waiting in the modal-panel mode, so the program never looks hung. Reports come
// to the policy at most every 20 ms; each one that does is recorded for tests.
class ProgressPanel {
  public:
    explicit ProgressPanel(std::string title) : title_(std::move(title)) {}
    // Ends the panel (when a report showed it).
    ~ProgressPanel();
    ProgressPanel(const ProgressPanel&) = delete;
    ProgressPanel& operator=(const ProgressPanel&) = delete;

    // fraction 0..1 of the step done.
    void report(double fraction);

    // Gets the title and the fraction, or no fraction when the panel ends.
    using Policy = std::function<void(const std::string& title, std::optional<double> fraction)>;
    static void setPolicy(Policy policy);
    static void resetPolicy();
    struct Record {
        std::string title;
        std::optional<double> fraction;
    };
    static const std::vector<Record>& shown();
    static void clearShown();

  private:
    std::string title_;
    bool shown_ = false;
    double lastReport_ = -1.0;  // steady seconds
};

// A window run as a modal panel: the policy runs turns of the main run loop in the
// modal-panel mode while `running` answers true (the GUI backend draws a frame each turn,
// so the panel's controls answer). Without a policy (headless) nothing runs and the panel
// ends at once, as an alert is answered at once; tests set one that works the panel.
class ModalPanels {
  public:
    using Policy = std::function<void(Window& panel, const std::function<bool()>& running)>;
    static void setPolicy(Policy policy);
    static void resetPolicy();
    // Shows the panel in front and returns once `running` answers false (or the policy ends).
    static void run(Window& panel, const std::function<bool()>& running);
};

class SavePanel {
  public:
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    void setRequiredFileType(std::string type) { type_ = std::move(type); }
    // NSOKButton with filename() set, or NSCancelButton.
    int runModalForDirectory(std::string directory, std::string fileName);
    void beginSheetForDirectory(std::string directory, std::string fileName, Window* window,
                                std::function<void(SavePanel&, int returnCode)> didEnd);
    const std::string& filename() const { return filename_; }

  private:
    std::string prompt_;
    std::string type_;
    std::string filename_;
};

class OpenPanel {
  public:
    void setAllowsMultipleSelection(bool flag) { multiple_ = flag; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    int runModalForDirectory(std::string directory, std::string fileName,
                             std::vector<std::string> types = {});
    const std::vector<std::string>& filenames() const { return filenames_; }

  private:
    bool multiple_ = false;
    std::string prompt_;
    std::vector<std::string> filenames_;
};

}  // namespace platform
