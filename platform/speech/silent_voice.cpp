// The voice that stands in when espeak-ng cannot start: silence timed at 60 ms a
// character, with a word event per word, a phoneme per letter and sentence starts, so
// windows still follow the text and hear its end.
#include <vector>

#include "platform/foundation/utf8.h"
#include "platform/speech/engine.h"
#include "platform/speech/phonemes.h"

namespace platform::speech::detail {

namespace {

constexpr int kSamplesPerCharacter = kSynthesisSampleRate * 60 / 1000;

bool isBlank(std::string_view c) { return c == " " || c == "\t" || c == "\n" || c == "\r"; }

class SilentBackend final : public VoiceBackend {
  public:
    std::vector<Voice> voices() override { return {{"silent", "Silent"}}; }
    std::string defaultVoice() override { return "silent"; }

    void synthesize(Utterance& utterance) override {
        const std::string_view text = utterance.text;
        const std::vector<int16_t> silence(kSamplesPerCharacter, 0);
        std::vector<Event> events;
        int64_t sample = 0;
        bool inWord = false, sentenceStart = true;
        uint32_t index = 0;
        for (size_t i = 0; i < text.size(); ++index) {
            const size_t n = platform::utf8::byteOffset(text.substr(i), 1);
            const std::string_view c = text.substr(i, n);
            if (isBlank(c)) {
                inWord = false;
            } else {
                if (sentenceStart) events.push_back({Event::Kind::Sentence, sample, index, 0, 0, {}});
                sentenceStart = false;
                if (!inWord) {
                    const std::string_view rest = text.substr(i);
                    size_t end = 0;
                    uint32_t length = 0;
                    while (end < rest.size()) {
                        const size_t m = platform::utf8::byteOffset(rest.substr(end), 1);
                        if (isBlank(rest.substr(end, m))) break;
                        end += m;
                        ++length;
                    }
                    events.push_back({Event::Kind::Word, sample, index, length, 0, {}});
                }
                inWord = true;
                const char32_t letter = n == 1 ? static_cast<unsigned char>(c[0]) : U'?';
                events.push_back({Event::Kind::Phoneme, sample, 0, 0, letterOpcode(letter), {}});
                if (c == "." || c == "!" || c == "?") sentenceStart = true;
            }
            if (!utterance.append(silence.data(), kSamplesPerCharacter, events)) break;
            sample += kSamplesPerCharacter;
            i += n;
        }
        utterance.finishSynthesis();
    }

    std::optional<std::string> phonemes(const Settings&, std::string_view) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<VoiceBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace platform::speech::detail
