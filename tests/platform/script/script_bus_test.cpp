// A program's script service on a private session bus of the test's own, and the
// command-line client against it: the status, and what a script gave back. Skips without
// dbus-daemon.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/script/runner.h"
#include "platform/script/script_bus.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_output.h"

namespace {

// What the client prints for one script text sent to `program`.
std::string clientOutput(const std::string& program, const std::string& text) {
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    const std::string command =
        shellQuoted(client) + " --to " + program + " " + shellQuoted(text) + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace

TEST(ScriptBus, TheClientPrintsTheStatusAndWhatTheScriptGave) {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    if (!std::filesystem::exists(std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script"))
        GTEST_SKIP() << "xelo-script is not built";
    PrivateBus bus;
    ASSERT_TRUE(bus.start());
    auto service =
        platform::ScriptBusService::start("XeloReplies", [](const std::string& text, std::string& reply) {
            if (text == "count boxes") reply = "2";
            if (text == "missing") {
                reply = "no such box";
                return platform::errAENoSuchObject;
            }
            return 0;
        });
    ASSERT_TRUE(service);

    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"count boxes", "0 done\n2\n"},
        {"activate", "0 done\n"},  // gave nothing: the status alone
        {"missing", "-1728 no such document or window\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(clientOutput("XeloReplies", c.text), c.printed) << c.text;

    // The status-only method answers as before, and a reply asked for comes back.
    EXPECT_EQ(platform::callRunScript("XeloReplies", "missing"), platform::errAENoSuchObject);
    std::string reply;
    EXPECT_EQ(platform::callRunScript("XeloReplies", "count boxes", &reply), 0);
    EXPECT_EQ(reply, "2");
}
