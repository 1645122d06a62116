#include "platform/print/cups_backend.h"

#include <cups/cups.h>

#include <cstring>

#include "platform/foundation/log.h"

namespace platform::print {

namespace {

// The scheduler's connection, closed when it goes out of scope.
struct Connection {
    http_t* http = nullptr;
    explicit Connection(const std::string& server) {
        const char* host = server.empty() ? cupsServer() : server.c_str();
        http = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    }
    ~Connection() {
        if (http) httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// Every destination with its state, freed when it goes out of scope.
struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;
    explicit DestList(http_t* http) { count = cupsGetDests2(http, &dests); }
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
};

constexpr const char* kStopped = "5";  // printer-state: stopped

Destination toDestination(const cups_dest_t& d) {
    Destination out;
    out.name = d.name;
    out.isDefault = d.is_default != 0;
    const char* state = cupsGetOption("printer-state", d.num_options, d.options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", d.num_options, d.options);
    out.accepting =
        !(state && std::strcmp(state, kStopped) == 0) && !(accepting && std::strcmp(accepting, "false") == 0);
    return out;
}

std::string lastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "The printing system did not answer.";
}

}  // namespace

std::shared_ptr<CupsBackend> CupsBackend::ifSchedulerAnswers(std::string server) {
    Connection c(server);
    if (!c.http) return nullptr;
    return std::make_shared<CupsBackend>(std::move(server));
}

std::vector<Destination> CupsBackend::destinations() {
    std::vector<Destination> out;
    Connection c(server_);
    if (!c.http) return out;
    DestList list(c.http);
    for (int i = 0; i < list.count; ++i)
        if (!list.dests[i].instance) out.push_back(toDestination(list.dests[i]));
    return out;
}

Result CupsBackend::printPDF(const Destination& destination, const Data& pdf, const Options& options,
                             const std::string& title) {
    if (pdf.length() == 0) return {false, "There is nothing to print."};
    Connection c(server_);
    if (!c.http) return {false, "The printing system does not answer."};
    // The queue's state now, not when the panel listed it.
    {
        DestList list(c.http);
        const cups_dest_t* d = cupsGetDest(destination.name.c_str(), nullptr, list.count, list.dests);
        if (!d) return {false, "The printer \"" + destination.name + "\" does not exist."};
        const char* state = cupsGetOption("printer-state", d->num_options, d->options);
        if (state && std::strcmp(state, kStopped) == 0)
            return {false, "The printer \"" + destination.name + "\" is stopped."};
        if (!toDestination(*d).accepting)
            return {false, "The printer \"" + destination.name + "\" is not accepting jobs."};
    }
    int numOptions = 0;
    cups_option_t* opts = nullptr;
    if (options.copies > 1)
        numOptions = cupsAddOption("copies", std::to_string(options.copies).c_str(), numOptions, &opts);
    if (options.firstPage > 1 || options.lastPage > 0) {
        const std::string range = std::to_string(std::max(options.firstPage, 1)) + "-" +
                                  (options.lastPage > 0 ? std::to_string(options.lastPage) : std::string());
        numOptions = cupsAddOption("page-ranges", range.c_str(), numOptions, &opts);
    }
    if (!options.paperSize.empty())
        numOptions = cupsAddOption("media", options.paperSize.c_str(), numOptions, &opts);

    const char* name = destination.name.c_str();
    Result result;
    const int job = cupsCreateJob(c.http, name, title.c_str(), numOptions, opts);
    cupsFreeOptions(numOptions, opts);
    if (job == 0) return {false, lastError()};
    if (cupsStartDocument(c.http, name, job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        result = {false, lastError()};
    } else if (cupsWriteRequestData(c.http, reinterpret_cast<const char*>(pdf.bytes()), pdf.length()) !=
               HTTP_STATUS_CONTINUE) {
        result = {false, lastError()};
        cupsFinishDocument(c.http, name);
    } else if (cupsFinishDocument(c.http, name) > IPP_STATUS_OK_CONFLICTING) {
        result = {false, lastError()};
    } else {
        return {true, {}};
    }
    cupsCancelJob2(c.http, name, job, 0);
    return result;
}

bool chooseBackendAtStart() {
    if (auto cups = CupsBackend::ifSchedulerAnswers()) {
        setBackend(std::move(cups));
        return true;
    }
    NSLog("Printing: the printing system does not answer; no printer will be offered");
    return false;
}

}  // namespace platform::print
