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
