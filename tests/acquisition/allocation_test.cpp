// The reader's read-and-decode step allocates nothing: every operator new of this test
// program is counted while the step reads records from a pseudo-terminal, hands the
// batch over and decodes it.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/serial/serial.h"
#include "tests/acquisition/decode_fixture.h"
#include "tests/acquisition/line.h"
#include "tests/support/count_allocations.h"

namespace {

struct ReadStepCase {
    const char* name;
    int device;  // SelectDevice
    int recordsPerRead;
};
void PrintTo(const ReadStepCase& c, std::ostream* os) { *os << c.name; }

class NoAllocation : public DecodeTest, public ::testing::WithParamInterface<ReadStepCase> {};

TEST_P(NoAllocation, ReadAndDecodeStep) {
    const ReadStepCase& c = GetParam();
    port.initMalloc(20000);
    port.recCleare();
    ploop = 0;
    SelectDevice = c.device;
    parseHandedOverBatches();
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    openPort = 1;
    fileDescriptor1 = pty.slave();
    std::string chunk;
    for (int i = 0; i < c.recordsPerRead; ++i) chunk += record(100 + i, 200, 300, 400);

    // One read: the bytes reach the line, then the step reads them.
    auto readOnce = [&] {
        platform::serial::writeAll(pty.master(), chunk.data(), chunk.size());
        if (!waitForBytes(pty.slave(), chunk.size())) return false;
        port.getFromPortNew();
        return true;
    };
    // A whole batch first, so whatever is made on first use is made now.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(readOnce());
    const int before = ploop;
    const long counted = allocations.load();
    bool read = true;
    for (int i = 0; i < 16; ++i) read = readOnce() && read;  // two batches, handed over and decoded
    const long made = allocations.load() - counted;
    ASSERT_TRUE(read);
    EXPECT_EQ(made, 0);
    // The steps did decode: 16 reads of records (the four-port device stores a sample a byte).
    const int perRead = c.device == 1 ? static_cast<int>(chunk.size()) : c.recordsPerRead;
    EXPECT_EQ(ploop - before, 16 * perRead);
    openPort = 0;
    fileDescriptor1 = -1;
}

INSTANTIATE_TEST_SUITE_P(Devices, NoAllocation,
                         ::testing::Values(ReadStepCase{"SingleLinkRecords", 3, 29},
                                           ReadStepCase{"FourPortBytes", 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
