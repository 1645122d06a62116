// The video channel: creation, the output world, frame handling with the rate limit, the
// decoder rebuilt after every clock restart, display; and the preview view.
#include "desktop/capture/SGVideo.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/capture/dialogs.h"
#include "desktop/document/window_state.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/media/picture_decoder.h"

namespace cap = platform::capture;
using platform::Rect;

const char* const SGVideoPreviewViewBoundsChangedNotification = "SGVideoPreviewViewBoundsChangedNotification";

namespace {

constexpr int16_t codecErr = -8960;
// Tracking flag: the decoder emits a frame for display.
constexpr uint32_t kEmittingFrame = 4;

cap::PictureFormat formatOf(uint32_t codecType) {
    using F = cap::PictureFormat;
    for (F f : {F::RGBA, F::UYVY, F::YUYV, F::JPEG})
        if (platform::media::pictureCodecType(f) == codecType) return f;
    return F::UYVY;
}

// The grabber's data function: every picture goes to the video channel it belongs to.
cap::ComponentResult SGVideoDataProc(cap::GrabberChannel* channel, const uint8_t* data, size_t length, int32_t time,
                                     void*) {
    void* refCon = nullptr;
    channel->grabber().getChannelRefCon(channel, refCon);
    auto* object = static_cast<SGChan*>(refCon);
    if (!object || !object->isVideoChannel()) return 0;
    return static_cast<SGVideo*>(object)->decompressData(data, static_cast<uint32_t>(length), time);
}

}  // namespace

Rect centerSizeWithinRect(platform::Size size, Rect rect) {
    const double w = rect.size.width, h = rect.size.height;
    const double sw = size.width, sh = size.height;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return rect;
    if (h / w > sh / sw) {
        const double height = sh * w / sw;
        return {{rect.origin.x, rect.origin.y + (h - height) / 2}, {w, height}};
    }
    const double width = sw * h / sh;
    return {{rect.origin.x + (w - width) / 2, rect.origin.y}, {width, h}};
}

// ---- SGVideo -------------------------------------------------------------------------------

std::shared_ptr<SGVideo> SGVideo::initWithSeqGrab(SeqGrab* grabber, cap::GrabberChannel* existing) {
    std::shared_ptr<SGVideo> v(new SGVideo);
    if (!v->init(grabber, existing)) return nullptr;
    return v;
}

bool SGVideo::init(SeqGrab* grabber, cap::GrabberChannel* existing) {
    if (!initBase(grabber)) return false;
    cap::Grabber& g = *grabber->seqGrabComponent();
    if (existing) {
        adopt(existing);
    } else if (const long err = g.newChannel(cap::VideoMediaType, mChan)) {
        XELO_SG_TRACE("-[SGVideo initWithSeqGrab:]", err);
        mChan = nullptr;
        return false;
    }
    if (const long err = g.setChannelRefCon(mChan, this)) {
        XELO_SG_TRACE("-[SGVideo initWithSeqGrab:]", err);
        return false;
    }
    const Rect bounds = srcVideoBounds();
    setOutputBounds(bounds);
    if (const long err = g.setDataProc(SGVideoDataProc, nullptr)) {
        XELO_SG_TRACE("-[SGVideo initWithSeqGrab:]", err);
        return false;
    }
    grabber->addChannel(shared_from_this());
    SGChan::setUsage(cap::seqGrabRecord);
    mUsage = cap::seqGrabRecord | cap::seqGrabPreview;
    mPreviewView = std::make_unique<SampleCIView>(bounds);
    preview_ = mPreviewView.get();
    mPreviewQuality = 512;
    if (!existing && showsTestPatternForMissingCamera())
        platform::NSLog("No camera found: the video channel shows a test pattern");
    return true;
}

SGVideo::~SGVideo() {
    mOffscreen.reset();
    mDecompS.reset();
    if (preview_ && !mPreviewView && preview_->superview()) preview_->removeFromSuperview();
    mPreviewView.reset();
}

std::string SGVideo::summaryString() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("[") + address + "] SGVideo: " + selectedDevice();
}

std::string SGVideo::selectedDevice() const {
    if (!mSG) return {};
    cap::Grabber& g = *mSG->seqGrabComponent();
    cap::SGDeviceList list;
    int input = 0;
    if (g.getChannelDeviceList(mChan, cap::sgDeviceListIncludeInputs, list) ||
        g.getChannelDeviceAndInputNames(mChan, nullptr, nullptr, &input))
        return {};
    if (list.selectedIndex < 0 || static_cast<size_t>(list.selectedIndex) >= list.entries.size()) return {};
    const auto& entry = list.entries[static_cast<size_t>(list.selectedIndex)];
    if (!(entry.flags & cap::sgDeviceNameFlagShowInputsAsDevices)) return {};
    if (input < 0 || static_cast<size_t>(input) >= entry.inputs.size()) return {};
    return entry.inputs[static_cast<size_t>(input)];
}

void SGVideo::setPreviewBounds(Rect bounds) {
    if (bounds.size == mPreviewBounds.size) return;
    mPreviewBounds = bounds;
    platform::NotificationCenter::defaultCenter().post(SGVideoPreviewViewBoundsChangedNotification, this);
}

Rect SGVideo::srcVideoBounds() const {
    cap::GrabberRect r;
    if (mSG && mSG->seqGrabComponent()->getSrcVideoBounds(mChan, r) == 0) return {{0, 0}, {640, 480}};
    return {};
}

Rect SGVideo::outputBounds() const {
    cap::GrabberRect r;
    if (mSG) mSG->seqGrabComponent()->getChannelBounds(mChan, r);
    return {{static_cast<double>(r.left), static_cast<double>(r.top)},
            {static_cast<double>(r.right - r.left), static_cast<double>(r.bottom - r.top)}};
}

void SGVideo::setOutputBounds(Rect bounds) {
    mOffscreen.reset();
    if (bounds.size.width <= 0 || bounds.size.height <= 0 || !mSG) return;
    const int w = static_cast<int>(std::min<double>(bounds.size.width, std::numeric_limits<int16_t>::max()));
    const int h = static_cast<int>(std::min<double>(bounds.size.height, std::numeric_limits<int16_t>::max()));
    mOffscreen = std::make_unique<platform::ImageRGBA>(w, h);
    if (const long err = mSG->seqGrabComponent()->setChannelBounds(mChan, {0, 0, w, h}))
        XELO_SG_TRACE("-[SGVideo setOutputBounds:]", err);
}

bool SGVideo::showsTestPatternForMissingCamera() const {
    if (selectedDevice() != cap::kTestPatternName) return false;
    for (const auto& d : cap::cameraDevices())
        if (!d.path.empty()) return false;
    return true;
}

long SGVideo::setDevice(const std::string& nameOrPath) {
    if (!mSG) return cap::badSGChannel;
    const long err = mSG->seqGrabComponent()->setChannelDevice(mChan, nameOrPath);
    if (err) {
        XELO_SG_TRACE("-[SGVideo setDevice:]", err);
        return err;
    }
    mDecompS.reset();  // the next picture may have another layout
    return 0;
}

namespace {

struct Compressor {
    const char* title;
    uint32_t type;
};
constexpr Compressor kCompressors[] = {{"Motion JPEG", cap::kMotionJPEGCodecType},
                                       {"MPEG-4 Video", cap::kMPEG4VisualCodecType}};
// The frame rates a recording may keep; 0: every picture the camera takes.
constexpr double kFrameRates[] = {0, 5, 10, 12, 15, 24, 25, 30};
constexpr long kUserCanceled = -128;

std::string rateTitle(double rate) {
    if (rate == 0) return "Best";
    char text[16];
    std::snprintf(text, sizeof text, "%g", rate);
    return text;
}

}  // namespace

long SGVideo::showSettingsDialog() {
    if (!mSG) return cap::badSGChannel;
    cap::Grabber& g = *mSG->seqGrabComponent();
    uint32_t compressor = cap::kMotionJPEGCodecType;
    double quality = 0, rate = 0;
    g.getVideoCompressor(mChan, compressor, quality);
    g.getFrameRate(mChan, rate);
    const std::string current = selectedDevice();

    // Source, then compression, then rate, as the platform's video settings dialog has them.
    platform::Window panel(platform::NSMakeRect(0, 0, 420, 214), platform::NSTitledWindowMask, "Video Settings");
    panel.center();
    platform::View& v = panel.contentView();
    auto row = [&v](double y, const char* text) {
        v.addSubview(platform::TextField::label(platform::NSMakeRect(12, y + 2, 126, 22), text));
    };
    row(152, "Camera:");
    auto* cameras = v.add<platform::PopUpButton>(platform::NSMakeRect(140, 152, 268, 26));
    cameras->setIdentifier("camera");
    cameras->setKeepsRepeatedTitles(true);  // two cameras of one model both stay
    std::vector<std::string> sources;
    int selected = -1;
    for (const auto& d : cap::cameraDevices()) {
        if (d.name == current || (!d.path.empty() && d.path == current)) selected = static_cast<int>(sources.size());
        sources.push_back(d.path.empty() ? d.name : d.path);
        cameras->addItemWithTitle(d.name);
    }
    if (selected < 0 && !current.empty()) {
        // A movie file playing as the camera.
        sources.push_back(current);
        cameras->addItemWithTitle(current);
        selected = static_cast<int>(sources.size()) - 1;
    }
    cameras->selectItemAtIndex(std::max(selected, 0));

    row(118, "Compression:");
    auto* compression = v.add<platform::PopUpButton>(platform::NSMakeRect(140, 118, 268, 26));
    compression->setIdentifier("compression");
    for (const Compressor& c : kCompressors) {
        compression->addItemWithTitle(c.title);
        if (c.type == compressor) compression->selectItemAtIndex(compression->numberOfItems() - 1);
    }
    row(86, "Quality:");
    auto* qualitySlider = v.add<platform::Slider>(platform::NSMakeRect(140, 86, 268, 22), 0, 1, quality);
    qualitySlider->setIdentifier("quality");
    v.addSubview(platform::TextField::label(platform::NSMakeRect(140, 66, 60, 18), "Least"));
    auto* best = static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(platform::NSMakeRect(348, 66, 60, 18), "Best")));
    best->setAlignment(platform::Control::Alignment::Right);
    row(40, "Frames per second:");
    auto* rates = v.add<platform::PopUpButton>(platform::NSMakeRect(140, 40, 120, 26));
    rates->setIdentifier("frameRate");
    for (double r : kFrameRates) {
        rates->addItemWithTitle(rateTitle(r));
        if (r == rate) rates->selectItemAtIndex(rates->numberOfItems() - 1);
    }
    if (rates->indexOfSelectedItem() < 0) rates->selectItemAtIndex(0);

    if (!runOkCancelPanel(panel, 8)) return kUserCanceled;

    const int chosen = cameras->indexOfSelectedItem();
    if (chosen >= 0 && static_cast<size_t>(chosen) < sources.size() && chosen != selected) {
        if (const long err = setDevice(sources[static_cast<size_t>(chosen)])) return err;
    }
    const Compressor& c = kCompressors[static_cast<size_t>(std::max(compression->indexOfSelectedItem(), 0))];
    if (const long err = g.setVideoCompressor(mChan, c.type, qualitySlider->doubleValue())) {
        XELO_SG_TRACE("-[SGVideo showSettingsDialog]", err);
        return err;
    }
    const double r = kFrameRates[static_cast<size_t>(std::max(rates->indexOfSelectedItem(), 0))];
    if (const long err = g.setFrameRate(mChan, r)) {
        XELO_SG_TRACE("-[SGVideo showSettingsDialog]", err);
        return err;
    }
    return 0;
}

bool SGVideo::previewIsInWindow() const { return preview_ && preview_->window(); }

long SGVideo::buildDecoder() {
    cap::Grabber& g = *mSG->seqGrabComponent();
    cap::SampleDescription d;
    if (const long err = g.getChannelSampleDescription(mChan, d)) {
        XELO_SG_TRACE("-[SGVideo decompressData:length:time:]", err);
        return err;
    }
    const int width = d.displayWidth.value_or(d.width);
    const int height = d.displayHeight.value_or(d.height);
    setPreviewBounds({{300, 300}, {static_cast<double>(width), static_cast<double>(height)}});
    // 4:2:2 pictures without colour information are taken as standard-definition video.
    if (d.codecType == platform::fourCharCode("2vuy") && !d.colorInfo) d.colorInfo = std::array<uint16_t, 4>{0, 6, 1, 6};
    format_ = formatOf(d.codecType);
    mDecompS = platform::media::PictureDecoder::create(format_, d.width, d.height, mPreviewQuality);
    if (!mDecompS) {
        XELO_SG_TRACE("-[SGVideo decompressData:length:time:]", codecErr);
        return codecErr;
    }
    ++decodersBuilt_;
    return 0;
}

int16_t SGVideo::decompressData(const uint8_t* data, uint32_t length, int32_t time) {
    if (!mSG) return 0;
    if (mSG->isPreviewing() && !(mUsage & cap::seqGrabPreview)) return 0;
    if (mSG->isRecording() && !(mUsage & cap::seqGrabPlayDuringRecord)) return 0;
    if (!previewIsInWindow()) return 0;
    int t = time;
    // The grabber's clock restarted. Told by the last time the grabber gave, not by the
    // last shown time: that one is snapped to the rate's slots and may lie ahead of the
    // next picture's own time, which is no restart.
    if (t < lastGrabberTime_) {
        mLastTime = 0;
        mFrameCount = 0;
        mTimeScale = 0;
        mMinPreviewFrameDuration = 0;
        mPreviewBounds = {};
        mDecompS.reset();
    }
    if (mTimeScale == 0) {
        int32_t scale = 0;
        if (const long err = mSG->seqGrabComponent()->getChannelTimeScale(mChan, scale)) {
            XELO_SG_TRACE("-[SGVideo decompressData:length:time:]", err);
            return static_cast<int16_t>(err);
        }
        mTimeScale = scale;
    }
    lastGrabberTime_ = t;
    const float r = mDesiredPreviewFrameRate;
    if (r != 0 && mTimeScale > 0) {
        if (mMinPreviewFrameDuration == 0) mMinPreviewFrameDuration = static_cast<int>(mTimeScale / r);
        const double k = std::floor(0.5 + static_cast<double>(t) * r / mTimeScale);
        const int snapped = static_cast<int>(mTimeScale * k / r);
        if (mLastTime >= 1 && mLastTime + mMinPreviewFrameDuration > snapped) return 0;
        t = snapped;
    }
    if (!mDecompS)
        if (const long err = buildDecoder()) return static_cast<int16_t>(err);
    ++mFrameCount;
    // Two pictures take turns, so the one the view shows is never written over.
    std::shared_ptr<platform::ImageRGBA> picture;
    for (auto& p : pictures_)
        if (!p || p.use_count() == 1) {
            if (!p) p = std::make_shared<platform::ImageRGBA>();
            picture = p;
            break;
        }
    if (!picture) picture = std::make_shared<platform::ImageRGBA>();
    int16_t result = 0;
    if (mDecompS->decode(data, length, *picture)) {
        displayData(picture, kEmittingFrame, t, 0, 0);
    } else {
        result = codecErr;
        XELO_SG_TRACE("-[SGVideo decompressData:length:time:]", result);
    }
    mLastTime = t;
    return result;
}

void SGVideo::displayData(std::shared_ptr<const platform::ImageRGBA> picture, uint32_t trackingFlags, int64_t,
                          int64_t, uint32_t) {
    if (!(trackingFlags & kEmittingFrame) || !picture || !previewIsInWindow()) return;
    const Rect clean{{0, 0}, {static_cast<double>(picture->width), static_cast<double>(picture->height)}};
    preview_->setImage(std::move(picture));
    preview_->setCleanRect(clean);
    preview_->setDisplaySize(mPreviewBounds.size);
    preview_->setNeedsDisplay(true);
    ++framesShown_;
}

// ---- NSOpaqueGrayRulerView ------------------------------------------------------------------

bool NSOpaqueGrayRulerView::renderContent(platform::ImageRGBA& out) {
    const auto w = static_cast<int>(frame().size.width), h = static_cast<int>(frame().size.height);
    out.resize(w, h);
    const auto grey = static_cast<uint8_t>(std::lround(0.8784 * 255));
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = grey;
        out.pixels[i + 3] = 255;
    }
    return true;
}

// ---- SampleCIView --------------------------------------------------------------------------

SampleCIView::SampleCIView(Rect frame) : OpenGLView(frame) {}

SampleCIView::~SampleCIView() {
    if (_context && makeCurrentContext()) glDeleteTextures(1, &_context);
}

Rect SampleCIView::infiniteRect() {
    constexpr double big = std::numeric_limits<double>::max() / 4;
    return {{-big / 2, -big / 2}, {big, big}};
}

void SampleCIView::setImage(ImagePtr image, Rect dirtyRect) {
    if (image == _image) return;
    _image = std::move(image);
    dirty_ = dirtyRect == infiniteRect() ? bounds() : dirtyRect;
    setNeedsDisplay(true);
}

void SampleCIView::setImageB(ImagePtr image, Rect dirtyRect) {
    if (image == _imageB) return;
    _imageB = std::move(image);
    dirty_ = dirtyRect == infiniteRect() ? bounds() : dirtyRect;
    setNeedsDisplay(true);
}

void SampleCIView::prepareOpenGL() {
    platform::gl::prepareFlatImageDrawing();
}

void SampleCIView::updateMatrices() {
    if (platform::gl::setPixelProjection(bounds(), _lastBounds)) viewBoundsDidChange(_lastBounds);
}

void SampleCIView::viewBoundsDidChange(Rect b) {
    NomalQTSizeR = {static_cast<float>(b.origin.x), static_cast<float>(b.origin.y),
                    static_cast<float>(b.size.width + 15), static_cast<float>(b.size.height + 72)};
}

void SampleCIView::drawRect(Rect dirty) {
    updateMatrices();
    const double x0 = std::floor(dirty.origin.x), y0 = std::floor(dirty.origin.y);
    const double x1 = std::ceil(dirty.maxX()), y1 = std::ceil(dirty.maxY());
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
              static_cast<GLsizei>(y1 - y0));
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if (_image && !_image->empty()) {
        if (!_context) glGenTextures(1, &_context);
        glBindTexture(GL_TEXTURE_2D, _context);
        if (uploaded_ != _image) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _image->width, _image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         _image->pixels.data());
            uploaded_ = _image;
        }
        const platform::Size shape = _displaySize.width > 0 && _displaySize.height > 0
                                         ? _displaySize
                                         : platform::Size{static_cast<double>(_image->width),
                                                          static_cast<double>(_image->height)};
        const Rect to = centerSizeWithinRect(shape, _lastBounds);
        // The clean part of the picture, in texture coordinates (rows from the top).
        const double iw = _image->width, ih = _image->height;
        const Rect c = _cleanRect.isEmpty() ? Rect{{0, 0}, {iw, ih}} : _cleanRect;
        const double s0 = c.origin.x / iw, s1 = c.maxX() / iw, t0 = c.origin.y / ih, t1 = c.maxY() / ih;
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2d(s0, t1);
        glVertex2d(to.minX(), to.minY());
        glTexCoord2d(s1, t1);
        glVertex2d(to.maxX(), to.minY());
        glTexCoord2d(s1, t0);
        glVertex2d(to.maxX(), to.maxY());
        glTexCoord2d(s0, t0);
        glVertex2d(to.minX(), to.maxY());
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_SCISSOR_TEST);
    glFlush();
}
