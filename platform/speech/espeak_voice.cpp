// espeak-ng in synchronous mode, driven by the synthesis worker alone (its state is
// global): each text gets its synthesizer's voice and settings first.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/foundation/log.h"
#include "platform/speech/engine.h"
#include "platform/speech/phonemes.h"

namespace platform::speech::detail {

namespace {

struct SynthesisContext {
    Utterance* utterance;
    const PreparedText* prepared;
    std::vector<Event> events;
};

int onSynthesized(short* wav, int count, espeak_EVENT* event) {
    SynthesisContext* context = nullptr;
    for (espeak_EVENT* e = event; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        context = static_cast<SynthesisContext*>(e->user_data);
        if (!context) continue;
        Event out;
        out.sample = e->sample;
        switch (e->type) {
            case espeakEVENT_WORD: {
                out.kind = Event::Kind::Word;
                const auto range = context->prepared->sourceRange(e->text_position, e->length);
                out.location = range.location;
                out.length = range.length;
                break;
            }
            case espeakEVENT_SENTENCE: out.kind = Event::Kind::Sentence; break;
            case espeakEVENT_PHONEME: {
                out.kind = Event::Kind::Phoneme;
                char name[sizeof(e->id.string) + 1] = {};
                std::memcpy(name, e->id.string, sizeof(e->id.string));
                out.opcode = phonemeOpcode(name);
                break;
            }
            case espeakEVENT_MARK: {
                out.kind = Event::Kind::Mark;
                const char* name = e->id.name ? e->id.name : "";
                const size_t index = static_cast<size_t>(std::strtoul(name, nullptr, 10));
                if (index >= context->prepared->marks.size()) continue;
                out.text = context->prepared->marks[index];
                break;
            }
            default: continue;
        }
        context->events.push_back(std::move(out));
    }
    if (!context) return 0;
    // A non-zero answer tells espeak-ng to stop.
    return context->utterance->append(wav, wav ? count : 0, context->events) ? 0 : 1;
}

class EspeakBackend final : public VoiceBackend {
  public:
    bool start() {
        // espeak-ng is set up once per process: terminating it can hang at exit, and the
        // worker may be started again (tests switch voice engines).
        static const int rate = [] {
            const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
                                            espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
            if (r == kSynthesisSampleRate) espeak_SetSynthCallback(onSynthesized);
            return r;
        }();
        if (rate != kSynthesisSampleRate) return false;
        if (espeak_SetVoiceByName("en") != EE_OK) return false;
        const espeak_VOICE* current = espeak_GetCurrentVoice();
        defaultVoice_ = current && current->identifier ? current->identifier : "en";
        currentVoice_ = defaultVoice_;
        for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v)
            if ((*v)->identifier && (*v)->name) voices_.push_back({(*v)->identifier, (*v)->name});
        return true;
    }

    std::vector<Voice> voices() override { return voices_; }
    std::string defaultVoice() override { return defaultVoice_; }

    void synthesize(Utterance& utterance) override {
        apply(utterance.settings);
        const PreparedText prepared = prepareText(utterance.text, utterance.settings.modes);
        SynthesisContext context{&utterance, &prepared, {}};
        unsigned flags = espeakCHARS_UTF8 | espeakSSML;
        if (prepared.phonemes) flags |= espeakPHONEMES;
        const espeak_ERROR status = espeak_Synth(prepared.text.c_str(), prepared.text.size() + 1, 0,
                                                 POS_CHARACTER, 0, flags, nullptr, &context);
        // Events of the last block (given with no samples after them) still count.
        if (!context.events.empty()) utterance.append(nullptr, 0, context.events);
        utterance.finishSynthesis(
            status == EE_OK || utterance.shouldAbort() ? "" : "The text could not be spoken.");
    }

    std::optional<std::string> phonemes(const Settings& settings, std::string_view text) override {
        apply(settings);
        // Words of the pronunciation dictionaries give their own phonemes; the runs of
        // text between them go to espeak-ng, which answers a clause at a time.
        std::string out, run;
        auto add = [&out](std::string_view piece) {
            while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
            while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
            if (piece.empty()) return;
            if (!out.empty()) out += ' ';
            out += piece;
        };
        auto flush = [&] {
            const void* at = run.c_str();
            while (at)
                if (const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0))
                    add(clause);
                else
                    break;
            run.clear();
        };
        const auto* dictionary = settings.modes.dictionary.get();
        size_t i = 0;
        while (i < text.size()) {
            const size_t end = std::min(text.find_first_of(" \t\n\r", i), text.size());
            const std::string_view word = text.substr(i, end - i);
            auto entry = dictionary ? dictionary->find(dictionaryKey(word))
                                    : PronunciationDictionary::const_iterator{};
            if (dictionary && entry != dictionary->end()) {
                flush();
                add(entry->second);
            } else {
                run.append(word);
            }
            if (end < text.size()) run += text[end];
            i = end + 1;
        }
        flush();
        return out;
    }

  private:
    void apply(const Settings& s) {
        const std::string& voice = s.voice.empty() ? defaultVoice_ : s.voice;
        if (voice != currentVoice_) {
            if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) espeak_SetVoiceByName(defaultVoice_.c_str());
            currentVoice_ = voice;
        }
        espeak_SetParameter(espeakRATE, static_cast<int>(std::lround(s.rate)), 0);
        espeak_SetParameter(espeakVOLUME, static_cast<int>(std::lround(s.volume * 100)), 0);
        espeak_SetParameter(espeakPITCH, static_cast<int>(std::lround(s.pitchBase)), 0);
        espeak_SetParameter(espeakRANGE, static_cast<int>(std::lround(s.pitchMod)), 0);
    }

    std::vector<Voice> voices_;
    std::string defaultVoice_;
    std::string currentVoice_;
};

}  // namespace

std::unique_ptr<VoiceBackend> makeEspeakBackend() {
    auto backend = std::make_unique<EspeakBackend>();
    if (backend->start()) return backend;
    NSLog("Speech: espeak-ng cannot start; speech is timed without a voice");
    return nullptr;
}

}  // namespace platform::speech::detail
