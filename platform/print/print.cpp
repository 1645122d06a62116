#include "platform/print/print.h"

#include <algorithm>
#include <cstdlib>

#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"

namespace platform::print {

namespace {

std::shared_ptr<Backend>& current() {
    static std::shared_ptr<Backend> b = std::make_shared<MemoryBackend>();
    return b;
}

std::optional<Choice>& remembered() {
    static std::optional<Choice> choice;
    return choice;
}

}  // namespace

Result MemoryBackend::printPDF(const Destination& destination, const Data& pdf, const Options& options,
                               const std::string& title) {
    auto it = std::find_if(destinations_.begin(), destinations_.end(),
                           [&](const Destination& d) { return d.name == destination.name; });
    if (it == destinations_.end()) return {false, "The printer \"" + destination.name + "\" does not exist."};
    if (!it->accepting) return {false, "The printer \"" + destination.name + "\" is stopped."};
    if (pdf.length() == 0) return {false, "There is nothing to print."};
    jobs_.push_back({destination.name, title, options, pdf});
    return {true, {}};
}

Backend& backend() { return *current(); }
void setBackend(std::shared_ptr<Backend> b) {
    current() = b ? std::move(b) : std::make_shared<MemoryBackend>();
}

const std::optional<Choice>& lastChoice() { return remembered(); }
void forgetLastChoice() { remembered().reset(); }

std::optional<Choice> runPrintPanel(Window* window) {
    const std::vector<Destination> list = backend().destinations();
    Alert alert;
    if (list.empty()) {
        alert.messageText = "No printer is set up.";
        alert.informativeText = "Add a printer to the printing system, then print again.";
        alert.addButtonWithTitle("OK");
        alert.runModal();
        return std::nullopt;
    }
    // The last choice when its printer is still there, else the default, else the first.
    Choice choice{list.front(), {}};
    auto byDefault = std::find_if(list.begin(), list.end(), [](const Destination& d) { return d.isDefault; });
    if (byDefault != list.end()) choice.destination = *byDefault;
    if (const auto& last = remembered()) {
        auto again = std::find_if(list.begin(), list.end(),
                                  [&](const Destination& d) { return d.name == last->destination.name; });
        if (again != list.end()) choice = {*again, last->options};
    }
    alert.messageText = "Print";
    alert.informativeText = "Printer: " + choice.destination.name +
                            "\nCopies: " + std::to_string(choice.options.copies) +
                            "\nPaper: " + choice.options.paperSize;
    alert.addButtonWithTitle("Print");
    alert.addButtonWithTitle("Cancel");
    int answer = NSAlertSecondButtonReturn;
    alert.beginSheetModalForWindow(window, [&answer](int code) { answer = code; });
    if (answer != NSAlertFirstButtonReturn) return std::nullopt;
    remembered() = choice;
    return choice;
}

std::optional<Choice> PrintOperation::choiceWithoutPanel() const {
    const std::vector<Destination> list = backend().destinations();
    if (list.empty()) return std::nullopt;
    if (const auto& last = remembered()) {
        for (const Destination& d : list)
            if (d.name == last->destination.name) return Choice{d, last->options};
    }
    for (const Destination& d : list)
        if (d.isDefault) return Choice{d, {}};
    return Choice{list.front(), {}};
}

bool PrintOperation::runOperationModalForWindow(Window* window) {
    std::optional<Choice> choice = showsPanel_ ? runPrintPanel(window) : choiceWithoutPanel();
    if (!choice) {
        logf("Nothing printed: %s\n", backend().destinations().empty() ? "no printer is set up"
                                      : showsPanel_                    ? "the print panel was cancelled"
                                                                       : "no printer was chosen");
        return false;
    }
    // The print-info entries go over the panel's choice.
    auto number = [this](const char* key, int& into) {
        auto it = info_.find(key);
        if (it != info_.end()) into = std::atoi(it->second.c_str());
    };
    number("NSCopies", choice->options.copies);
    number("NSFirstPage", choice->options.firstPage);
    number("NSLastPage", choice->options.lastPage);
    if (auto it = info_.find("NSPaperName"); it != info_.end()) choice->options.paperSize = it->second;
    if (auto it = info_.find("NSPrinterName"); it != info_.end()) {
        for (const Destination& d : backend().destinations())
            if (d.name == it->second) choice->destination = d;
    }
    const Result result = backend().printPDF(choice->destination, pdf_, choice->options, title_);
    if (!result.printed) {
        NSLog("Could not print %s on %s: %s", title_.c_str(), choice->destination.name.c_str(),
              result.error.c_str());
        Alert alert;
        alert.messageText = "The document could not be printed.";
        alert.informativeText = result.error;
        alert.runModal();
        return false;
    }
    logf("Printed %s on %s\n", title_.c_str(), choice->destination.name.c_str());
    return true;
}

}  // namespace platform::print
