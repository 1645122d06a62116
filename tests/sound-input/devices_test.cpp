// Device lists and devices on a fake sound system, and the host: no engine (one line)
// without devices, a rebuild on the same devices when the input format changes.
#include <cstring>

#include "platform/foundation/log.h"
#include "tests/sound-input/fixture.h"

using platform::audio::VirtualDevice;

namespace {

VirtualDevice device(const std::string& name, int inputs, int outputs) {
    VirtualDevice d;
    d.info.name = name;
    d.info.inputChannels = inputs;
    d.info.outputChannels = outputs;
    return d;
}

std::vector<std::pair<uint32_t, std::string>> entries(AudioDeviceList& list) {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (auto& d : list.GetList()) out.emplace_back(d.mDeviceId, d.mDeviceName);
    return out;
}

}  // namespace

using DeviceLists = SoundInputTest;

TEST_F(DeviceLists, OutputOnlyDeviceIsListedOnTheOutputSideOnly) {
    use({device("Speakers", 0, 2)});
    AudioDeviceList inputs(true), outputs(false);
    EXPECT_TRUE(inputs.GetList().empty());
    ASSERT_EQ(outputs.GetList().size(), 1u);
    EXPECT_EQ(entries(outputs)[0], std::make_pair(1u, std::string("Speakers")));
}

TEST_F(DeviceLists, TwoDevicesOfOneNameAreBothListedWithTheirIds) {
    use({device("USB Audio", 2, 2), device("Line", 0, 2), device("USB Audio", 1, 0)});
    AudioDeviceList inputs(true), outputs(false);
    const std::vector<std::pair<uint32_t, std::string>> in = {{1u, "USB Audio"}, {3u, "USB Audio"}};
    const std::vector<std::pair<uint32_t, std::string>> out = {{1u, "USB Audio"}, {2u, "Line"}};
    EXPECT_EQ(entries(inputs), in);
    EXPECT_EQ(entries(outputs), out);
    // Names can be changed in place.
    std::strcat(inputs.GetList()[1].mDeviceName, " ");
    EXPECT_STREQ(inputs.GetList()[1].mDeviceName, "USB Audio ");
}

// A 70-byte name is held to 63 bytes, and a character is never cut in two.
TEST_F(DeviceLists, LongNamesAreCutAtACharacterBoundary) {
    const std::string ascii(70, 'x');
    const std::string accented = std::string(62, 'a') + "\xC3\xA9" + std::string(6, 'b');  // é across 63
    use({device(ascii, 2, 0), device(accented, 2, 0)});
    AudioDeviceList inputs(true);
    ASSERT_EQ(inputs.GetList().size(), 2u);
    EXPECT_EQ(std::string(inputs.GetList()[0].mDeviceName), std::string(63, 'x'));
    EXPECT_EQ(std::string(inputs.GetList()[1].mDeviceName), std::string(62, 'a'));
    char small[8];
    AudioDevice(1, true).GetName(small, sizeof small);
    EXPECT_STREQ(small, "xxxxxxx");
}

TEST_F(DeviceLists, DeviceReadsItsSideAndIdZeroReadsNothing) {
    auto d = device("Interface", 1, 2);
    d.info.inputSafetyOffset = 24;
    d.info.outputSafetyOffset = 32;
    d.info.inputBufferFrames = 256;
    d.info.outputBufferFrames = 1024;
    use({d});
    AudioDevice in(1, true), out(1, false);
    EXPECT_EQ(in.CountChannels(), 1);
    EXPECT_EQ(out.CountChannels(), 2);
    EXPECT_EQ(in.mSafetyOffsetFrames, 24u);
    EXPECT_EQ(in.mBufferFrames, 256u);
    EXPECT_EQ(out.mSafetyOffsetFrames, 32u);
    EXPECT_EQ(out.mBufferFrames, 1024u);
    AudioDevice none = in;
    none.Init(0, false);
    EXPECT_EQ(none.mDeviceId, 0u);
    EXPECT_EQ(none.mSafetyOffsetFrames, 24u);
    EXPECT_EQ(none.mBufferFrames, 256u);
    EXPECT_EQ(none.CountChannels(), 0);
    // A device that went away leaves what was read.
    AudioDevice gone = out;
    gone.Init(9, true);
    EXPECT_EQ(gone.mSafetyOffsetFrames, 32u);
    EXPECT_EQ(gone.CountChannels(), 0);
}

using Host = SoundInputTest;

// Without any device (as on the test machines) the host keeps no engine, one line says
// so, and everything it is asked afterwards answers quietly.
TEST_F(Host, NoDeviceLeavesTheHostWithoutAnEngine) {
    use({});
    platform::LogCapture log;
    CAPlayThroughHost host(0, 0);
    EXPECT_FALSE(host.PlayThroughExists());
    EXPECT_EQ(host.Start(), 0);
    EXPECT_FALSE(host.IsRunning());
    EXPECT_EQ(host.Stop(), 0);
    host.ResetPlayThrough();
    EXPECT_EQ(log.text(), "CAPlayThrough ERROR: Cannot Init CAPlayThrough\n");
    EXPECT_TRUE(AudioDeviceList(true).GetList().empty());
}

TEST_F(Host, InputWithoutOutputDeviceCannotInit) {
    use({device("Microphone", 1, 0)});
    platform::LogCapture log;
    CAPlayThroughHost host(0, 0);
    EXPECT_FALSE(host.PlayThroughExists());
    EXPECT_EQ(system_->openStreams(), 0);
}

// A new input format (here a new rate) rebuilds the engine on the same devices, on the
// main run loop, and starts it, also when it was stopped; several changes make one
// rebuild.
TEST_F(Host, FormatChangeRebuildsOnTheSameDevices) {
    use({device("Card", 2, 2), device("Other", 2, 2)});
    auto& host = startHost(2, 1);
    EXPECT_EQ(mSampleRateSound.load(), 44100);
    host.Stop();
    const CAPlayThrough* before = host.Engine();
    system_->changeInputRate(2, 48000);
    system_->changeInputRate(2, 48000);
    EXPECT_EQ(host.Engine(), before) << "nothing rebuilt on the notifying thread";
    platform::RunLoop::main().runOnce();
    ASSERT_TRUE(host.PlayThroughExists());
    EXPECT_TRUE(host.IsRunning());
    EXPECT_EQ(host.Engine()->GetInputDeviceID(), 2u);
    EXPECT_EQ(host.Engine()->GetOutputDeviceID(), 1u);
    EXPECT_EQ(mSampleRateSound.load(), 48000);
    EXPECT_EQ(system_->openStreams(), 2);
    EXPECT_EQ(system_->listenerCount(), 1);
    // A change of another device's format is not ours.
    system_->changeInputRate(1, 96000);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(mSampleRateSound.load(), 48000);
}

// A host gone before its rebuild ran leaves nothing to run.
TEST_F(Host, RebuildAfterTheHostIsGoneDoesNothing) {
    use({device("Card", 2, 2)});
    startHost();
    system_->changeInputRate(1, 48000);
    host_.reset();
    EXPECT_EQ(system_->listenerCount(), 0);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(system_->openStreams(), 0);
}

// Default devices (id 0) are resolved when the engine is made; the working format has
// as many channels as both sides.
TEST_F(Host, DefaultsAndTheWorkingChannelCount) {
    auto mono = device("Mono In", 1, 0);
    mono.info.defaultInput = true;
    auto stereo = device("Stereo Out", 0, 2);
    stereo.info.defaultOutput = true;
    use({stereo, mono});
    auto& host = startHost();
    EXPECT_EQ(host.Engine()->GetInputDeviceID(), 2u);
    EXPECT_EQ(host.Engine()->GetOutputDeviceID(), 1u);
    EXPECT_EQ(host.Engine()->WorkingChannels(), 1);
}
