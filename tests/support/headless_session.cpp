#include "tests/support/headless_session.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

HeadlessSession::HeadlessSession(const std::string& name, bool bus, const std::string& body, int seconds) {
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    if (!fs::exists(xelo) || !fs::exists(client) || (bus && !fs::exists("/usr/bin/dbus-run-session"))) return;
    ready = true;
    dir = testFolder(name);
    const std::string logPath = (dir / "xelo.log").string();
    const std::string script = (dir / "run.sh").string();
    {
        std::ofstream out(script);
        out << "export HOME=" << shellQuoted(dir.string())
            << " XDG_CONFIG_HOME=" << shellQuoted((dir / "config").string())
            << " XDG_DATA_HOME=" << shellQuoted((dir / "data").string())
            << " XDG_STATE_HOME=" << shellQuoted((dir / "state").string()) << "\n"
            << "XELO=" << shellQuoted(xelo) << " CLIENT=" << shellQuoted(client)
            << " LOG=" << shellQuoted(logPath) << "\n"
            << body;
    }
    const std::string limit = "timeout " + std::to_string(seconds) + " ";
    const std::string command =
        bus ? limit + "dbus-run-session -- bash " + shellQuoted(script) + " 2>/dev/null"
            : limit + "bash " + shellQuoted(script) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = pclose(pipe);
    log = readTextFile(logPath);
}

HeadlessSession::~HeadlessSession() {
    if (!dir.empty()) fs::remove_all(dir);
}

std::string waitForLog(const std::string& text, int tenths) {
    return "for i in $(seq 1 " + std::to_string(tenths) + "); do grep -q " + shellQuoted(text) +
           " \"$LOG\" && break; sleep 0.1; done\n";
}

std::string eventScriptFunctions() {
    return "ev() { \"$CLIENT\" \"$(printf 'tell application \"System Events\"\\n%s\\nend tell' \"$1\")\"; }\n"
           "until_value() {\n"
           "  for i in $(seq 1 \"$2\"); do [ \"$(ev \"$3\" | tail -n 1)\" = \"$1\" ] && return 0; sleep 0.1; done\n"
           "  echo \"gave up waiting for $1: $3\"; return 1\n"
           "}\n";
}
