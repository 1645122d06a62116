// The synthesizer on espeak-ng and on the silent voice, heard through the null output on
// the virtual clock.
#include <filesystem>

#include "platform/audio/sound_file.h"
#include "platform/speech/phonemes.h"
#include "tests/platform/speech/fixture.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::speech;

TEST_F(SpeechTest, WordsArriveAtTheirCharactersAndTheEndIsReported) {
    ASSERT_TRUE(s.startSpeakingString("hello world"));
    EXPECT_TRUE(s.isSpeaking());
    const double took = runUntilEnd(s);
    ASSERT_EQ(r.heard.words.size(), 2u);
    EXPECT_EQ(r.heard.words[0].first, (CharacterRange{0, 5}));
    EXPECT_EQ(r.heard.words[1].first, (CharacterRange{6, 5}));
    EXPECT_EQ(r.heard.ends, std::vector<bool>{true});
    EXPECT_FALSE(s.isSpeaking());
    // Heard in about the time it takes to say it, not at once.
    EXPECT_GT(took, 0.5);
    EXPECT_LT(took, 1.5);
}

TEST_F(SpeechTest, WordRangesCountCharactersNotBytes) {
    s.startSpeakingString("caf\xc3\xa9 ol\xc3\xa9 now");
    runUntilEnd(s);
    ASSERT_EQ(r.heard.words.size(), 3u);
    EXPECT_EQ(r.heard.words[1].first, (CharacterRange{5, 3}));
    EXPECT_EQ(r.heard.words[2].first, (CharacterRange{9, 3}));
}

TEST_F(SpeechTest, SeeIsAConsonantThenAVowel) {
    s.startSpeakingString("see");
    runUntilEnd(s);
    std::vector<int16_t> sounds;
    for (int16_t op : r.heard.phonemes)
        if (op != kPauseOpcode) sounds.push_back(op);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_GE(sounds[0], kFirstConsonantOpcode);
    EXPECT_GE(sounds[1], kFirstVowelOpcode);
    EXPECT_LE(sounds[1], kLastVowelOpcode);
    EXPECT_EQ(s.status().phonemeCode, r.heard.phonemes.back());
}

TEST_F(SpeechTest, StopAtAWordBoundaryEndsBeforeTheNextWord) {
    s.startSpeakingString("hello world, how are you");
    run(0.1);  // inside "hello"
    ASSERT_EQ(r.heard.words.size(), 1u);
    s.stopSpeakingAtBoundary(Boundary::Word);
    runUntilEnd(s);
    EXPECT_EQ(r.heard.words.size(), 1u);
    EXPECT_EQ(r.heard.ends, std::vector<bool>{false});
}

TEST_F(SpeechTest, StopAtASentenceBoundaryFinishesTheSentence) {
    s.startSpeakingString("One two three. Four five six.");
    run(0.1);
    s.stopSpeakingAtBoundary(Boundary::Sentence);
    runUntilEnd(s);
    ASSERT_EQ(r.heard.words.size(), 3u);
    EXPECT_EQ(r.heard.words.back().second, "three");
    EXPECT_EQ(r.heard.ends, std::vector<bool>{false});
}

TEST_F(SpeechTest, StopAtOnceEndsAtOnce) {
    s.startSpeakingString("One two three four five six seven.");
    run(0.3);
    const size_t words = r.heard.words.size();
    s.stopSpeaking();
    run(0.05);
    EXPECT_FALSE(s.isSpeaking());
    EXPECT_EQ(r.heard.words.size(), words);
    EXPECT_EQ(r.heard.ends, std::vector<bool>{false});
}

TEST_F(SpeechTest, PauseHoldsTheSpeechAndContinueGoesOn) {
    s.startSpeakingString("One two three four.");
    run(0.1);
    s.pauseSpeakingAtBoundary(Boundary::Word);
    run(0.5);
    EXPECT_TRUE(s.status().outputPaused);
    EXPECT_TRUE(s.isSpeaking());
    const size_t words = r.heard.words.size();
    run(3.0);
    EXPECT_EQ(r.heard.words.size(), words);
    EXPECT_TRUE(r.heard.ends.empty());
    s.continueSpeaking();
    EXPECT_FALSE(s.status().outputPaused);
    runUntilEnd(s);
    EXPECT_EQ(r.heard.words.size(), 4u);
    EXPECT_EQ(r.heard.ends, std::vector<bool>{true});
}

TEST_F(SpeechTest, StopWhilePausedEndsIt) {
    s.startSpeakingString("One two three four.");
    run(0.1);
    s.pauseSpeakingAtBoundary(Boundary::Immediate);
    run(0.1);
    ASSERT_TRUE(s.status().outputPaused);
    s.stopSpeakingAtBoundary(Boundary::Word);
    run(0.1);
    EXPECT_FALSE(s.isSpeaking());
    EXPECT_EQ(r.heard.ends, std::vector<bool>{false});
}

TEST_F(SpeechTest, SpeechIntoAnAiffFile) {
    const auto path = testFolder() / "speech.aiff";
    ASSERT_TRUE(s.startSpeakingString("hello world", path.string()));
    runUntilEnd(s);
    EXPECT_EQ(r.heard.words.size(), 2u);
    EXPECT_EQ(r.heard.ends, std::vector<bool>{true});
    auto file = audio::readSoundFile(path.string());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->aiff);
    EXPECT_EQ(file->sampleRate, 22050);
    EXPECT_EQ(file->channels, 1);
    EXPECT_GT(file->samples.size(), 22050u / 2);
    std::filesystem::remove(path);
    // A file that cannot be made refuses the start.
    EXPECT_FALSE(s.startSpeakingString("hello", "/nonexistent-folder/speech.aiff"));
    EXPECT_FALSE(s.isSpeaking());
}

// Each mode on a short text: the words still map back, and spelling takes longer than
// saying the same text normally.
TEST_F(SpeechTest, ModesChangeWhatIsSaid) {
    struct Case {
        const char* property;
        const char* value;
        const char* text;
        bool longer;  // than the text spoken in the normal modes
    };
    const Case cases[] = {
        {NSSpeechCharacterModeProperty, NSSpeechModeLiteral, "cab", true},
        {NSSpeechNumberModeProperty, NSSpeechModeLiteral, "1000", true},
        {NSSpeechInputModeProperty, NSSpeechModePhoneme, "k'ab", false},
    };
    auto speak = [](SpeechSynthesizer& s, const char* text, Recorder& r) {
        s.setDelegate(&r);
        s.startSpeakingString(text);
        return runUntilEnd(s);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + std::string(" ") + c.text);
        SpeechSynthesizer normal, s;
        Recorder rn, r;
        ASSERT_TRUE(s.setObject(std::string(c.value), c.property));
        EXPECT_EQ(std::get<std::string>(*s.objectForProperty(c.property)), c.value);
        const double plain = speak(normal, c.text, rn);
        const double took = speak(s, c.text, r);
        EXPECT_EQ(r.heard.ends, std::vector<bool>{true});
        ASSERT_GE(r.heard.words.size(), 1u);
        EXPECT_EQ(r.heard.words[0].first.location, 0u);
        if (c.longer) {
            EXPECT_GT(took, plain + 0.1);
        }
    }
}

TEST_F(SpeechTest, SettingsAreCheckedAndReset) {
    EXPECT_DOUBLE_EQ(std::get<double>(*s.objectForProperty(NSSpeechRateProperty)), kDefaultRate);
    EXPECT_TRUE(s.setObject(1000.0, NSSpeechRateProperty));
    EXPECT_DOUBLE_EQ(std::get<double>(*s.objectForProperty(NSSpeechRateProperty)), kMaximumRate);
    EXPECT_FALSE(s.setObject(std::string("fast"), NSSpeechRateProperty));
    EXPECT_FALSE(s.setObject(std::string("sideways"), NSSpeechInputModeProperty));
    EXPECT_FALSE(s.setObject(1.0, "NSSpeechVoice"));
    EXPECT_FALSE(s.objectForProperty("NoSuchProperty"));
    EXPECT_TRUE(s.setObject(0.5, NSSpeechVolumeProperty));
    EXPECT_TRUE(s.setObject(std::string(NSSpeechModePhoneme), NSSpeechInputModeProperty));
    EXPECT_TRUE(s.setObject(0.0, NSSpeechResetProperty));
    EXPECT_DOUBLE_EQ(std::get<double>(*s.objectForProperty(NSSpeechRateProperty)), kDefaultRate);
    EXPECT_DOUBLE_EQ(std::get<double>(*s.objectForProperty(NSSpeechVolumeProperty)), 1.0);
    EXPECT_EQ(std::get<std::string>(*s.objectForProperty(NSSpeechInputModeProperty)), NSSpeechModeText);
}

TEST_F(SpeechTest, VoicesHaveNamesAndTheDefaultIsAmongThem) {
    const auto voices = SpeechSynthesizer::availableVoices();
    ASSERT_FALSE(voices.empty());
    const auto def = SpeechSynthesizer::attributesForVoice(SpeechSynthesizer::defaultVoice());
    ASSERT_TRUE(def);
    EXPECT_FALSE(def->name.empty());
    EXPECT_EQ(s.voice(), SpeechSynthesizer::defaultVoice());
    EXPECT_TRUE(s.setVoice(voices.back().identifier));
    EXPECT_EQ(s.voice(), voices.back().identifier);
    EXPECT_FALSE(s.setVoice("no/such-voice"));
    EXPECT_EQ(s.voice(), voices.back().identifier);
    EXPECT_TRUE(s.setVoice(""));
    EXPECT_EQ(s.voice(), SpeechSynthesizer::defaultVoice());
}

TEST_F(SpeechTest, PhonemesOfATextAndDictionaries) {
    auto phonemes = s.phonemesFromText("hello world");
    ASSERT_TRUE(phonemes);
    EXPECT_EQ(*phonemes, "h@l'oU w'3:ld");
    PlistValue::Dictionary words;
    words["Xelo"] = PlistValue("z'i:loU");
    words["ignored"] = PlistValue(PlistValue::Array{});
    EXPECT_TRUE(s.addSpeechDictionary(PlistValue(words)));
    EXPECT_FALSE(s.addSpeechDictionary(PlistValue("no dictionary")));
    EXPECT_EQ(*s.phonemesFromText("hello xelo world"), "h@l'oU z'i:loU w'3:ld");
    // The dictionary word is spoken as its phonemes, and its range is the word's.
    s.startSpeakingString("say Xelo, now");
    runUntilEnd(s);
    ASSERT_EQ(r.heard.words.size(), 3u);
    EXPECT_EQ(r.heard.words[1].first.location, 4u);
    EXPECT_EQ(r.heard.words[2].first, (CharacterRange{10, 3}));
}

TEST_F(SpeechTest, SyncMessagesAreReportedAndNotSpoken) {
    s.startSpeakingString("one [[sync 0x2A]]two");
    runUntilEnd(s);
    EXPECT_EQ(r.heard.syncs, std::vector<std::string>{"0x2A"});
    ASSERT_EQ(r.heard.words.size(), 2u);
    EXPECT_EQ(r.heard.words[1].first, (CharacterRange{17, 3}));
}

// Two synthesizers speak at once through the mixer, each to its own delegate.
TEST_F(SpeechTest, SynthesizersSpeakAtTheSameTime) {
    SpeechSynthesizer a, b;
    Recorder ra, rb;
    a.setDelegate(&ra);
    b.setDelegate(&rb);
    ASSERT_TRUE(b.setVoice(SpeechSynthesizer::availableVoices().front().identifier));
    a.startSpeakingString("one two three");
    b.startSpeakingString("four five");
    run(0.3);
    EXPECT_TRUE(a.isSpeaking());
    EXPECT_TRUE(b.isSpeaking());
    EXPECT_EQ(audio::AudioOutput::shared().mixer().sourceCount(), 2u);
    runUntilEnd(a);
    runUntilEnd(b);
    EXPECT_EQ(ra.heard.words.size(), 3u);
    EXPECT_EQ(rb.heard.words.size(), 2u);
    EXPECT_EQ(audio::AudioOutput::shared().mixer().sourceCount(), 0u);
}

// A synthesizer destroyed mid-speech lets the speech end and reports nothing more.
TEST_F(SpeechTest, DestroyedSynthesizerReportsNothing) {
    Recorder r;
    {
        SpeechSynthesizer s;
        s.setDelegate(&r);
        s.startSpeakingString("one two three four");
        run(0.1);
    }
    const size_t words = r.heard.words.size();
    EXPECT_EQ(audio::AudioOutput::shared().mixer().sourceCount(), 1u);  // still heard
    run(5.0);
    EXPECT_EQ(r.heard.words.size(), words);
    EXPECT_TRUE(r.heard.ends.empty());
    EXPECT_EQ(audio::AudioOutput::shared().mixer().sourceCount(), 0u);
}

TEST_F(SpeechTest, SilentVoiceKeepsWordsAndEnds) {
    useVoiceEngine(VoiceEngine::Silent);
    s.startSpeakingString("hello big world");
    const double took = runUntilEnd(s);
    ASSERT_EQ(r.heard.words.size(), 3u);
    EXPECT_EQ(r.heard.words[2].first, (CharacterRange{10, 5}));
    EXPECT_EQ(r.heard.ends, std::vector<bool>{true});
    EXPECT_NEAR(took, 15 * 0.06, 0.05);
    EXPECT_FALSE(s.phonemesFromText("hello"));
    useVoiceEngine(VoiceEngine::Espeak);
}

TEST(Phonemes, OpcodesByKind) {
    struct Case {
        const char* phoneme;
        int16_t opcode;
    };
    const Case cases[] = {{"_", 0},   {"_:", 0}, {"||", 0}, {"", 0},   {"a", 2},  {"i:", 6},
                          {"OI", 17}, {"b", 18}, {"Z", 41}, {"s", 33}, {"a:", 2}, {"l/2", 27},
                          {"t#", 35}, {"y", 5},  {"x", 42}, {"?", 42}};
    for (const auto& c : cases) EXPECT_EQ(phonemeOpcode(c.phoneme), c.opcode) << c.phoneme;
    for (const auto& entry : kPhonemeOpcodes) {
        EXPECT_GE(entry.opcode, kFirstVowelOpcode) << entry.phoneme;
        EXPECT_LE(entry.opcode, 42) << entry.phoneme;
    }
}
