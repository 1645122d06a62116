// The pairing window on a virtual X screen, at 1280 x 800 and 1024 x 768: a peer connects to
// the program's phone link from this machine's own network address (not loopback), the window
// names that address while the recording goes on, and allowing it takes the link and pairs
// the phone. The screenshots are saved in the test's output folder for a look. Skips without Xvfb or
// a network address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "desktop/network/phone_door.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// An IPv4 address of this machine that is not loopback.
std::optional<in_addr> networkAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::optional<in_addr> found;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP) &&
            !(i->ifa_flags & IFF_LOOPBACK))
            found = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    ::freeifaddrs(list);
    return found;
}

// The port of the first service the program publishes in the loopback folder, or 0.
int publishedPort(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("port=", 0) == 0) return std::atoi(line.c_str() + 5);
    }
    return 0;
}

// Connects from the address to the program's published port, again until one holds, and
// keeps the connection until stopped.
class NetworkPeer {
  public:
    NetworkPeer(in_addr address, fs::path services)
        : thread_([this, address, services] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  const int port = publishedPort(services);
                  if (port <= 0 || fd_ >= 0) continue;
                  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                  sockaddr_in from{};
                  from.sin_family = AF_INET;
                  from.sin_addr = address;
                  sockaddr_in to = from;
                  to.sin_port = htons(static_cast<uint16_t>(port));
                  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
                      fd_ = fd;
                  else
                      ::close(fd);
              }
          }) {}
    ~NetworkPeer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> fd_{-1};
    std::thread thread_;
};

}  // namespace

class DoorScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(DoorScreen, ThePairingWindowNamesTheAddressWhileTheRecordingGoesOnAndAllowingPairsThePhone) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(builtProgram())) GTEST_SKIP() << "no program";
    const auto address = networkAddress();
    if (!address) GTEST_SKIP() << "this machine has no network address besides loopback";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &*address, text, sizeof text);
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("network");
    const fs::path png = dir / ("pairing-window-" + shot.name() + ".png");
    fs::remove(png);
    const fs::path home = dir / ("home-pairing-" + shot.name());
    fs::remove_all(home);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "load AMDrawerSoundXA\n"
        // The peer connects and the question comes up.
        "waitdrawn \"Phone Pairing\" 0\n"
        "windows\n"
        "geometry\n"
        "screenshot \"" +
        png.string() +
        "\"\n"
        "print \"Phone Pairing\" askingPhones\n"
        "print \"Untitled\" displayHereploop\n"
        "waitchange \"Untitled\" displayHereploop\n"
        "print \"Untitled\" displayHereploop\n"
        "click \"Phone Pairing\" Allow\n"
        "waitvalue \"iPhone Server\" displayHereConnectionName \"iPhone Connection Started!\"\n"
        "frames 2\n"
        "windows\n"
        "print \"iPhone Server\" displayHereConnectionName\n"
        "quit\n";
    int status = -1;
    std::string output;
    {
        NetworkPeer peer(*address, home / "runtime" / "xelo-services");
        output = runXeloOnScreen(dir.string(), "pairing", shot.width, shot.height, commands, "--verbose --simulate",
                                 status);
    }
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find(std::string("GUI: Phone Pairing/askingPhones = ") + text + "\n"), std::string::npos);
    // The recording went on while the question waited: the note's position moved.
    const std::string shown = "GUI: Untitled/displayHereploop = ";
    std::vector<std::string> positions;  // "00:00:07.058": later times sort later
    for (size_t at = output.find(shown); at != std::string::npos; at = output.find(shown, at + 1))
        positions.push_back(output.substr(at + shown.size(), output.find('\n', at) - at - shown.size()));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_GT(positions[1], positions[0]);
    EXPECT_NE(output.find("GUI: iPhone Server/displayHereConnectionName = iPhone Connection Started!"),
              std::string::npos);
    // Up while it asked; answered, it is gone.
    EXPECT_NE(output.find("GUI: window Phone Pairing"), std::string::npos);
    EXPECT_EQ(output.find("GUI: window Phone Pairing", output.rfind("GUI: Untitled/displayHereploop")),
              std::string::npos);
    std::ifstream paired(home / "config" / "Xelo" / PhoneDoor::kPairedPhonesFile);
    std::string line;
    EXPECT_TRUE(std::getline(paired, line));
    EXPECT_EQ(line, text);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoorScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
