// The audio settings reach the movie: a two-channel microphone with channel 2 taken out and
// channel 1 at half gain in the channel strips records one channel at half level; the movie's
// sound format chosen in the Output Format dialog is the movie's, and Cancel puts it back.
#include <cmath>

#include "capture_window_fixture.h"
#include "desktop/capture/SGAudioSettings.h"
#include "platform/media/movie.h"
#include "tests/support/movie_sound.h"

namespace {

double channelRMS(const MovieSound& s, int channel) {
    double sum = 0;
    for (size_t f = 0; f < s.frames(); ++f) {
        const double v = s.samples[f * static_cast<size_t>(s.channels) + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return s.frames() ? std::sqrt(sum / static_cast<double>(s.frames())) : 0.0;
}

}  // namespace

TEST_F(CaptureWindowTest, ATakenOutChannelAndAHalfGainReachTheMovie) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    auto& audio = static_cast<SGAudio&>(*c->grabber()->channels()[1]);
    bool worked = false;
    platform::ModalPanels::setPolicy([&](platform::Window& panel, const std::function<bool()>&) {
        platform::View& v = panel.contentView();
        auto* second = v.viewWithIdentifier("strip1");
        auto* first = v.viewWithIdentifier("strip0");
        ASSERT_TRUE(first && second);
        second->find<platform::Button>("enable")->performClick();  // channel 2 out
        auto* gain = first->find<platform::Slider>("gain");
        gain->setDoubleValue(0.5);
        gain->sendAction();
        v.find<platform::Button>("ok")->performClick();
        worked = true;
    });
    c->mTableView->clickRow(1, c->mTableView->columnWithIdentifier("Settings"));
    platform::ModalPanels::resetPolicy();
    ASSERT_TRUE(worked);
    EXPECT_TRUE(c->grabber()->isPreviewing());
    std::vector<int32_t> map(4, -1);
    size_t used = 0;
    EXPECT_EQ(audio.getPropertyWithClass(platform::capture::kQTPropertyClass_SGAudioRecordDevice,
                                         platform::capture::kQTSGAudioPropertyID_ChannelMap, map.size() * 4,
                                         map.data(), &used),
              0);
    EXPECT_EQ(used, 4u) << "one channel captured";

    c->recordPause(nullptr);
    run(2.0);
    c->stop(nullptr);
    const MovieSound sound = readMovieSound(sharedFolder() + "/Xelo.mov");
    ASSERT_EQ(sound.channels, 1);
    const double expected = 0.5 * 0.5 / std::sqrt(2.0);  // half of a 0.5 sine's RMS
    EXPECT_NEAR(channelRMS(sound, 0), expected, expected * 0.01);
}

// The movie's sound format chosen in the panel is the one the movie holds: AAC stereo from
// the Output Format dialog, two seconds recorded, read back as two seconds of AAC stereo at
// the microphone's rate with the microphone's level on both channels, also through the
// movie layer (as long as the pictures).
TEST_F(CaptureWindowTest, AACStereoChosenInThePanelIsWhatTheMovieHolds) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    std::string summary;
    std::vector<std::string> encodings;
    platform::ModalPanels::setPolicy([&](platform::Window& panel, const std::function<bool()>&) {
        platform::View& v = panel.contentView();
        if (panel.title() == "Output Format") {
            auto* encoding = v.find<platform::PopUpButton>("encoding");
            auto* layout = v.find<platform::PopUpButton>("layout");
            ASSERT_TRUE(encoding && layout);
            for (int i = 0; i < encoding->numberOfItems(); ++i)
                if (encoding->itemAtIndex(i)->isEnabled()) encodings.push_back(encoding->itemTitleAtIndex(i));
            encoding->selectItemWithTitle("AAC");
            layout->selectItemWithTitle("Stereo");
            v.find<platform::Button>("ok")->performClick();
            return;
        }
        v.find<platform::Button>("outputFormatButton")->performClick();
        summary = v.find<platform::TextField>("outputFormat")->stringValue();
        v.find<platform::Button>("ok")->performClick();
    });
    c->mTableView->clickRow(1, c->mTableView->columnWithIdentifier("Settings"));
    platform::ModalPanels::resetPolicy();
    EXPECT_EQ(alerts(), std::vector<std::string>{});
    EXPECT_EQ(encodings, (std::vector<std::string>{"Linear PCM", "AAC", "Apple Lossless", "IMA 4:1"}))
        << "no AMR encoder is offered";
    EXPECT_EQ(summary, "44100 Hz, AAC, stereo");

    c->recordPause(nullptr);
    run(2.0);
    c->stop(nullptr);
    const std::string path = sharedFolder() + "/Xelo.mov";
    const MovieSound sound = readMovieSound(path);
    ASSERT_EQ(sound.codec, AV_CODEC_ID_AAC) << avcodec_get_name(sound.codec);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_NEAR(static_cast<double>(sound.durationFrames) / kRate, 2.0, 1.0 / 30)
        << "two seconds, within an idle step";
    ASSERT_GE(sound.frames(), static_cast<size_t>(1.9 * kRate));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR(channelRMS(sound, ch), 0.5 / std::sqrt(2.0), 0.02)
            << "the microphone's 0.5 sine on channel " << ch;
    auto movie = platform::media::Movie::open(path);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->hasSound());
    EXPECT_NEAR(static_cast<double>(movie->duration()), 1200, 20) << "two seconds at 600 a second";
}

// Cancel puts back the movie's sound format as well: a channel set to IMA 4:1, AAC chosen in
// the dialog, the panel cancelled: the channel records IMA 4:1 as before.
TEST_F(CaptureWindowTest, CancellingThePanelPutsTheMovieSoundFormatBack) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    auto& audio = static_cast<SGAudio&>(*c->grabber()->channels()[1]);
    AudioStreamBasicDescription before, during;
    auto output = [&](AudioStreamBasicDescription& d) {
        return audio.getPropertyWithClass(platform::capture::kQTPropertyClass_SGAudio,
                                          platform::capture::kQTSGAudioPropertyID_StreamFormat, sizeof d, &d);
    };
    AudioStreamBasicDescription ima;
    ima.mSampleRate = kRate;
    ima.mFormatID = platform::fourCharCode("ima4");
    ima.mChannelsPerFrame = 2;
    c->grabber()->stop();  // formats change while the grabber stands
    ASSERT_EQ(audio.setPropertyWithClass(platform::capture::kQTPropertyClass_SGAudio,
                                         platform::capture::kQTSGAudioPropertyID_StreamFormat, sizeof ima, &ima),
              0);
    ASSERT_EQ(c->grabber()->preview(), 0);
    ASSERT_EQ(output(before), 0);
    platform::ModalPanels::setPolicy([&](platform::Window& panel, const std::function<bool()>&) {
        platform::View& v = panel.contentView();
        if (panel.title() == "Output Format") {
            v.find<platform::PopUpButton>("encoding")->selectItemWithTitle("AAC");
            v.find<platform::Button>("ok")->performClick();
            return;
        }
        v.find<platform::Button>("outputFormatButton")->performClick();
        output(during);
        v.find<platform::Button>("cancel")->performClick();
    });
    c->mTableView->clickRow(1, c->mTableView->columnWithIdentifier("Settings"));
    platform::ModalPanels::resetPolicy();
    EXPECT_EQ(alerts(), std::vector<std::string>{});
    EXPECT_EQ(during.mFormatID, platform::fourCharCode("aac "));
    AudioStreamBasicDescription after;
    ASSERT_EQ(output(after), 0);
    EXPECT_TRUE(sameFormat(after, before)) << formatSummary(after);

    c->recordPause(nullptr);
    run(0.5);
    c->stop(nullptr);
    EXPECT_EQ(readMovieSound(sharedFolder() + "/Xelo.mov").codec, AV_CODEC_ID_ADPCM_IMA_QT);
}
