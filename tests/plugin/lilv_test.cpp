// The built bundles loaded by a plain lilv host, as any LV2 host loads them: the rates they
// refuse to be made at, and an unload by the host that leaves nothing of the bundle running
// in the host's process.
#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/dnc/dnc.h"
#include "platform/dnc/level_names.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_output.h"
#include "tests/support/thread_count.h"

namespace {

const char* const kNames[] = {"Lorix8", "Lorix4", "Lorix7", "Lorix6", "Lorix1"};

// A lilv world over the build's bundles only.
class Lv2World {
  public:
    Lv2World() {
        setenv("LV2_PATH", XELO_LORIX_LV2_PATH, 1);
        world_ = lilv_world_new();
        lilv_world_load_all(world_);
    }
    ~Lv2World() { lilv_world_free(world_); }
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    const LilvPlugin* plugin(const std::string& name) {
        LilvNode* uri = lilv_new_uri(world_, ("urn:xelo:plugin:" + name).c_str());
        const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
        lilv_node_free(uri);
        return p;
    }

  private:
    LilvWorld* world_;
};

// An instance with its three controls and stereo ports on buffers of its own.
struct Running {
    LilvInstance* instance = nullptr;
    float controls[3] = {20, 50, 1};  // steady: the gain is the level factor
    std::vector<float> in = std::vector<float>(256, 1.0f), left = std::vector<float>(256),
                       right = std::vector<float>(256);

    explicit Running(const LilvPlugin* p) {
        instance = lilv_plugin_instantiate(p, 44100, nullptr);
        if (!instance) return;
        for (uint32_t i = 0; i < 3; ++i) lilv_instance_connect_port(instance, i, &controls[i]);
        lilv_instance_connect_port(instance, 3, in.data());
        lilv_instance_connect_port(instance, 4, in.data());
        lilv_instance_connect_port(instance, 5, left.data());
        lilv_instance_connect_port(instance, 6, right.data());
        lilv_instance_activate(instance);
    }
    ~Running() { free(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    void free() {
        if (!instance) return;
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
        instance = nullptr;
    }
    float block() {
        lilv_instance_run(instance, 256);
        return right[255];
    }
    // Renders until a block comes out at `gain`, for up to 10 s.
    bool reaches(float gain) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::fabs(block() - gain) < 1e-5f) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

bool mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(file) != std::string::npos) return true;
    return false;
}

void post(const char* symbol, double level) {
    // The program's path is quoted: a build folder may have a space or a quote in its path.
    const std::string command = shellQuoted(XELO_BINARY_DIR "/tools/xelo-levels/xelo-levels") + " --post " +
                                symbol + " " + std::to_string(level);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace

TEST(PluginLilv, EveryBundleRefusesToBeMadeAtARateThatIsNone) {
    Lv2World world;
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const LilvPlugin* p = world.plugin(name);
        ASSERT_NE(p, nullptr);
        for (double rate : {0.0, -48000.0, -0.0, 1e-300, std::nan(""), inf, -inf}) {
            LilvInstance* instance = lilv_plugin_instantiate(p, rate, nullptr);
            EXPECT_EQ(instance, nullptr) << rate;
            if (instance) lilv_instance_free(instance);
        }
        Running ok(p);
        ASSERT_NE(ok.instance, nullptr);
        EXPECT_FLOAT_EQ(ok.block(), 1.0f);
    }
}

// The level observer runs a bus thread inside the bundle. A host that frees the last
// instance unloads the bundle's code; a thread left behind would run in unmapped memory at
// the next level posted.
TEST(PluginLilv, ABundleItsHostUnloadsLeavesNothingRunning) {
    PrivateBus bus;
    if (!bus.start()) GTEST_SKIP() << "no dbus-daemon to start a session bus with";
    const std::string library = "/Lorix8.lv2/Lorix8.so";
    Lv2World world;
    const LilvPlugin* p = world.plugin("Lorix8");
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(mapped(library));
    // A sanitizer starts a thread of its own with the first thread made; made here, it is
    // counted before.
    std::thread([] {}).join();
    const size_t threadsBefore = threadCount();
    {
        Running unit(p);
        ASSERT_NE(unit.instance, nullptr);
        EXPECT_TRUE(mapped(library));
        EXPECT_FLOAT_EQ(unit.block(), 1.0f);  // the first slice makes the selection known
        post("BS1V0", 15);
        EXPECT_TRUE(unit.reaches(1.5f));
        unit.free();
    }
    EXPECT_FALSE(mapped(library)) << "the host's last free unloads the bundle";
    // Other tests' threads may end meanwhile, none of ours may stay.
    EXPECT_LE(threadCount(), threadsBefore);

    // A level now reaches this process with no bundle left to take it.
    platform::DistributedNotificationCenter center;
    ASSERT_TRUE(center.useSessionBus());
    std::atomic<bool> seen{false};
    center.addObserver(&seen, platform::kXeloLevelChangedNotification, std::nullopt,
                       [&](const platform::DistributedNotification&) { seen = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        post("BS1V0", 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(seen);

    // Loaded again, the bundle starts from its construction's factor and follows levels again.
    Running again(p);
    ASSERT_NE(again.instance, nullptr);
    EXPECT_FLOAT_EQ(again.block(), 1.0f);
    post("BS1V0", 12);
    EXPECT_TRUE(again.reaches(1.2f));
}
