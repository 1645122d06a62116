#include "phone/core/AudioQueueObject.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/log.h"

namespace pulvane {

// ---- AudioQueueObject -------------------------------------------------------------------------

AudioQueueObject::~AudioQueueObject() = default;

void AudioQueueObject::enableLevelMetering() {
    audioLevels_.assign(std::max<uint32_t>(audioFormat_.mChannelsPerFrame, 1), {});
    if (queueObject_) queueObject_->setLevelMetering(true);
}

void AudioQueueObject::getAudioLevels(float* levels, float* peakLevels) {
    if (audioLevels_.empty() || !queueObject_ ||
        !queueObject_->currentLevelMeter(audioLevels_.data(), static_cast<int>(audioLevels_.size()))) {
        *levels = *peakLevels = 0;
        return;
    }
    *levels = audioLevels_[0].mAveragePower;
    *peakLevels = audioLevels_[0].mPeakPower;
}

bool AudioQueueObject::isRunning() const { return queueObject_ && queueObject_->isRunning(); }

void AudioQueueObject::incrementStartingPacketNumberBy(uint32_t inNumPackets) {
    startingPacketNumber_ += inNumPackets;
}

void AudioQueueObject::installRunningListener() {
    queueObject_->setRunningListener([this](phone::AudioQueue&) { runningChanged(); });
}

void AudioQueueObject::runningChanged() {
    if (notificationDelegate_) notificationDelegate_->updateUserInterfaceOnAudioQueueStateChange(this);
}

phone::AudioStreamBasicDescription recordingFormat() { return phone::linearPCM16(44100.0, 1); }

// ---- AudioRecorder ----------------------------------------------------------------------------

std::unique_ptr<AudioRecorder> AudioRecorder::initWithURL(const std::string& url) {
    std::unique_ptr<AudioRecorder> recorder(new AudioRecorder);
    AudioRecorder* self = recorder.get();
    recorder->audioFormat_ = recordingFormat();
    recorder->queueObject_ = phone::AudioQueue::newInput(
        recorder->audioFormat_,
        [self](phone::AudioQueue& q, phone::AudioQueueBuffer& b, uint32_t packets) { self->recordingCallback(q, b, packets); });
    if (!recorder->queueObject_) return nullptr;
    // The complete format, as the queue has it.
    recorder->audioFormat_ = recorder->queueObject_->format();
    recorder->installRunningListener();
    recorder->audioFileURL_ = url;
    recorder->enableLevelMetering();
    return recorder;
}

AudioRecorder::~AudioRecorder() {
    // The queue's thread ends before the file it writes goes.
    if (queueObject_) queueObject_->stop(true);
    queueObject_.reset();
    closeFile();
}

void AudioRecorder::record() {
    setupRecording();
    if (!queueObject_->start()) closeFile();
}

void AudioRecorder::setupRecording() {
    startingPacketNumber_ = 0;
    if (!audioFileID_) {
        audioFileID_ = phone::AudioFile::create(audioFileURL_, audioFormat_);
        if (!audioFileID_) platform::NSLog("Cannot create the recording file %s", audioFileURL_.c_str());
    }
    // Linear PCM has no encoder cookie to copy.
    for (int i = 0; i < kNumberAudioDataBuffers; ++i)
        queueObject_->enqueueBuffer(queueObject_->allocateBuffer(kBufferByteSize));
}

void AudioRecorder::stop() {
    // Hands every recorded buffer to the callback before it returns.
    queueObject_->stop(true);
    if (stopping_) closeFile();
}

void AudioRecorder::recordingCallback(phone::AudioQueue& queue, phone::AudioQueueBuffer& buffer, uint32_t packets) {
    if (packets > 0 && audioFileID_) {
        audioFileID_->writePackets(startingPacketNumber_, packets, buffer.mAudioData.data());
        incrementStartingPacketNumberBy(packets);
    }
    if (queue.isRunning()) queue.enqueueBuffer(&buffer);
}

void AudioRecorder::runningChanged() {
    if (stopping_) closeFile();
    AudioQueueObject::runningChanged();
}

void AudioRecorder::closeFile() {
    if (audioFileID_) audioFileID_->close();
    audioFileID_.reset();
}

// ---- AudioPlayer ------------------------------------------------------------------------------

std::unique_ptr<AudioPlayer> AudioPlayer::initWithURL(const std::string& url) {
    std::unique_ptr<AudioPlayer> player(new AudioPlayer);
    AudioPlayer* self = player.get();
    player->audioFileURL_ = url;
    player->audioFileID_ = phone::AudioFile::open(url);
    if (!player->audioFileID_) {
        platform::NSLog("Cannot open the recording %s", url.c_str());
        return nullptr;
    }
    player->audioFormat_ = player->audioFileID_->dataFormat();
    player->queueObject_ = phone::AudioQueue::newOutput(
        player->audioFormat_, [self](phone::AudioQueue&, phone::AudioQueueBuffer& b) { self->playbackCallback(b); });
    if (!player->queueObject_) return nullptr;
    player->gain_ = 1.0f;
    player->queueObject_->setVolume(player->gain_);
    player->enableLevelMetering();
    player->installRunningListener();
    player->donePlayingFile_ = false;
    player->stopImmediately_ = false;
    return player;
}

AudioPlayer::~AudioPlayer() {
    queueObject_.reset();
    if (audioFileID_) audioFileID_->close();
}

void AudioPlayer::play() {
    setupAudioQueueBuffers();
    queueObject_->start();
}

void AudioPlayer::setupAudioQueueBuffers() {
    calculateSizesFor(0.5);
    int bufferIndex = 0;
    for (; bufferIndex < kNumberAudioDataBuffers; ++bufferIndex) {
        buffers_[bufferIndex] = queueObject_->allocateBuffer(bufferByteSize_);
        if (!buffers_[bufferIndex]) break;
        playbackCallback(*buffers_[bufferIndex]);
        if (donePlayingFile_) break;
    }
    std::printf("bufferIndex = %d\n", bufferIndex);
    std::fflush(stdout);
}

void AudioPlayer::calculateSizesFor(double seconds) {
    const uint32_t maxPacketSize = audioFileID_ ? std::max<uint32_t>(audioFileID_->maximumPacketSize(), 1) : 1;
    constexpr uint32_t kMaxBufferSize = 0x10000;
    constexpr uint32_t kMinBufferSize = 0x4000;
    if (audioFormat_.mFramesPerPacket)
        bufferByteSize_ = static_cast<uint32_t>(audioFormat_.mSampleRate / audioFormat_.mFramesPerPacket * seconds *
                                                maxPacketSize);
    else
        bufferByteSize_ = std::max(kMaxBufferSize, maxPacketSize);
    if (bufferByteSize_ > kMaxBufferSize && bufferByteSize_ > maxPacketSize) bufferByteSize_ = kMaxBufferSize;
    else if (bufferByteSize_ < kMinBufferSize) bufferByteSize_ = kMinBufferSize;
    numPacketsToRead_ = bufferByteSize_ / maxPacketSize;
}

void AudioPlayer::playbackCallback(phone::AudioQueueBuffer& buffer) {
    if (donePlayingFile_ || !audioFileID_) return;
    const uint32_t fits = std::min(numPacketsToRead_, buffer.capacity() / std::max<uint32_t>(audioFormat_.mBytesPerPacket, 1));
    const uint32_t packets = audioFileID_->readPackets(startingPacketNumber_, fits, buffer.mAudioData.data());
    if (packets > 0) {
        buffer.mAudioDataByteSize = packets * audioFormat_.mBytesPerPacket;
        queueObject_->enqueueBuffer(&buffer);
        incrementStartingPacketNumberBy(packets);
    } else {
        donePlayingFile_ = true;
        if (!stopImmediately_) stop();
    }
}

void AudioPlayer::stop() {
    if (audioFileID_) audioFileID_->close();
    audioFileID_.reset();
    queueObject_->stop(stopImmediately_);
}

void AudioPlayer::pause() { queueObject_->pause(); }

void AudioPlayer::resume() { queueObject_->start(); }

}  // namespace pulvane
