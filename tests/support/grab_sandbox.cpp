#include "tests/support/grab_sandbox.h"

#include <algorithm>
#include <cstdlib>

#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/files.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/image_decode.h"
#include "tests/support/test_output.h"

void GrabSandboxTest::setUpGrabSandbox(const std::string& area, const std::string& prefix) {
    platform::RunLoop::bindMainThread();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useVirtualClock();
    platform::Application::shared().reset();
    home_ = testOutputFolder(area) /
            (prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_ / "Desktop");
    if (const char* h = std::getenv("HOME")) oldHome_ = h;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    auto scripted = std::make_unique<platform::capture::ScriptedCapture>();
    capture_ = scripted.get();
    platform::capture::setScreenCaptureBackend(std::move(scripted));
    runner_ = std::make_shared<platform::RecordingScriptRunner>();
    platform::installScriptRunner(runner_);
    registerVideoInterfaces();
    forgetGrabControllers();
    AutoSaveWindowImage = 0;
    TimerStop = 1;
    TimerPause = 1;
    saveGrabImageX = 0;
    OpenMainReducer = 0;
    showImageReducerWindow = 0;
    timerX = 10;
    AutoSaveImageTimer = 0;
    outputFolder = "~/Desktop/";
    usedbrowse = 0;
}

void GrabSandboxTest::tearDownGrabSandbox(const std::function<void()>& beforeReset) {
    TimerStop = 1;
    for (platform::Window* w : platform::Application::shared().windows()) w->close();
    platform::RunLoop::main().runOnce();
    forgetGrabControllers();
    platform::RunLoop::main().runOnce();
    platform::capture::setScreenCaptureBackend(nullptr);
    platform::installScriptRunner(nullptr);
    platform::FilePanels::resetPolicy();
    if (beforeReset) beforeReset();
    platform::Application::shared().reset();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().setClock(platform::steadyClock());
    if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

std::vector<std::string> GrabSandboxTest::savedFiles() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(desktop())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<platform::ImageRGBA> GrabSandboxTest::savedImage(const std::string& name) const {
    auto bytes = platform::readWholeFile((desktop() / name).string());
    if (!bytes) return std::nullopt;
    return platform::decodeImage(bytes->span());
}
