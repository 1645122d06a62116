#include "desktop/shell/program_starter.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"
#include "platform/script/runner.h"
#include "platform/script/script_bus.h"

namespace fs = std::filesystem;

namespace programs {

namespace {

// Where the build puts each program, below the build tree's top folder.
struct BuildPlace {
    std::string_view program;
    std::string_view folder;
};
constexpr BuildPlace kBuildPlaces[] = {
    {"Xelo", "desktop/app"},       {"XelosoundA", "desktop/app"}, {"XelosoundB", "desktop/app"},
    {"XelosoundC", "desktop/app"}, {"Glidewave", "flight-scene"}, {"Pulvane", "phone"},
};

// A script handed to a program that has just answered: it answers at once, and a wait at
// termination stays short.
constexpr int kDeliverSeconds = 10;

struct Pending {
    unsigned long generation = 0;
    std::vector<std::string> texts;
    bool waiting = true;    // until the wait ended
    bool answered = false;  // once it ended: whether the program serves its name
    long processId = 0;
    std::jthread waiter;
};

std::mutex mutex;
std::map<std::string, Pending> pending;                  // by program, under the mutex
unsigned long generations = 0;                           // under the mutex
fs::path testFolder;                                     // under the mutex
double answerWait = kAnswerWaitSeconds;                  // under the mutex
std::function<void(const std::string&, bool)> observer;  // main thread
std::map<std::string, StartOutcome> outcomes;            // by program, under the mutex
std::map<std::string, std::vector<std::function<void(bool)>>> afterStart;  // main thread

void setOutcome(const std::string& program, StartOutcome outcome) {
    std::lock_guard lock(mutex);
    outcomes[program] = outcome;
}

// The build tree this program runs inside: the nearest folder above it holding the build's
// cache file (the programs and the test programs sit a few folders below it).
fs::path buildTreeOf(const fs::path& folder) {
    fs::path at = folder;
    for (int up = 0; up < 4 && !at.empty(); ++up) {
        std::error_code ec;
        if (fs::is_regular_file(at / "CMakeCache.txt", ec)) return at;
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    return {};
}

std::vector<fs::path> searchFolders(const std::string& program) {
    {
        std::lock_guard lock(mutex);
        if (!testFolder.empty()) return {testFolder};
    }
    std::vector<fs::path> folders;
    auto add = [&folders](const fs::path& folder) {
        if (folder.empty()) return;
        const fs::path normal = folder.lexically_normal();
        for (const fs::path& f : folders)
            if (f == normal) return;
        folders.push_back(normal);
    };
    const fs::path self = platform::paths::programFolder();
    add(self);
    if (const fs::path tree = buildTreeOf(self); !tree.empty())
        for (const BuildPlace& p : kBuildPlaces)
            if (p.program == program) add(tree / p.folder);
    if (!self.empty()) add(self.parent_path() / "bin");
    add(fs::path(XELO_INSTALL_BINDIR));
    return folders;
}

std::string joined(const std::vector<fs::path>& files) {
    std::string text;
    for (const fs::path& f : files) text += (text.empty() ? "" : ", ") + f.string();
    return text;
}

// Main thread: the alert and the log line of a program that did not start.
void tellNotStarted(const std::string& program, const std::string& why) {
    platform::tellUserError("%s could not be started: %s", program.c_str(), why.c_str());
    platform::Alert alert;
    alert.messageText = program + " could not be started";
    alert.informativeText = why;
    alert.addButtonWithTitle("OK");
    alert.runModal();
}

void notStarted(const std::string& program, std::string why) {
    setOutcome(program, StartOutcome::failed);
    platform::performOnMainThread([program, why = std::move(why)] { tellNotStarted(program, why); });
}

void tellObserver(const std::string& program, bool starting) {
    platform::performOnMainThread([program, starting] {
        if (observer) observer(program, starting);
    });
}

// Main thread: the wait of one start ended.
void finish(const std::string& program, unsigned long generation, const fs::path& file, bool answered,
            double waited) {
    bool current = false;
    {
        std::jthread ended;  // joined once the lock is let go
        std::lock_guard lock(mutex);
        if (auto it = pending.find(program); it != pending.end() && it->second.generation == generation) {
            ended = std::move(it->second.waiter);
            pending.erase(it);
            current = true;
        }
    }
    if (current) {
        setOutcome(program, answered ? StartOutcome::answered : StartOutcome::failed);
        if (observer) observer(program, false);
        // The commands waiting for the program learn first; the alert then says why it failed.
        std::vector<std::function<void(bool)>> waiting;
        if (auto it = afterStart.find(program); it != afterStart.end()) {
            waiting = std::move(it->second);
            afterStart.erase(it);
        }
        for (auto& then : waiting) then(answered);
    }
    if (answered) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", waited);
    tellNotStarted(program, file.string() + " was started but did not answer on the session bus within " +
                                seconds + " s.");
}

}  // namespace

std::string fileNameOf(const std::string& program) {
    std::string file = program;
    if (!file.empty()) file[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(file[0])));
    return file;
}

Found findProgram(const std::string& program) {
    Found found;
    const std::string file = fileNameOf(program);
    if (file.empty()) return found;
    for (const fs::path& folder : searchFolders(program)) {
        const fs::path candidate = folder / file;
        found.looked.push_back(candidate);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            found.file = candidate;
            break;
        }
    }
    return found;
}

void setSearchFolderForTests(fs::path folder) {
    std::lock_guard lock(mutex);
    testFolder = std::move(folder);
}

void setAnswerWaitForTests(double seconds) {
    std::lock_guard lock(mutex);
    answerWait = seconds > 0 ? seconds : kAnswerWaitSeconds;
}

int start(const std::string& program, const std::string& text, bool headless) {
    if (program.empty() || program == platform::selfApplicationName()) return platform::procNotFound;
    {
        std::unique_lock lock(mutex);
        if (auto it = pending.find(program); it != pending.end()) {
            if (it->second.waiting) {
                it->second.texts.push_back(text);
                outcomes[program] = StartOutcome::starting;
                return 0;
            }
            if (it->second.answered) {
                lock.unlock();
                return platform::callRunScript(program, text, nullptr, kDeliverSeconds);
            }
            // A start that failed and whose alert is on its way: this one is a new start.
        }
    }
    if (!platform::sessionBusReachable()) {
        notStarted(program, "There is no session bus, through which " + platform::selfApplicationName() +
                                " starts and reaches its other programs.");
        return platform::procNotFound;
    }
    const Found found = findProgram(program);
    if (found.file.empty()) {
        notStarted(program, "Its program file was not found; it was looked for at " + joined(found.looked) +
                                ". bash tools/run.sh builds every program of the suite.");
        return platform::procNotFound;
    }
    std::vector<std::string> arguments;
    if (headless) arguments.push_back("--headless");
    std::string why;
    long processId = 0;
    if (!platform::startProgramFile(found.file.string(), arguments, &why, &processId)) {
        notStarted(program, found.file.string() + " could not be started: " + why + ".");
        return platform::procNotFound;
    }
    platform::NSLog("Started %s; waiting for it on the session bus", found.file.c_str());

    std::lock_guard lock(mutex);
    const unsigned long generation = ++generations;
    const double wait = answerWait;
    Pending& p = pending[program];
    p.waiter = {};  // a failed start's waiter has ended its wait
    p.generation = generation;
    p.texts = {text};
    p.waiting = true;
    p.answered = false;
    p.processId = processId;
    outcomes[program] = StartOutcome::starting;
    p.waiter = std::jthread([program, generation, file = found.file, wait](std::stop_token stop) {
        const bool answered = platform::waitForProgram(program, wait, stop);
        if (stop.stop_requested()) return;
        std::vector<std::string> texts;
        {
            std::lock_guard inner(mutex);
            auto it = pending.find(program);
            if (it == pending.end() || it->second.generation != generation) return;
            it->second.waiting = false;
            it->second.answered = answered;
            texts = std::move(it->second.texts);
        }
        if (answered) {
            platform::NSLog("%s answers on the session bus", program.c_str());
            for (const std::string& t : texts)
                if (stop.stop_requested() ||
                    platform::callRunScript(program, t, nullptr, kDeliverSeconds) == platform::procNotFound)
                    break;
        }
        platform::performOnMainThread([program, generation, file, answered, wait] {
            finish(program, generation, file, answered, wait);
        });
    });
    tellObserver(program, true);
    return 0;
}

bool isStarting(const std::string& program) {
    std::lock_guard lock(mutex);
    auto it = pending.find(program);
    return it != pending.end() && it->second.waiting;
}

StartOutcome lastStart(const std::string& program) {
    std::lock_guard lock(mutex);
    auto it = outcomes.find(program);
    return it == outcomes.end() ? StartOutcome::none : it->second;
}

void forgetLastStart(const std::string& program) {
    std::lock_guard lock(mutex);
    outcomes.erase(program);
}

bool whenStarted(const std::string& program, std::function<void(bool answered)> then) {
    {
        // Until its end has been handled here on the main thread, even a wait that has just
        // ended counts as under way.
        std::lock_guard lock(mutex);
        if (pending.find(program) == pending.end()) return false;
    }
    afterStart[program].push_back(std::move(then));
    return true;
}

void setStartingObserver(std::function<void(const std::string& program, bool starting)> o) {
    observer = std::move(o);
}

void stopStarting() {
    std::map<std::string, Pending> ending;
    {
        std::lock_guard lock(mutex);
        ending.swap(pending);
    }
    afterStart.clear();
    for (auto& [program, p] : ending) {
        // Each waiter is asked to stop and joined.
        p.waiter = {};
        // A program that has not answered yet would miss the quit it is sent now, and run on
        // alone: it ends with this one.
        if (p.waiting) {
            platform::NSLog("%s had not answered yet; it ends with %s", program.c_str(),
                            platform::selfApplicationName().c_str());
            platform::endStartedProgram(p.processId);
        }
    }
}

}  // namespace programs
