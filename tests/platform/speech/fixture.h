#pragma once
// Speech on the virtual clock: the main run loop runs a virtual clock, the null output
// is pumped by it, and a delegate records every callback in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/foundation/runloop.h"
#include "platform/speech/speech.h"

struct Heard {
    std::vector<std::pair<platform::speech::CharacterRange, std::string>> words;
    std::vector<int16_t> phonemes;
    std::vector<std::string> syncs;
    std::vector<std::string> errors;
    std::vector<bool> ends;
};

class Recorder : public platform::speech::SpeechSynthesizerDelegate {
  public:
    void willSpeakWord(platform::speech::SpeechSynthesizer&, platform::speech::CharacterRange range,
                       const std::string& text) override {
        heard.words.push_back({range, text.substr(range.location, range.length)});
    }
    void willSpeakPhoneme(platform::speech::SpeechSynthesizer&, int16_t opcode) override {
        heard.phonemes.push_back(opcode);
    }
    void didFinishSpeaking(platform::speech::SpeechSynthesizer&, bool finished) override {
        heard.ends.push_back(finished);
    }
    void didEncounterError(platform::speech::SpeechSynthesizer&, uint32_t, const std::string&,
                           const std::string& message) override {
        heard.errors.push_back(message);
    }
    void didEncounterSyncMessage(platform::speech::SpeechSynthesizer&, const std::string& message) override {
        heard.syncs.push_back(message);
    }
    Heard heard;
};

class SpeechTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        platform::audio::AudioOutput::shared().startNullOnMainRunLoop();
        platform::speech::useVoiceEngine(platform::speech::VoiceEngine::Espeak);
        s.setDelegate(&r);
    }
    void TearDown() override {
        platform::speech::waitUntilSynthesized();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::audio::AudioOutput::shared().mixer().removeAll();
    }
    // Lets the synthesis finish, then runs the clock until the end is reported (at most
    // `limit` seconds). Returns the seconds it took.
    static double runUntilEnd(const platform::speech::SpeechSynthesizer& s, double limit = 20) {
        platform::speech::waitUntilSynthesized();
        double t = 0;
        while (s.isSpeaking() && t < limit) {
            platform::RunLoop::main().advance(0.01);
            t += 0.01;
        }
        return t;
    }
    static void run(double seconds) {
        platform::speech::waitUntilSynthesized();
        platform::RunLoop::main().advance(seconds);
    }
    // A synthesizer and what it reported, for the tests that need one.
    platform::speech::SpeechSynthesizer s;
    Recorder r;
};
