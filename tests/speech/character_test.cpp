// The speaking character on the virtual clock, with characters drawn for the test: frame
// timing, the phoneme table, the return to Idle, the image cache and centred drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/speech/SpeakingCharacterView.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using platform::PlistValue;

namespace {

// A solid image file of one colour and size.
void writeImage(const fs::path& path, int w, int h, platform::Color c) {
    platform::Canvas2D canvas(w, h);
    canvas.setFillColor(c);
    canvas.fillRect(platform::NSMakeRect(0, 0, w, h));
    ASSERT_TRUE(canvas.writePNG(path.string()));
}

PlistValue frame(const char* file, const char* seconds) {
    PlistValue::Dictionary d;
    d["FrameImageFileName"] = PlistValue(file);
    d["FrameDuration"] = PlistValue(seconds);
    return PlistValue(d);
}

class CharacterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        // ctest runs every test in a process of its own, side by side: each test draws its
        // frames into a folder of its own so no test reads a file another is rewriting.
        folder = testOutputFolder("speech") / "characters" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
        writeImage(folder / "one.png", 40, 20, {1, 0, 0, 1});
        writeImage(folder / "two.png", 40, 20, {0, 1, 0, 1});
        writeImage(folder / "three.png", 40, 20, {0, 0, 1, 1});
        writeImage(folder / "wide.png", 150, 20, {1, 0, 0, 1});
        PlistValue::Dictionary d;
        d[kCharacterExpressionIdentifierSleep] = PlistValue(
            PlistValue::Array{frame("one.png", "0.1"), frame("two.png", "0.2"), frame("three.png", "0.3")});
        d[kCharacterExpressionIdentifierIdle] = PlistValue(PlistValue::Array{frame("one.png", "1.0")});
        d[kCharacterExpressionIdentifierVowel] = PlistValue(
            PlistValue::Array{frame("one.png", "0.1"), frame("two.png", "0.2"), frame("three.png", "0.3")});
        // Two frames share one image file.
        d[kCharacterExpressionIdentifierConsonant] =
            PlistValue(PlistValue::Array{frame("two.png", "0.1"), frame("two.png", "0.1")});
        d["Wide"] = PlistValue(PlistValue::Array{frame("wide.png", "1")});
        std::ofstream(folder / "TestFace.plist") << platform::writePlist(PlistValue(d));
        setenv("XELO_RESOURCES", folder.string().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XELO_RESOURCES");
        platform::RunLoop::main().reset();
    }
    // A view showing the test character.
    std::unique_ptr<SpeakingCharacterView> view(platform::Rect frame = platform::NSMakeRect(0, 0, 100, 80)) {
        auto v = std::make_unique<SpeakingCharacterView>(frame);
        v->loadChacaterByName("TestFace");
        v->setExpression(kCharacterExpressionIdentifierIdle);
        return v;
    }
    static void advance(double s) { platform::RunLoop::main().advance(s); }
    fs::path folder;
};

}  // namespace

TEST_F(CharacterTest, OneFrameStaysStill) {
    auto v = view();
    EXPECT_EQ(v->currentImageName(), "one.png");
    EXPECT_FALSE(v->hasFrameTimer());
    const int displays = v->displayCount();
    advance(3.0);
    EXPECT_EQ(v->currentImageName(), "one.png");
    EXPECT_EQ(v->displayCount(), displays);
}

TEST_F(CharacterTest, FramesCycleEachForItsOwnTime) {
    auto v = view();
    v->setExpression(kCharacterExpressionIdentifierSleep);  // no return to Idle cuts it short
    // Frames 0, 1, 2 shown for 0.1, 0.2 and 0.3 s, then again from 0.
    const struct {
        double at;
        const char* image;
    } expected[] = {{0.05, "one.png"},   {0.15, "two.png"},   {0.25, "two.png"},
                    {0.35, "three.png"}, {0.55, "three.png"}, {0.65, "one.png"},
                    {0.75, "two.png"},   {0.95, "three.png"}, {1.25, "one.png"}};
    double now = 0;
    for (const auto& e : expected) {
        advance(e.at - now);
        now = e.at;
        EXPECT_EQ(v->currentImageName(), e.image) << "at " << e.at;
    }
}

TEST_F(CharacterTest, PhonemesPickTheExpression) {
    auto v = view();
    const struct {
        int16_t opcode;
        const char* expression;
    } cases[] = {
        {0, kCharacterExpressionIdentifierIdle},       {1, kCharacterExpressionIdentifierIdle},
        {2, kCharacterExpressionIdentifierVowel},      {17, kCharacterExpressionIdentifierVowel},
        {18, kCharacterExpressionIdentifierConsonant}, {-1, kCharacterExpressionIdentifierConsonant}};
    for (const auto& c : cases) {
        v->setExpressionForPhoneme(c.opcode);
        EXPECT_EQ(v->currentExpression(), c.expression) << c.opcode;
    }
}

TEST_F(CharacterTest, ReturnsToIdleHalfASecondAfterTheLastSound) {
    auto v = view();
    v->setExpressionForPhoneme(5);
    advance(0.49);
    EXPECT_EQ(v->currentExpression(), kCharacterExpressionIdentifierVowel);
    advance(0.02);
    EXPECT_EQ(v->currentExpression(), kCharacterExpressionIdentifierIdle);
    EXPECT_FALSE(v->hasIdleTimer());

    // Sounds every 0.3 s keep it speaking.
    for (int i = 0; i < 5; ++i) {
        v->setExpressionForPhoneme(i % 2 ? 20 : 6);
        advance(0.3);
        EXPECT_NE(v->currentExpression(), kCharacterExpressionIdentifierIdle);
    }
    // A pause phoneme rests at once and calls the return off.
    v->setExpressionForPhoneme(6);
    advance(0.2);
    v->setExpressionForPhoneme(0);
    EXPECT_EQ(v->currentExpression(), kCharacterExpressionIdentifierIdle);
    EXPECT_FALSE(v->hasIdleTimer());
    const int displays = v->displayCount();
    advance(1.0);
    EXPECT_EQ(v->displayCount(), displays);  // no later switch
}

TEST_F(CharacterTest, SettingTheCurrentExpressionRestartsIt) {
    auto v = view();
    v->setExpression(kCharacterExpressionIdentifierVowel);
    advance(0.15);
    EXPECT_EQ(v->currentImageName(), "two.png");
    v->setExpression(kCharacterExpressionIdentifierVowel);
    EXPECT_EQ(v->currentImageName(), "one.png");
    advance(0.09);
    EXPECT_EQ(v->currentImageName(), "one.png");
    advance(0.02);
    EXPECT_EQ(v->currentImageName(), "two.png");
}

TEST_F(CharacterTest, EachImageFileIsReadOnce) {
    auto v = view();
    EXPECT_EQ(v->imageReads(), 1);  // one.png
    v->setExpression(kCharacterExpressionIdentifierConsonant);
    advance(1.0);
    EXPECT_EQ(v->imageReads(), 2);  // two.png, for both frames
    v->setExpression(kCharacterExpressionIdentifierVowel);
    advance(1.0);
    EXPECT_EQ(v->imageReads(), 3);  // three.png
}

TEST_F(CharacterTest, MissingCharacterOrExpressionShowsNothing) {
    SpeakingCharacterView v(platform::NSMakeRect(0, 0, 50, 50));
    v.loadChacaterByName("NoSuchCharacter");
    v.setExpression(kCharacterExpressionIdentifierVowel);
    EXPECT_EQ(v.currentImageName(), "");
    platform::ImageRGBA image;
    ASSERT_TRUE(v.renderContent(image));
    EXPECT_EQ(image.at(25, 25)[3], 0);
}

// A destroyed view's timers never fire (the sanitizer build would see a use after free).
TEST_F(CharacterTest, DestroyedViewEndsItsTimers) {
    {
        auto v = view();
        v->setExpressionForPhoneme(3);
        EXPECT_TRUE(v->hasIdleTimer());
        EXPECT_TRUE(v->hasFrameTimer());
    }
    EXPECT_EQ(platform::RunLoop::main().timerCount(), 0u);
    advance(2.0);
}

TEST_F(CharacterTest, DrawsTheFrameCentredOrFromTheLeftEdge) {
    auto v = view();
    platform::ImageRGBA image;
    ASSERT_TRUE(v->renderContent(image));
    platform::writePNG(image, testOutputPath("speech", "character-centred.png"));
    // 40 x 20 in 100 x 80: x 30..70, y 30..50 (from the bottom).
    EXPECT_EQ(image.atBottomLeft(30, 30)[0], 255);
    EXPECT_EQ(image.atBottomLeft(69, 49)[0], 255);
    EXPECT_EQ(image.atBottomLeft(29, 40)[3], 0);
    EXPECT_EQ(image.atBottomLeft(70, 40)[3], 0);
    EXPECT_EQ(image.atBottomLeft(50, 29)[3], 0);
    EXPECT_EQ(image.atBottomLeft(50, 50)[3], 0);

    // Wider than the view: from x = 0, clipped on the right, still centred vertically.
    v->setExpression("Wide");
    ASSERT_TRUE(v->renderContent(image));
    platform::writePNG(image, testOutputPath("speech", "character-wide.png"));
    EXPECT_EQ(image.atBottomLeft(0, 30)[0], 255);
    EXPECT_EQ(image.atBottomLeft(99, 49)[0], 255);
    EXPECT_EQ(image.atBottomLeft(50, 29)[3], 0);
    EXPECT_EQ(image.atBottomLeft(50, 50)[3], 0);
}

// The characters the program ships: every class loads its own, with four expressions
// whose images can be read.
class ShippedCharacters : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        setenv("XELO_RESOURCES", (fs::path(XELO_SOURCE_DIR) / "resources").string().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XELO_RESOURCES");
        platform::RunLoop::main().reset();
    }
};

TEST_F(ShippedCharacters, MembersShowTheirCharacters) {
    AMSpeakingCharacterViewBS6 bs6;
    EXPECT_EQ(bs6.profile().character, "CropCircle5");
    EXPECT_EQ(bs6.currentImageName().rfind("CropCircle5", 0), 0u);
    AMSpeakingCharacterViewBS8sound bs8sound;
    EXPECT_EQ(bs8sound.profile().character, "CropCircle6");
    EXPECT_EQ(bs8sound.currentImageName().rfind("CropCircle6", 0), 0u);
    EXPECT_EQ(bs8sound.profile().windowClass, "AMNSSpeechExampleWindowBS8sound");
    EXPECT_STREQ(kAMCharacterExpressionIdentifierIdleBS3sound, "ExpressionIdentifierIdle");
}

TEST_F(ShippedCharacters, EveryCharacterHasFourExpressionsWithImages) {
    for (const auto& row : kSpeakingCharacters) {
        SCOPED_TRACE(row.className);
        SpeakingCharacterView v(platform::NSMakeRect(0, 0, 150, 150), row);
        EXPECT_EQ(v.currentExpression(), kCharacterExpressionIdentifierSleep);
        for (const char* e : {kCharacterExpressionIdentifierSleep, kCharacterExpressionIdentifierIdle,
                              kCharacterExpressionIdentifierConsonant, kCharacterExpressionIdentifierVowel}) {
            v.setExpression(e);
            EXPECT_FALSE(v.currentImageName().empty()) << e;
            platform::ImageRGBA image;
            ASSERT_TRUE(v.renderContent(image));
            EXPECT_GT(image.atBottomLeft(75, 75)[3], 0) << e;  // the face is drawn
        }
    }
}
