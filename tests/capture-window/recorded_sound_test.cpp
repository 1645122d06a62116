// The audio settings reach the movie: a two-channel microphone with channel 2 taken out and
// channel 1 at half gain in the channel strips records one channel at half level.
#include <cmath>

#include "capture_window_fixture.h"
#include "desktop/video/capture/SGAudioSettings.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

struct MovieSound {
    int channels = 0;
    std::vector<double> rms;
};

// The first sound track's channels and each channel's RMS (16-bit PCM read as it is stored).
MovieSound movieSound(const std::string& path) {
    MovieSound out;
    AVFormatContext* fc = nullptr;
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) return out;
    avformat_find_stream_info(fc, nullptr);
    int stream = -1;
    for (unsigned i = 0; i < fc->nb_streams; ++i)
        if (fc->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = static_cast<int>(i);
    if (stream >= 0 && fc->streams[stream]->codecpar->codec_id == AV_CODEC_ID_PCM_S16LE) {
        out.channels = fc->streams[stream]->codecpar->ch_layout.nb_channels;
        std::vector<double> sum(static_cast<size_t>(out.channels), 0.0);
        size_t frames = 0;
        AVPacket* pkt = av_packet_alloc();
        while (av_read_frame(fc, pkt) >= 0) {
            if (pkt->stream_index == stream) {
                const auto* s = reinterpret_cast<const int16_t*>(pkt->data);
                const size_t n = static_cast<size_t>(pkt->size) / 2 / static_cast<size_t>(out.channels);
                for (size_t f = 0; f < n; ++f)
                    for (int c = 0; c < out.channels; ++c) {
                        const double v = s[f * static_cast<size_t>(out.channels) + static_cast<size_t>(c)] / 32768.0;
                        sum[static_cast<size_t>(c)] += v * v;
                    }
                frames += n;
            }
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        for (double s : sum) out.rms.push_back(frames ? std::sqrt(s / static_cast<double>(frames)) : 0.0);
    }
    avformat_close_input(&fc);
    return out;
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
    const MovieSound sound = movieSound(sharedFolder() + "/Xelo.mov");
    ASSERT_EQ(sound.channels, 1);
    const double expected = 0.5 * 0.5 / std::sqrt(2.0);  // half of a 0.5 sine's RMS
    EXPECT_NEAR(sound.rms[0], expected, expected * 0.01);
}
