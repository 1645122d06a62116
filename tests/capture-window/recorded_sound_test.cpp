// The audio settings reach the movie: a two-channel microphone with channel 2 taken out and
// channel 1 at half gain in the channel strips records one channel at half level; the movie's
// sound format chosen in the Output Format dialog is the movie's, and Cancel puts it back.
#include <algorithm>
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

// The dialog's rate, sample size, byte order and layout reach the movie: 24-bit big-endian
// at 22,050 Hz from the 44,100 Hz microphone, its two channels discrete. Sample sizes are
// linear PCM's own, and rates an encoding cannot take are not offered.
TEST_F(CaptureWindowTest, TheRateSampleSizeAndLayoutChosenInTheDialogAreTheMovies) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    std::string summary;
    std::vector<std::string> sizes;
    bool sizesOffForAAC = false;
    platform::ModalPanels::setPolicy([&](platform::Window& panel, const std::function<bool()>&) {
        platform::View& v = panel.contentView();
        if (panel.title() == "Output Format") {
            auto* encoding = v.find<platform::PopUpButton>("encoding");
            auto* rate = v.find<platform::PopUpButton>("rate");
            auto* size = v.find<platform::PopUpButton>("sampleSize");
            auto* bigEndian = v.find<platform::Button>("bigEndian");
            auto* layout = v.find<platform::PopUpButton>("layout");
            ASSERT_TRUE(encoding && rate && size && bigEndian && layout);
            EXPECT_EQ(rate->titleOfSelectedItem(), "44100 Hz (as recorded)");
            sizes = size->itemTitles();
            encoding->clickItemAtIndex(encoding->indexOfItemWithTitle("AAC"));
            sizesOffForAAC = !size->isEnabled() && !bigEndian->isEnabled();
            encoding->clickItemAtIndex(encoding->indexOfItemWithTitle("Linear PCM"));
            size->clickItemAtIndex(size->indexOfItemWithTitle("24-bit integer"));
            bigEndian->performClick();
            rate->clickItemAtIndex(rate->indexOfItemWithTitle("22050 Hz"));
            layout->clickItemAtIndex(layout->indexOfItemWithTitle("Discrete (2 channels)"));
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
    EXPECT_TRUE(sizesOffForAAC);
    EXPECT_EQ(sizes, (std::vector<std::string>{"8-bit unsigned integer", "8-bit signed integer", "16-bit integer",
                                               "24-bit integer", "32-bit integer", "32-bit float", "64-bit float"}));
    EXPECT_EQ(summary, "22050 Hz, 24-bit signed integer big-endian, stereo");

    c->recordPause(nullptr);
    run(2.0);
    c->stop(nullptr);
    const std::string path = sharedFolder() + "/Xelo.mov";
    const MovieSound sound = readMovieSound(path);
    ASSERT_EQ(sound.codec, AV_CODEC_ID_PCM_S24BE) << avcodec_get_name(sound.codec);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_NEAR(static_cast<double>(sound.durationFrames) / 22050, 2.0, 1.0 / 30);
    for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(channelRMS(sound, ch), 0.5 / std::sqrt(2.0), 0.02) << ch;
    const auto layout = platform::media::movieSoundChannelLayout(path);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->tag, platform::media::SoundChannelLayout::kDiscreteInOrder | 2);
}

TEST_F(CaptureWindowTest, TheDialogOffersOnlyTheRatesTheEncodingTakes) {
    OutputFormatRequest request;
    request.encodings.assign(kOutputEncodings.begin(), kOutputEncodings.end());
    const auto tags = outputLayoutTagsFor(2);
    request.layoutTags.assign(tags.begin(), tags.end());
    request.input = platform::au::int16Format(192000, 2);
    request.current = platform::au::int16Format(192000, 2);
    std::vector<std::string> pcmRates, aacRates;
    platform::ModalPanels::setPolicy([&](platform::Window& panel, const std::function<bool()>&) {
        platform::View& v = panel.contentView();
        auto* encoding = v.find<platform::PopUpButton>("encoding");
        auto* rate = v.find<platform::PopUpButton>("rate");
        auto enabled = [rate] {
            std::vector<std::string> out;
            for (int i = 0; i < rate->numberOfItems(); ++i)
                if (rate->itemAtIndex(i)->isEnabled()) out.push_back(rate->itemTitleAtIndex(i));
            return out;
        };
        pcmRates = enabled();
        encoding->clickItemAtIndex(encoding->indexOfItemWithTitle("AAC"));
        aacRates = enabled();
        v.find<platform::Button>("cancel")->performClick();
    });
    OutputFormatChoice choice;
    EXPECT_EQ(SGAudioSettings::outputFormatDialog()(request, choice), userCanceledErr);
    platform::ModalPanels::resetPolicy();
    EXPECT_EQ(pcmRates.size(), 10u) << "the nine rates and the input's own";
    EXPECT_EQ(pcmRates.back(), "192000 Hz (as recorded)");
    EXPECT_EQ(std::find(aacRates.begin(), aacRates.end(), "192000 Hz (as recorded)"), aacRates.end());
    EXPECT_NE(std::find(aacRates.begin(), aacRates.end(), "48000 Hz"), aacRates.end());
}
