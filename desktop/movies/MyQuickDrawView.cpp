// The movie-frame view and its controller object, and the interface "MovieFrame" that
// holds them. The movie draws into an offscreen image; the view shows that image twice,
// then the counter and the translucent background picture.
#include "desktop/movies/MyQuickDrawView.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/quartz/image_decode.h"

using platform::media::Movie;

std::weak_ptr<Movie> qtMovieX;

namespace {

// The movie library's error for a missing sequence or buffer.
constexpr int kNoSequence = -50;

}  // namespace

bool MyQuickDrawView::check(bool condition, const char* text) {
    if (!condition) platform::NSLog("%s", text);
    return condition;
}

MyQuickDrawView::~MyQuickDrawView() = default;

void MyQuickDrawView::awakeFromNib() {
    setUp(platform::pathForResource("Sample", "mov"), platform::pathForResource("Pirow1", "jpg"));
}

void MyQuickDrawView::setUp(const std::string& moviePath, const std::string& picturePath) {
    decompressSeqID = 0;
    firstDrawRect = true;
    movie.reset();
    srcGWorld.reset();
    movieTime = 0;
    movieFrameCount = 0;
    movieFrameNumber = 1;
    imageSize = 0;
    backgroundImage.reset();

    // The analysis feeds zeros while the movie opens; lowered again on every way out.
    stopWindFunction = 1;
    struct Resume {
        ~Resume() { stopWindFunction = 0; }
    } resume;

    if (!check(!moviePath.empty(), "movie not found in bundle")) return;
    movie = createQTMovieFromMovieFilePath(moviePath);
    if (!movie) return;
    movieFrameCount = countMovieFrames();
    normalizeMovieRect();
    makeGWorldForMovie();
    if (!check(!picturePath.empty(), "fileURLWithPath failed")) return;
    std::ifstream in(picturePath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto picture = platform::decodeImage(bytes)) backgroundImage = std::move(*picture);
    if (!check(backgroundImage.has_value(), "initWithContentsOfURL failed")) return;
    drawFrame();
    setNeedsDisplay();
}

std::shared_ptr<Movie> MyQuickDrawView::createQTMovieFromMovieFilePath(const std::string& path) {
    if (!check(!path.empty(), "nil movie file path")) return nullptr;
    std::shared_ptr<Movie> opened = Movie::open(path);
    if (!check(opened != nullptr, "nil theNSMovie")) return nullptr;
    qtMovieX = opened;
    return opened;
}

void MyQuickDrawView::normalizeMovieRect() {
    if (!check(movie != nullptr, "NULL movie in normalizeMovieRect")) return;
    // The movie's own box starts at 0,0 already; its size is the picture's.
    movieBox = {0, 0, static_cast<int16_t>(std::clamp(movie->naturalHeight(), 0, 32767)),
                static_cast<int16_t>(std::clamp(movie->naturalWidth(), 0, 32767))};
}

bool MyQuickDrawView::makeGWorldForMovie() {
    // A movie without pictures still gets a buffer to step through (a single black pixel).
    const int w = std::max<int>(1, movieBox.right - movieBox.left);
    const int h = std::max<int>(1, movieBox.bottom - movieBox.top);
    platform::ImageRGBA buffer(w, h);
    for (size_t i = 3; i < buffer.pixels.size(); i += 4) buffer.pixels[i] = 255;
    srcGWorld = std::move(buffer);
    return check(srcGWorld.has_value(), "NULL gworld");
}

uint32_t MyQuickDrawView::countMovieFrames() {
    if (!check(movie != nullptr, "NULL movie in countMovieFrames")) return 0;
    uint32_t count = 0;
    bool edgeOK = true;
    for (int64_t time = 0; time >= 0; edgeOK = false) {
        ++count;
        time = movie->nextVideoSampleTime(time, edgeOK);
    }
    return count;
}

void MyQuickDrawView::drawFrame() {
    if (!movie || !srcGWorld) return;
    const platform::ImageRGBA& frame = movie->currentFrame();
    if (frame.empty()) return;
    if (frame.width == srcGWorld->width && frame.height == srcGWorld->height)
        srcGWorld->pixels = frame.pixels;
    else
        platform::drawFitted(frame, *srcGWorld, 0, 0, srcGWorld->width, srcGWorld->height);
}

void MyQuickDrawView::nextFrame() {
    if (!check(srcGWorld.has_value(), "null gworld")) return;
    if (!check(movie != nullptr, "null movie")) return;
    if (movieFrameNumber < movieFrameCount) {
        const int64_t found = movie->nextVideoSampleTime(movieTime, movieFrameNumber == 1);
        movieTime = static_cast<int32_t>(found);
        movie->setTime(found);
        ++movieFrameNumber;
    } else {
        movieTime = 0;
        movieFrameNumber = 1;
        movie->goToBeginning();
    }
}

int MyQuickDrawView::initDecompressSeq() {
    if (!check(srcGWorld.has_value(), "srcGWorld parameter NULL")) return kNoSequence;
    imageSize = srcGWorld->width * 4 * srcGWorld->height;
    decompressSeqID = 1;
    return 0;
}

int MyQuickDrawView::decompress(platform::Canvas2D& canvas) {
    if (!check(decompressSeqID != 0 && srcGWorld.has_value(), "DecompressSequenceFrameS error"))
        return kNoSequence;
    canvas.drawImage(
        {{0, 0}, {static_cast<double>(srcGWorld->width), static_cast<double>(srcGWorld->height)}},
        *srcGWorld);
    return 0;
}

int MyQuickDrawView::endDecompress() {
    decompressSeqID = 0;
    return 0;
}

void MyQuickDrawView::freeAllocatedObjects() { backgroundImage.reset(); }

std::optional<platform::ImageRGBA> MyQuickDrawView::gworldToNSImage() const {
    if (!check(srcGWorld.has_value(), "nil gWorldPtr")) return std::nullopt;
    return *srcGWorld;
}

void MyQuickDrawView::drawRect(platform::Canvas2D& canvas, platform::Rect dirty) {
    if (firstDrawRect) {
        initDecompressSeq();
        firstDrawRect = false;
    }
    decompress(canvas);
    if (auto image = gworldToNSImage()) {
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(dirty);
        canvas.clip();
        canvas.setAlpha(0.4);
        canvas.drawImage({{0, 0}, {static_cast<double>(image->width), static_cast<double>(image->height)}},
                         *image);
        canvas.setAlpha(1);
        canvas.restoreGState();
    }
    drawFrameCounter(canvas);
    drawBackgroundImage(canvas);
}

void MyQuickDrawView::drawFrameCounter(platform::Canvas2D& canvas) {
    char text[32];
    std::snprintf(text, sizeof text, "Frame #%ld", static_cast<long>(movieFrameNumber));
    canvas.selectFont("Helvetica", 12);
    // Copy mode: the text's cells are filled with the background colour first.
    const platform::Size size = canvas.textSize(text);
    canvas.setFillColor(platform::Color::white());
    canvas.fillRect({{0, 0}, {size.width, 13}});
    canvas.setFillColor(platform::Color::black());
    canvas.showTextAtPoint(0, 10, text);
}

void MyQuickDrawView::drawBackgroundImage(platform::Canvas2D& canvas) {
    if (!backgroundImage) return;
    const int w = std::min<int>(static_cast<int>(normalizedMovieRectWidth()), backgroundImage->width);
    const int h = std::min<int>(static_cast<int>(normalizedMovieRectHeight()), backgroundImage->height);
    if (w <= 0 || h <= 0) return;
    // The same rectangle of the picture as of the movie box, unscaled.
    platform::ImageRGBA part(w, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&backgroundImage->pixels[static_cast<size_t>(y) * backgroundImage->width * 4],
                    static_cast<size_t>(w) * 4, part.row(y));
    canvas.setAlpha(0.2);
    canvas.drawImage({{0, 0}, {static_cast<double>(w), static_cast<double>(h)}}, part);
    canvas.setAlpha(1);
}

// MyObject --------------------------------------------------------------------------------

MyObject::MyObject() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "NSApplicationWillTerminateNotification",
        [this](const platform::Notification&) { applicationWillTerminate(); });
}

MyObject::~MyObject() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MyObject::applicationWillTerminate() {
    if (!myView) return;
    myView->endDecompress();
    myView->freeAllocatedObjects();
}

void MyObject::nextFrame(platform::Control*) {
    if (!myView) return;
    myView->nextFrame();
    myView->drawFrame();
    myView->setNeedsDisplay();
}

void MyObject::play(platform::Control*) {
    if (!myView) return;
    if (auto m = qtMovieX.lock(); m && m->isDone()) {
        myView->movieTime = 0;
        myView->movieFrameNumber = 1;
        if (myView->movie) myView->movie->goToBeginning();
    }
    for (int i = 0; i < 20; ++i) {
        myView->nextFrame();
        myView->drawFrame();
        myView->setNeedsDisplay();
    }
}

// The interface "MovieFrame" ------------------------------------------------------------

namespace {

struct OpenFrameWindow {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<MyObject> object;
};

std::vector<std::unique_ptr<OpenFrameWindow>>& openFrameWindows() {
    static std::vector<std::unique_ptr<OpenFrameWindow>> all;
    return all;
}

void buildMovieFrameWindow() {
    constexpr double kWidth = 340, kHeight = 300;
    auto open = std::make_unique<OpenFrameWindow>();
    open->window = std::make_unique<platform::Window>(platform::NSMakeRect(120, 200, kWidth, kHeight),
                                                      platform::NSStandardWindowMask, "Movie Frames");
    open->window->setContentSize({kWidth, kHeight});
    open->object = std::make_unique<MyObject>();
    platform::View& content = open->window->contentView();
    auto* view = content.add<MyQuickDrawView>(platform::NSMakeRect(10, 50, 320, 240));
    view->setIdentifier("myView");
    auto* step = content.add<platform::Button>(platform::NSMakeRect(10, 12, 110, 28), "Next Frame");
    step->setIdentifier("movieFrameButton");
    auto* twenty = content.add<platform::Button>(platform::NSMakeRect(130, 12, 110, 28), "Play 20");
    twenty->setIdentifier("playButton");
    MyObject* object = open->object.get();
    object->myWindow = open->window.get();
    object->myView = view;
    view->myObject = object;
    view->movieFrameButton = step;
    step->setAction(object, &MyObject::nextFrame);
    twenty->setAction(object, &MyObject::play);
    view->awakeFromNib();
    openFrameWindows().push_back(std::move(open));
    OpenFrameWindow* raw = openFrameWindows().back().get();
    raw->window->willClose = [raw](platform::Window&) { platform::releaseClosed(openFrameWindows(), raw); };
    raw->window->makeKeyAndOrderFront();
}

}  // namespace

void registerMovieFrameInterface() {
    platform::InterfaceRegistry::shared().add("MovieFrame", std::function<void()>(buildMovieFrameWindow));
}
