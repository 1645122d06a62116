// Pause and stop boundaries at the sample: an utterance of known samples and events,
// rendered block by block at the synthesis rate (one output frame per sample).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/speech/engine.h"

using namespace platform::speech;
using namespace platform::speech::detail;

namespace {

// 10,000 samples whose values are their indices; words at 0, 3000 and 6000, sentences
// at 0 and 6000.
std::shared_ptr<Utterance> knownUtterance() {
    auto u = std::make_shared<Utterance>("aa bb. cc", Settings{}, nullptr);
    std::vector<int16_t> samples(10000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i);
    std::vector<Event> events = {
        {Event::Kind::Sentence, 0, 0, 0, 0, {}}, {Event::Kind::Word, 0, 0, 2, 0, {}},
        {Event::Kind::Word, 3000, 3, 3, 0, {}},  {Event::Kind::Sentence, 6000, 7, 0, 0, {}},
        {Event::Kind::Word, 6000, 7, 2, 0, {}},
    };
    u->append(samples.data(), static_cast<int>(samples.size()), events);
    u->finishSynthesis();
    return u;
}

// Renders blocks of 100 frames until the utterance ends or pauses; returns the value of
// the last sample heard.
int lastHeardValue(Utterance& u, int maxBlocks = 200) {
    std::vector<float> block(200);
    int last = -1;
    for (int b = 0; b < maxBlocks && u.ending() == Ending::Running && !u.isPaused(); ++b) {
        std::fill(block.begin(), block.end(), 0.0f);
        const int64_t before = u.heard();
        u.render(block.data(), 100, kSynthesisSampleRate);
        for (int64_t i = 0; i < u.heard() - before; ++i)
            last = static_cast<int>(std::lround(block[2 * i] * 32768));
    }
    return last;
}

}  // namespace

TEST(Utterance, StopsAndPausesEndAtTheBoundarySample) {
    struct Case {
        const char* name;
        Utterance::Request kind;
        Boundary boundary;
        int64_t requestAt;
        int64_t endsAt;
    };
    const Case cases[] = {
        {"stop at word", Utterance::Request::Stop, Boundary::Word, 1000, 3000},
        {"stop at sentence", Utterance::Request::Stop, Boundary::Sentence, 1000, 6000},
        {"stop at the last word", Utterance::Request::Stop, Boundary::Word, 7000, 10000},
        {"pause at word", Utterance::Request::Pause, Boundary::Word, 3000, 6000},
        {"pause at once", Utterance::Request::Pause, Boundary::Immediate, 1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto u = knownUtterance();
        std::vector<float> block(2 * c.requestAt);
        u->render(block.data(), static_cast<int>(c.requestAt), kSynthesisSampleRate);
        ASSERT_EQ(u->heard(), c.requestAt);
        u->request(c.kind, c.boundary);
        const int last = lastHeardValue(*u);
        EXPECT_EQ(u->heard(), c.endsAt);
        if (c.endsAt > c.requestAt) {
            EXPECT_EQ(last, c.endsAt - 1);
        }
        if (c.kind == Utterance::Request::Stop) {
            EXPECT_EQ(u->ending(), Ending::Stopped);
        } else {
            EXPECT_TRUE(u->isPaused());
            // Paused speech stays where it is, and goes on from there.
            lastHeardValue(*u, 5);
            EXPECT_EQ(u->heard(), c.endsAt);
            u->resume();
            lastHeardValue(*u);
            EXPECT_EQ(u->ending(), Ending::Finished);
            EXPECT_EQ(u->heard(), 10000);
        }
    }
}

// Events are handed out as they are heard; a stopped speech hands out none of the words
// after its boundary.
TEST(Utterance, EventsAreCollectedAsHeard) {
    auto u = knownUtterance();
    std::vector<float> block(2 * 4000);
    std::vector<Event> events;
    u->render(block.data(), 2999, kSynthesisSampleRate);
    u->collect(events);
    EXPECT_EQ(events.size(), 2u);  // the first sentence and word
    u->render(block.data(), 2, kSynthesisSampleRate);
    u->collect(events);
    EXPECT_EQ(events.size(), 3u);
    u->request(Utterance::Request::Stop, Boundary::Word);
    lastHeardValue(*u);
    u->collect(events);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(u->heard(), 6000);
}

// The synthesis worker has not caught up: the output waits instead of skipping ahead.
TEST(Utterance, WaitsForSamplesNotYetMade) {
    auto u = std::make_shared<Utterance>("x", Settings{}, nullptr);
    std::vector<int16_t> samples(500, 100);
    std::vector<Event> none;
    u->append(samples.data(), 500, none);
    std::vector<float> block(2 * 1000);
    u->render(block.data(), 1000, kSynthesisSampleRate);
    EXPECT_EQ(u->heard(), 499);
    EXPECT_EQ(u->ending(), Ending::Running);
    u->append(samples.data(), 500, none);
    u->finishSynthesis();
    u->render(block.data(), 1000, kSynthesisSampleRate);
    EXPECT_EQ(u->heard(), 1000);
    EXPECT_EQ(u->ending(), Ending::Finished);
}
