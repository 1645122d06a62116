#include <gtest/gtest.h>

#include <thread>

#include "desktop/shell/globals.h"
#include "platform/script/applescript.h"

using namespace platform;

TEST(SimpleRunAppleScript, HandsTheExactTextToTheRunner) {
    auto runner = std::make_shared<RecordingScriptRunner>();
    ScopedScriptRunner scope(runner);
    const char* text = "tell application \"XelosoundA\"\n\tactivate\nend tell\r\n\xC3\xA9";
    runner->setStatus(0);
    EXPECT_EQ(SimpleRunAppleScript(text), 0);
    runner->setResponder([](std::string_view t) { return t == "bad" ? -2740 : 0; });
    EXPECT_EQ(SimpleRunAppleScript("bad"), -2740);
    EXPECT_EQ(SimpleRunAppleScript(""), 0);
    EXPECT_EQ(runner->texts(), (std::vector<std::string>{text, "bad", ""}));
}

TEST(SimpleRunAppleScript, SwitchedOffRunsNothing) {
    auto runner = std::make_shared<RecordingScriptRunner>();
    ScopedScriptRunner scope(runner);
    ASSERT_EQ(AppleScriptON.load(), 1);
    AppleScriptON = 0;
    EXPECT_EQ(SimpleRunAppleScript("quit"), -50);
    AppleScriptON = 1;
    EXPECT_EQ(SimpleRunAppleScript(nullptr), -50);
    EXPECT_EQ(runner->count(), 0u);
}

TEST(SimpleRunAppleScript, DefaultRunnerKnowsNoScript) {
    ScopedScriptRunner scope(nullptr);
    EXPECT_EQ(SimpleRunAppleScript("tell application \"Finder\" to quit"), -1753);
}

TEST(SimpleRunAppleScript, WorkerThreadsMayRunScriptsConcurrently) {
    auto runner = std::make_shared<RecordingScriptRunner>();
    ScopedScriptRunner scope(runner);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) SimpleRunAppleScript("save");
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runner->count(), 400u);
}

// The result descriptor carries the error message of a script error or the result of a
// script that ran; every other status leaves it empty, and it is emptied first.
TEST(LowRunAppleScript, ResultCarriesTheErrorTextOrTheResult) {
    auto runner = std::make_shared<RecordingScriptRunner>();
    ScopedScriptRunner scope(runner);
    struct Case {
        const char* name;
        int status;
        std::string reply;
        bool isText;
    } cases[] = {
        {"result of a script that ran", 0, "Untitled", true},
        {"ran, no result", 0, "", false},
        {"script error", errOSAScriptError, "not understood", true},
        {"other failure", -600, "ignored", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner->setStatus(c.status);
        runner->setReply(c.reply);
        ScriptDescriptor result{true, "stale"};
        const std::string bytes = "get name of document 1 and more";
        EXPECT_EQ(LowRunAppleScript(bytes.data(), 22, &result), c.status);
        EXPECT_EQ(runner->texts().back(), "get name of document 1");  // no terminator needed
        EXPECT_EQ(result.isText, c.isText);
        EXPECT_EQ(result.text, c.isText ? c.reply : "");
        EXPECT_EQ(LowRunAppleScript(bytes.data(), 22, nullptr), c.status);
    }
    ScriptDescriptor result{true, "stale"};
    EXPECT_EQ(LowRunAppleScript(nullptr, 3, &result), -50);
    EXPECT_FALSE(result.isText);
    EXPECT_EQ(LowRunAppleScript("x", -1, nullptr), -50);
    // The switch belongs to SimpleRunAppleScript only.
    runner->setStatus(0);
    AppleScriptON = 0;
    EXPECT_EQ(LowRunAppleScript("x", 1, nullptr), 0);
    AppleScriptON = 1;
}

TEST(LowRunAppleScript, AvailableOnlyWithARunnerThatKnowsScripts) {
    {
        ScopedScriptRunner scope(nullptr);
        EXPECT_EQ(AppleScriptAvailable(), 0);
        ScriptDescriptor result;
        EXPECT_EQ(LowRunAppleScript("tell application \"Finder\" to quit", 34, &result), -1753);
    }
    ScopedScriptRunner scope(std::make_shared<RecordingScriptRunner>());
    EXPECT_EQ(AppleScriptAvailable(), 1);
}
