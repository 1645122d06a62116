#pragma once
// The screen grabs headless, shared by the grab windows' tests and the shell's grab commands'
// tests: a virtual clock, a home folder of the test's own (with its Desktop), the scripted
// screen capture, a recording script runner, the grab interfaces registered and the grab
// switches at their launch values; and the files the grabs saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/image.h"
#include "platform/capture/screen_capture.h"
#include "platform/script/applescript.h"

class GrabSandboxTest : public ::testing::Test {
  protected:
    // The home folder is testOutputFolder(area) / (prefix + the test's name).
    void setUpGrabSandbox(const std::string& area, const std::string& prefix);
    // beforeReset runs after the grab windows went and before the windows are forgotten.
    void tearDownGrabSandbox(const std::function<void()>& beforeReset = {});

    std::filesystem::path desktop() const { return home_ / "Desktop"; }
    // The names of the files in the desktop folder, sorted.
    std::vector<std::string> savedFiles() const;
    // A saved file's picture, read back.
    std::optional<platform::ImageRGBA> savedImage(const std::string& name) const;

    std::filesystem::path home_;
    std::string oldHome_;
    platform::capture::ScriptedCapture* capture_ = nullptr;
    std::shared_ptr<platform::RecordingScriptRunner> runner_;
};
