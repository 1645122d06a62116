#include "desktop/speech/SpeakingCharacterView.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/runloop.h"

namespace {

constexpr double kIdleReturnSeconds = 0.5;

std::optional<platform::PlistValue> readPlistFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    auto value = platform::parsePlist(text.str());
    if (!value || !value->isDictionary()) return std::nullopt;
    return value;
}

void invalidate(std::shared_ptr<platform::Timer>& timer) {
    if (timer) timer->invalidate();
    timer.reset();
}

}  // namespace

SpeakingCharacterView::SpeakingCharacterView(platform::Rect frame, const SpeakingCharacterProfile& profile)
    : QuartzView(frame), profile_(&profile) {
    loadChacaterByName(profile.character);
    setExpression(kCharacterExpressionIdentifierSleep);
}

SpeakingCharacterView::~SpeakingCharacterView() {
    invalidate(idleStartTimer_);
    invalidate(expressionFrameTimer_);
}

void SpeakingCharacterView::loadChacaterByName(std::string_view name) {
    imageCache_.clear();
    imageReads_ = 0;
    curFrameArray_ = nullptr;
    curFrameImage_.reset();
    curFrameImageName_.clear();
    // A missing or unreadable description leaves no expression with frames.
    auto description = readPlistFile(platform::pathForResource(name, "plist"));
    characterDescription_ =
        description ? std::move(*description) : platform::PlistValue(platform::PlistValue::Dictionary{});
}

void SpeakingCharacterView::setExpression(std::string_view identifier) {
    invalidate(expressionFrameTimer_);
    currentExpression_ = std::string(identifier);
    const platform::PlistValue* frames = characterDescription_.find(identifier);
    curFrameArray_ = frames ? frames->array() : nullptr;
    curFrameIndex_ = 0;
    animateNextExpressionFrame();
    invalidate(idleStartTimer_);
    if (identifier != kCharacterExpressionIdentifierIdle && identifier != kCharacterExpressionIdentifierSleep)
        idleStartTimer_ = platform::RunLoop::main().scheduleTimer(kIdleReturnSeconds, false,
                                                                  [this] { startIdleExpression(); });
}

void SpeakingCharacterView::setExpressionForPhoneme(int16_t opcode) {
    if (opcode == 0 || opcode == 1)
        setExpression(kCharacterExpressionIdentifierIdle);
    else if (opcode >= 2 && opcode <= 17)
        setExpression(kCharacterExpressionIdentifierVowel);
    else
        setExpression(kCharacterExpressionIdentifierConsonant);
}

void SpeakingCharacterView::startIdleExpression() {
    idleStartTimer_.reset();
    setExpression(kCharacterExpressionIdentifierIdle);
}

void SpeakingCharacterView::animateNextExpressionFrame() {
    expressionFrameTimer_.reset();
    // An expression without frames, or a frame without an image, shows nothing.
    const platform::PlistValue* frame = nullptr;
    if (curFrameArray_ && curFrameIndex_ >= 0 && static_cast<size_t>(curFrameIndex_) < curFrameArray_->size())
        frame = &(*curFrameArray_)[static_cast<size_t>(curFrameIndex_)];
    const platform::PlistValue* file =
        frame ? frame->find(kCharacterExpressionFrameImageFileNameKey) : nullptr;
    const std::string name = file && file->string() ? *file->string() : std::string();
    curFrameImage_.reset();
    curFrameImageName_ = name;
    if (!name.empty()) {
        auto cached = imageCache_.find(name);
        if (cached == imageCache_.end()) {
            // Read once per loaded character, also when it cannot be read.
            ++imageReads_;
            const std::string path = platform::pathForResource(name, "");
            auto image = path.empty() ? std::nullopt : platform::readPNG(path);
            cached = imageCache_
                         .emplace(name, image ? std::make_shared<const platform::ImageRGBA>(std::move(*image))
                                              : nullptr)
                         .first;
        }
        curFrameImage_ = cached->second;
    }
    display();
    if (!curFrameArray_ || curFrameArray_->size() < 2) return;
    const platform::PlistValue* duration =
        frame ? frame->find(kCharacterExpressionFrameDurationKey) : nullptr;
    const float seconds =
        duration && duration->string() ? std::strtof(duration->string()->c_str(), nullptr) : 0.0f;
    curFrameIndex_ = (curFrameIndex_ + 1) % static_cast<int>(curFrameArray_->size());
    expressionFrameTimer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(seconds), false,
                                                                    [this] { animateNextExpressionFrame(); });
}

void SpeakingCharacterView::drawRect(platform::Canvas2D& canvas, platform::Rect dirty) {
    if (!curFrameImage_ || curFrameImage_->empty()) return;
    float w = static_cast<float>(curFrameImage_->width), h = static_cast<float>(curFrameImage_->height);
    const float W = static_cast<float>(dirty.size.width), H = static_cast<float>(dirty.size.height);
    if (shrinksToFit_ && W > 0 && H > 0 && (w > W || h > H)) {
        const float scale = std::min(W / w, H / h);
        w *= scale;
        h *= scale;
    }
    const float x = W >= w ? (W - w) / 2 : 0.0f;
    const float y = H >= h ? (H - h) / 2 : 0.0f;
    canvas.drawImage(platform::NSMakeRect(x, y, w, h), *curFrameImage_);
}

void SpeakingCharacterView::display() {
    ++displays_;
    setNeedsDisplay();
}

bool SpeakingCharacterView::hasIdleTimer() const { return idleStartTimer_ && idleStartTimer_->isValid(); }
bool SpeakingCharacterView::hasFrameTimer() const {
    return expressionFrameTimer_ && expressionFrameTimer_->isValid();
}
