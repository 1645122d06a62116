#pragma once
// Printing: the destinations a print job can go to, the print panel that chooses one with
// its options, and the job that sends a page's PDF there. The in-process backend (the
// default) holds the destinations tests give it and records the jobs; a real backend plugs
// in through setBackend. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {
class Window;
}

namespace platform::print {

struct Destination {
    std::string name;
    bool isDefault = false;
    // A stopped queue takes no jobs.
    bool accepting = true;
    std::vector<std::string> paperSizes{"Letter", "A4"};
};

struct Options {
    int copies = 1;
    int firstPage = 1, lastPage = 0;  // 0: to the end
    std::string paperSize = "Letter";
    friend bool operator==(const Options&, const Options&) = default;
};

struct Job {
    std::string destination, title;
    Options options;
    Data pdf;
};

// What became of a job; `error` says why it failed.
struct Result {
    bool printed = false;
    std::string error;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual std::vector<Destination> destinations() = 0;
    virtual Result printPDF(const Destination& destination, const Data& pdf, const Options& options,
                            const std::string& title) = 0;
};

// Destinations given by the caller; jobs recorded, a job to a stopped one fails.
class MemoryBackend : public Backend {
  public:
    std::vector<Destination> destinations() override { return destinations_; }
    Result printPDF(const Destination& destination, const Data& pdf, const Options& options,
                    const std::string& title) override;
    void setDestinations(std::vector<Destination> d) { destinations_ = std::move(d); }
    const std::vector<Job>& jobs() const { return jobs_; }

  private:
    std::vector<Destination> destinations_;
    std::vector<Job> jobs_;
};

Backend& backend();
void setBackend(std::shared_ptr<Backend> backend);

// The panel's choice.
struct Choice {
    Destination destination;
    Options options;
};
// Shows the print panel as a sheet of the window (an alert the answer policy answers:
// "Print" or "Cancel") over the destinations and options, starting from the last choice.
// None when cancelled or when there is no destination (the panel then says so).
std::optional<Choice> runPrintPanel(Window* window);
// The choice the panel last made (kept for the run).
const std::optional<Choice>& lastChoice();
void forgetLastChoice();

// One page's PDF on its way to a printer: through the print panel, or without it to the
// last choice (else the default printer, else the first). Print-info entries override the
// options: "NSCopies", "NSFirstPage", "NSLastPage", "NSPaperName", and "NSPrinterName" the
// printer. A failure is shown in an alert and logged, never reported as printed.
class PrintOperation {
  public:
    PrintOperation(Data pdf, std::string jobTitle) : pdf_(std::move(pdf)), title_(std::move(jobTitle)) {}
    std::map<std::string, std::string>& printInfoDictionary() { return info_; }
    bool showsPrintPanel() const { return showsPanel_; }
    void setShowsPrintPanel(bool flag) { showsPanel_ = flag; }
    bool showsProgressPanel() const { return showsProgress_; }
    void setShowsProgressPanel(bool flag) { showsProgress_ = flag; }
    // Whether the job may be sent from a thread of its own; it is sent at once either way.
    bool canSpawnSeparateThread() const { return separateThread_; }
    void setCanSpawnSeparateThread(bool flag) { separateThread_ = flag; }
    const std::string& jobTitle() const { return title_; }
    void setJobTitle(std::string title) { title_ = std::move(title); }
    const Data& pdf() const { return pdf_; }

    // Runs it with the panel as a sheet of the window (none: a panel of its own); answers
    // whether the page was printed.
    bool runOperationModalForWindow(Window* window);
    bool runOperation() { return runOperationModalForWindow(nullptr); }

  private:
    std::optional<Choice> choiceWithoutPanel() const;
    Data pdf_;
    std::string title_;
    std::map<std::string, std::string> info_;
    bool showsPanel_ = true;
    bool showsProgress_ = true;
    bool separateThread_ = false;
};

}  // namespace platform::print
