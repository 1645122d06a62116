// RunScript over sd-bus, MPRIS calls and the default opener.
#include "platform/script/script_bus.h"

#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/dnc/bus_pump.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/script/runner.h"

extern char** environ;

namespace platform {

namespace {

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusDeleter>;

BusPtr openUserBus() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return nullptr;
    return BusPtr(bus);
}

class BusService final : public ScriptBusService {
  public:
    BusService(BusPtr bus, Run run) : bus_(std::move(bus)), run_(std::move(run)) {}

    bool start(const std::string& name) {
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD(kScriptMethod, "s", "i", &BusService::onRunScript, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD(kScriptReplyMethod, "s", "is", &BusService::onRunScriptWithReply,
                          SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END};
        int r = sd_bus_add_object_vtable(bus_.get(), &slot_, kScriptPath, kScriptInterface, vtable, this);
        if (r >= 0) r = sd_bus_request_name(bus_.get(), name.c_str(), 0);
        if (r < 0) {
            logf("Scripting: cannot serve %s on the session bus - %s(%d).\n", name.c_str(), std::strerror(-r),
                 -r);
            return false;
        }
        return pump_.start(bus_.get(), "Scripting");
    }

    ~BusService() override {
        pump_.stop();
        sd_bus_slot_unref(slot_);
    }

  private:
    static int onRunScript(sd_bus_message* m, void* userdata, sd_bus_error*) {
        return static_cast<BusService*>(userdata)->answer(m, false);
    }
    static int onRunScriptWithReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
        return static_cast<BusService*>(userdata)->answer(m, true);
    }
    int answer(sd_bus_message* m, bool withReply) {
        const char* text = nullptr;
        int r = sd_bus_message_read(m, "s", &text);
        if (r < 0) return r;
        std::string reply;
        const int status = run_(text ? text : "", reply);
        return withReply ? sd_bus_reply_method_return(m, "is", status, reply.c_str())
                         : sd_bus_reply_method_return(m, "i", status);
    }

    BusPtr bus_;
    Run run_;
    sd_bus_slot* slot_ = nullptr;
    BusPump pump_;
};

bool nameHasOwner(sd_bus* bus, const char* name) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int has = 0;
    int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", &error, &reply, "s", name);
    if (r >= 0) r = sd_bus_message_read(reply, "b", &has);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return r >= 0 && has;
}

}  // namespace

std::string scriptBusName(const std::string& program) {
    std::string name = "org.xelo.";
    for (char c : program)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

std::unique_ptr<ScriptBusService> ScriptBusService::start(const std::string& program, Run run) {
    BusPtr bus = openUserBus();
    if (!bus) {
        logText("Scripting: no session bus, scripts reach this program from inside only.\n");
        return nullptr;
    }
    auto service = std::make_unique<BusService>(std::move(bus), std::move(run));
    if (!service->start(scriptBusName(program))) return nullptr;
    return service;
}

int callRunScript(const std::string& program, const std::string& text, std::string* replyText,
                  int timeoutSeconds) {
    if (replyText) replyText->clear();
    BusPtr bus = openUserBus();
    if (!bus) return procNotFound;
    const std::string name = scriptBusName(program);
    if (!nameHasOwner(bus.get(), name.c_str())) return procNotFound;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int status = errAEEventFailed;
    int r = sd_bus_message_new_method_call(bus.get(), &call, name.c_str(), kScriptPath, kScriptInterface,
                                           replyText ? kScriptReplyMethod : kScriptMethod);
    if (r >= 0) r = sd_bus_message_append(call, "s", text.c_str());
    if (r >= 0) r = sd_bus_call(bus.get(), call, uint64_t(timeoutSeconds) * 1000000u, &error, &reply);
    const char* answered = nullptr;
    if (r >= 0)
        r = replyText ? sd_bus_message_read(reply, "is", &status, &answered)
                      : sd_bus_message_read(reply, "i", &status);
    if (r < 0)
        status = errAEEventFailed;
    else if (replyText && answered)
        *replyText = answered;
    sd_bus_message_unref(call);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return status;
}

namespace {
// The MPRIS player standing for `application` on the bus (the one whose name holds it, else
// the first); empty when there is none.
std::string findPlayer(sd_bus* bus, const std::string& application) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::vector<std::string> players;
    int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ListNames", &error, &reply, "");
    if (r >= 0) {
        char** names = nullptr;
        if (sd_bus_message_read_strv(reply, &names) >= 0 && names) {
            for (char** n = names; *n; ++n) {
                if (std::strncmp(*n, "org.mpris.MediaPlayer2.", 23) == 0) players.emplace_back(*n);
                free(*n);
            }
            free(names);
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (players.empty()) return {};
    std::string target = players.front();
    const std::string wanted = script::lowerText(application);
    for (const auto& p : players)
        if (script::lowerText(p).find(wanted) != std::string::npos) target = p;
    return target;
}

// A bus whose calls give up when the other side has not answered in time.
BusPtr openPlayerBus() {
    BusPtr bus = openUserBus();
    if (bus) sd_bus_set_method_call_timeout(bus.get(), static_cast<uint64_t>(kPlayerAnswerSeconds * 1e6));
    return bus;
}
}  // namespace

int mprisCommand(const std::string& application, script::PlayerCommand command) {
    BusPtr bus = openPlayerBus();
    if (!bus) return procNotFound;
    const std::string target = findPlayer(bus.get(), application);
    if (target.empty()) return procNotFound;

    const char* interface = "org.mpris.MediaPlayer2.Player";
    const char* method = "Play";
    switch (command) {
        case script::PlayerCommand::play: method = "Play"; break;
        case script::PlayerCommand::pause: method = "Pause"; break;
        case script::PlayerCommand::stop: method = "Stop"; break;
        case script::PlayerCommand::next: method = "Next"; break;
        case script::PlayerCommand::previous: method = "Previous"; break;
        case script::PlayerCommand::activate:
            interface = "org.mpris.MediaPlayer2";
            method = "Raise";
            break;
        case script::PlayerCommand::quit:
            interface = "org.mpris.MediaPlayer2";
            method = "Quit";
            break;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call_method(bus.get(), target.c_str(), "/org/mpris/MediaPlayer2", interface, method,
                                     &error, nullptr, "");
    sd_bus_error_free(&error);
    return r >= 0 ? 0 : errAEEventFailed;
}

int mprisSetVolume(const std::string& application, double volume) {
    BusPtr bus = openPlayerBus();
    if (!bus) return procNotFound;
    const std::string target = findPlayer(bus.get(), application);
    if (target.empty()) return procNotFound;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_set_property(bus.get(), target.c_str(), "/org/mpris/MediaPlayer2",
                                      "org.mpris.MediaPlayer2.Player", "Volume", &error, "d", volume);
    sd_bus_error_free(&error);
    return r >= 0 ? 0 : errAEEventFailed;
}

namespace {
std::mutex startedMutex;
std::vector<pid_t> started;

// Programs started earlier that have ended are reaped, so none stays a zombie of ours.
void reapStarted() {
    std::lock_guard lock(startedMutex);
    std::erase_if(started, [](pid_t pid) {
        int wstatus = 0;
        return waitpid(pid, &wstatus, WNOHANG) != 0;
    });
}
}  // namespace

bool startProgramFile(const std::string& path, const std::vector<std::string>& arguments, std::string* why,
                      long* processId) {
    reapStarted();
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (::access(path.c_str(), F_OK) != 0)
        return fail(errno == ENOENT ? std::string("no such file") : std::strerror(errno));
    if (std::error_code ec; std::filesystem::is_directory(path, ec)) return fail("a folder, not a program");
    if (::access(path.c_str(), X_OK) != 0)
        return fail(std::string("not executable: ") + std::strerror(errno));
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    // A GUI script drives the program it was given to, not the programs that one starts.
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XELO_GUI_SCRIPT=", 16) != 0) environment.push_back(*e);
    environment.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environment.data());
    posix_spawnattr_destroy(&attr);
    if (r != 0) {
        NSLog("Could not start %s: %s", path.c_str(), std::strerror(r));
        return fail(std::strerror(r));
    }
    if (processId) *processId = pid;
    std::lock_guard lock(startedMutex);
    started.push_back(pid);
    return true;
}

void endStartedProgram(long processId) {
    reapStarted();
    std::lock_guard lock(startedMutex);
    for (pid_t pid : started)
        if (pid == processId) ::kill(pid, SIGTERM);
}

bool sessionBusReachable() { return openUserBus() != nullptr; }

bool waitForProgram(const std::string& program, double seconds, std::stop_token stop) {
    BusPtr bus = openUserBus();
    if (!bus) return false;
    const std::string name = scriptBusName(program);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (nameHasOwner(bus.get(), name.c_str())) return true;
        if (std::chrono::steady_clock::now() >= until || !sleepFor(0.05, stop)) return false;
    }
}

int openWithDefaultApplication(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return fnfErr;
    std::string program = "xdg-open";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return errAEEventFailed;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 ? 0 : errAEEventFailed;
}

}  // namespace platform
