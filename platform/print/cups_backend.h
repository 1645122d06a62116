#pragma once
// The printing system's backend: destinations and their state from the scheduler, a job
// sent as one PDF document. A stopped queue, one that takes no jobs, and any failure of
// the scheduler are failures, never a printed page. Main thread only.
#include <memory>
#include <string>

#include "platform/print/print.h"

namespace platform::print {

class CupsBackend : public Backend {
  public:
    // `server`: the scheduler's host or local socket path; empty for the client's own
    // choice (CUPS_SERVER, its client configuration, the system's socket).
    explicit CupsBackend(std::string server = {}) : server_(std::move(server)) {}
    // A backend when a scheduler answers at the server, else none.
    static std::shared_ptr<CupsBackend> ifSchedulerAnswers(std::string server = {});

    std::vector<Destination> destinations() override;
    Result printPDF(const Destination& destination, const Data& pdf, const Options& options,
                    const std::string& title) override;
    const std::string& server() const { return server_; }

  private:
    std::string server_;
};

// Chooses the backend at start: the printing system's when its scheduler answers, the
// in-process one otherwise (logged). Returns whether the printing system's was chosen.
bool chooseBackendAtStart();

}  // namespace platform::print
