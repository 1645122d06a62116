#include "phone/screens/MainViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

#include "phone/core/AppDelegate.h"
#include "phone/screens/ControlsViewController.h"
#include "phone/screens/ImagesTestViewController.h"
#include "phone/screens/ImagesViewController.h"
#include "phone/screens/MetronomeViewX.h"
#include "phone/screens/PickerViewController.h"
#include "phone/screens/PulviWiViewController.h"
#include "phone/screens/QuartzViewController.h"
#include "phone/screens/WebViewController.h"
#include "phone/core/globals.h"
#include "phone/runtime/touch_view.h"
#include "phone/screens/TouchScreen.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/script_bus.h"

namespace pulvane {

float kTransitionDuration = 0.5f;
int fromOpenGLESon = 0;
float XRotationMout = 0, YRotationMout = 0;
phone::Point touchCount1, touchCount2, touchCountEnd1, touchCountEnd2;
int inputImageOutput = 0;
int loadViewApplicationRunPulvi = 0;

const char* const kSelectionNotifications[11] = {
    "needUpdatoneOfSelectionNotification", "needUpdat1OfSelectionNotification",  "needUpdat2OfSelectionNotification",
    "needUpdat3OfSelectionNotification",   "needUpdat4OfSelectionNotification",  "needUpdat5OfSelectionNotification",
    "needUpdat6OfSelectionNotification",   "needUpdat7OfSelectionNotification",  "needUpdat8OfSelectionNotification",
    "needUpdat9OfSelectionNotification",   "needUpdat10OfSelectionNotification",
};
const char* const kFlipNotification = "needUpdatflipActionXNotification";

namespace {

// The top of the touch screens' vertical range: a y stands for the raw value y − 70.
constexpr float kYoffsetY = 70.0f;

const char* const kTitleKeys[19] = {
    "Back to Pulvane", "Pulvane Help", "Zoz uVevud ER Download", "Xelo4 information", "Tandor Inc.",
    "PulviWi",         "TesmoTouch1",  "TesmoTouch2",            "TesmoTouch3",       "TesmoTouch4",
    "TesmoTouch8",     "Pulvane Type", "Control",                "Brain Rhythm",      "Controll Setup",
    "Channel & BS",    "ImagesTitle",  "Metronome",              "Lines",
};

// Rounds halves away from zero.
double nearest(double v) { return std::round(v); }

using MainView = phone::TouchForwardingView<MainViewController>;

bool contains(const phone::Rect& r, phone::Point p) {
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width &&
           p.y < r.origin.y + r.size.height;
}

void defaultOpen(const std::string& address) {
    platform::NSLog("open %s", address.c_str());
    // The desktop's opener hands the address to the browser; it is looked up on the PATH.
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path opener = std::filesystem::path(folders.substr(start, end - start)) / "xdg-open";
        std::error_code ec;
        if (end > start && std::filesystem::is_regular_file(opener, ec) &&
            platform::startProgramFile(opener.string(), {address}))
            return;
        start = end + 1;
    }
    platform::NSLog("No opener for %s", address.c_str());
}

}  // namespace

void resetMainScreenValues() {
    kTransitionDuration = 0.5f;
    fromOpenGLESon = 0;
    XRotationMout = YRotationMout = 0;
    touchCount1 = touchCount2 = touchCountEnd1 = touchCountEnd2 = {};
    inputImageOutput = 0;
    loadViewApplicationRunPulvi = 0;
    OpenGLESon = 0;
    kTeapotScale = 1.0f;
}

// ---- Scene scale -----------------------------------------------------------------------------

float sceneScaleForSize(double size) {
    double scale = size > 400 || size < 20 ? 1.0 : size / 100;
    if (scale < 0.2) scale = 0.2;
    return static_cast<float>(scale);
}

void setChangeOpenGLESScall(phone::Point p1, phone::Point p2, phone::Point p3, phone::Point p4) {
    const double d1 = std::fabs(p1.x - p3.x), d2 = std::fabs(p1.y - p3.y), d3 = std::fabs(p2.x - p4.x),
                 d4 = std::fabs(p2.y - p4.y);
    const double size = d1 + d2 + d3 + d4;
    std::printf("touchCount1X = %f, touchCount1Y= %f,  touchCount2X= %f, touchCount2Y= %f,\n", d1, d2, d3, d4);
    std::printf("sizex = %f\n", size);
    kTeapotScale = sceneScaleForSize(size);
}

// ---- Construction ----------------------------------------------------------------------------

std::function<std::shared_ptr<phone::ViewController>(int, const std::string&)>& MainViewController::screenFactory() {
    static std::function<std::shared_ptr<phone::ViewController>(int, const std::string&)> factory;
    return factory;
}

std::function<void(const std::string&)>& MainViewController::urlOpener() {
    static std::function<void(const std::string&)> opener = defaultOpen;
    return opener;
}

std::function<void(int)>& MainViewController::inputImageOutputN() {
    static std::function<void(int)> hook;
    return hook;
}

std::string MainViewController::webBaseAddress() {
    const char* base = std::getenv("PULVANE_WEB_BASE");
    std::string address = base && *base ? base : "http://localhost/pulvane/";
    if (address.back() != '/') address += '/';
    return address;
}

MainViewController::MainViewController() = default;

MainViewController::~MainViewController() {
    stopTimer();
    for (auto& t : pauses_) t->invalidate();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (sheet_) sheet_->removeFromSuperview();
    if (restartAlert_) restartAlert_->setDelegate(nullptr);
}

void MainViewController::awakeFromNib() {
    // 1. The stored mode switches first.
    AppDelegate::sharedAppDelegate().openSetup();
    // 2. The menu: every screen made once and kept.
    for (int i = 0; i < 19; ++i) {
        const std::string title = phone::NSLocalizedString(kTitleKeys[i]);
        std::shared_ptr<phone::ViewController> screen = screenFactory() ? screenFactory()(i, title) : nullptr;
        if (!screen && (i == 1 || i == 4)) screen = std::make_shared<WebViewController3>();
        if (!screen && i == 2) screen = std::make_shared<WebViewController2>();
        if (!screen && i == 3) screen = std::make_shared<WebViewController>();
        if (!screen && i == 5) screen = std::make_shared<PulviWiViewController>();
        if (!screen && i == 11) screen = std::make_shared<ImagesTestViewController>();
        if (!screen && i == 14) screen = std::make_shared<ControlsViewController>();
        if (!screen && i == 15) screen = std::make_shared<PickerViewController>();
        if (!screen && i == 16) screen = std::make_shared<ImagesViewController>();
        if (!screen && (i == 0 || i == 12)) screen = std::make_shared<PulviTouch10ViewController>();
        if (!screen && i == 6) screen = std::make_shared<PulviTouch1ViewController>();
        if (!screen && i == 7) screen = std::make_shared<PulviTouch2ViewController>();
        if (!screen && i == 8) screen = std::make_shared<PulviTouch3ViewController>();
        if (!screen && i == 9) screen = std::make_shared<PulviTouch4ViewController>();
        if (!screen && i == 10) screen = std::make_shared<PulviTouch8ViewController>();
        if (!screen && i == 13) screen = QuartzViewController::brainRhythm();
        if (!screen && i == 18) screen = QuartzViewController::lines();
        if (!screen && i == 17) screen = std::make_shared<MetronomeViewX>();
        if (!screen) {
            screen = std::make_shared<phone::ViewController>();
            screen->setTitle(title);
        }
        menuList_.push_back({title, std::move(screen)});
    }
    // 3. The selection notifications.
    auto& center = platform::NotificationCenter::defaultCenter();
    observing_ = true;
    const int fixed[11] = {0, 1, -1, 15, 8, 9, 10, 11, 12, 13, 14};
    for (int n = 0; n < 11; ++n) {
        const int entry = fixed[n];
        center.addObserver(this, kSelectionNotifications[n], [this, entry](const platform::Notification&) {
            oneOfSelection(entry >= 0 ? entry : customPickerViewSelect + 6);
        });
    }
    // 4. The main view.
    const phone::Rect app = phone::Screen::main().applicationFrame();
    auto view = std::make_shared<MainView>(app, this);
    view->setBackgroundColor(phone::Color::black());
    setView(view);
    // 5. The board and its beat.
    if (sound3ON == 1 || sound4ON == 1) {
        buildBoard();
        startTimer();
        center.addObserver(this, kFlipNotification, [this](const platform::Notification&) { needUpdatflipActionX(); });
    }
    // 6. Posted when the link's streams opened; nothing to do here.
    center.addObserver(this, "needneedcreateButtonBarXNotification",
                       [](const platform::Notification&) { std::printf("createButtonBarX \n"); });
    // 7. The detail button of display mode 0.
    if (sound2ON == 1)
        navigationItem().rightBarButtonItem =
            std::make_shared<phone::BarButtonItem>("i", phone::BarButtonItemStyle::Plain,
                                                   [this](phone::BarButtonItem&) { flipAction(); });
    // 8. Sounds; several fingers.
    const char* names[5] = {nullptr, "tock", "tick", "Drag", "Drop"};
    for (int n = 1; n <= 4; ++n) sounds_[n] = SoundEffect::initWithContentsOfFile(SoundEffect::pathForResource(names[n]));
    view->setMultipleTouchEnabled(true);
    // 9. The toolbar.
    if (sound2ON == 1) {
        if (useWifiONX == 1) createButtonBar2(375.0f);
    } else {
        createButtonBar(165.0f);
    }
    // 10. Every pushed screen returns to "Pulvane".
    navigationItem().backBarButtonItem = std::make_shared<phone::BarButtonItem>("Pulvane", phone::BarButtonItemStyle::Plain);
}

// ---- Menu ------------------------------------------------------------------------------------

void MainViewController::oneOfSelection(int index) {
    platform::NSLog("tableView ndexPath.row = %d", index);
    // A stored "Touch" row outside 0..7 would point past the menu: nothing opens.
    if (index < 0 || index >= static_cast<int>(menuList_.size())) return;
    if (phone::NavigationController* nav = navigationController())
        nav->pushViewController(menuList_[static_cast<size_t>(index)].viewController, true);
}

void MainViewController::tableView_didSelectRow(int row) {
    if (row == 5) loadViewApplicationRunPulvi = 0;
    oneOfSelection(row);
}

// ---- Board -----------------------------------------------------------------------------------

std::shared_ptr<phone::ImageView> MainViewController::newPieceViewWithImageNamed(const std::string& name, double x,
                                                                                 double y) {
    auto piece = std::make_shared<phone::ImageView>(phone::imageNamed(name));
    const phone::Size s = piece->frame().size;
    piece->setFrame({{x - s.width / 2, y - s.height / 2}, s});
    piece->setAlpha(0.9);
    piece->setUserInteractionEnabled(false);
    return piece;
}

void MainViewController::buildBoard() {
    phone::View* main = view();
    const phone::Point c = main->center();
    const double w = main->bounds().size.width;
    auto scaled = [](const std::shared_ptr<phone::ImageView>& v, double scale) {
        // A scale transform about the centre: the frame it reports is the scaled one.
        const phone::Rect f = v->frame();
        const phone::Point mid{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
        const phone::Size s{f.size.width * scale, f.size.height * scale};
        v->setFrame({{mid.x - s.width / 2, mid.y - s.height / 2}, s});
    };
    auto makeTile = [&](int k, const char* front, const char* back, phone::Rect frame) {
        tiles_[k] = std::make_shared<phone::View>(frame);
        auto face = std::make_shared<phone::ImageView>(phone::imageNamed(front));
        face->setFrame({{0, 0}, frame.size});
        backs_[k] = std::make_shared<phone::ImageView>(phone::imageNamed(back));
        backs_[k]->setFrame({{0, 0}, frame.size});
        tiles_[k]->addSubview(face);
        pieces_[2 * k] = face;
        main->addSubview(tiles_[k]);
    };
    const struct {
        int n;
        const char* image;
        double dx, dy, scale;
    } pieces[] = {{1, "Y1.png", 0, -180, 0.8},  {3, "Y2.png", -110, -120, 0.6}, {5, "Z1.png", 110, -120, 0.6},
                  {7, "pA9.png", 0, 40, 0.6},   {8, "pA19.png", -80, 70, 0.6},  {9, "pA26.png", 80, 70, 0.6}};
    auto addPiece = [&](int i) {
        const auto& p = pieces[i];
        pieces_[p.n] = newPieceViewWithImageNamed(p.image, c.x + p.dx, c.y + p.dy);
        scaled(pieces_[p.n], p.scale);
        main->addSubview(pieces_[p.n]);
    };
    addPiece(0);
    makeTile(1, "X2.png", "X1.png", {{nearest((w - 100) / 2) - 5, 20}, {100, 100}});
    addPiece(1);
    makeTile(2, "M64.png", "S1.png", {{nearest((w - 80) / 2) - 110, 90}, {80, 80}});
    addPiece(2);
    makeTile(3, "pC47.png", "pC45.png", {{nearest((w - 80) / 2) + 110, 90}, {80, 80}});
    addPiece(3);
    addPiece(4);
    addPiece(5);
}

phone::ImageView* MainViewController::piece(int n) const { return n >= 1 && n <= 10 ? pieces_[n].get() : nullptr; }
phone::View* MainViewController::tile(int k) const { return k >= 1 && k <= 3 ? tiles_[k].get() : nullptr; }
bool MainViewController::tileShowsFront(int k) const {
    return k >= 1 && k <= 3 && tiles_[k] && pieces_[2 * k] && pieces_[2 * k]->superview() == tiles_[k].get();
}

void MainViewController::flipTile(int k) {
    if (!tiles_[k]) return;
    const bool front = tileShowsFront(k);
    flips_.push_back({k, kTransitionDuration, front});
    std::shared_ptr<phone::ImageView>& frontFace = pieces_[2 * k];
    std::shared_ptr<phone::ImageView>& backFace = backs_[k];
    if (front) {
        frontFace->removeFromSuperview();
        tiles_[k]->addSubview(backFace);
    } else {
        backFace->removeFromSuperview();
        tiles_[k]->addSubview(frontFace);
    }
}

void MainViewController::startTimer() {
    if (timerX_) return;
    timerX_ = platform::RunLoop::main().scheduleTimer(
        2.0, true, std::function<void()>([this] { platform::NotificationCenter::defaultCenter().post(kFlipNotification, this); }));
}

void MainViewController::stopTimer() {
    if (!timerX_) return;
    timerX_->invalidate();
    timerX_.reset();
}

void MainViewController::needUpdatflipActionX() {
    kTransitionDuration = 2.0f;
    flipTile(1);
    if (countN_ > 1) {
        kTransitionDuration = 4.0f;
        flipTile(2);
        flipTile(3);
        countN_ = 0;
    }
    countN_ += 1;
}

// ---- Sounds ----------------------------------------------------------------------------------

void MainViewController::playSound(int n) {
    if (n < 1 || n > 4 || sound1ON != 1) return;
    soundsPlayed_.push_back(n);
    if (sounds_[n]) sounds_[n]->play();
}

// ---- Bars ------------------------------------------------------------------------------------

void MainViewController::makeBar(float offset, std::vector<std::string> images, void (MainViewController::*handler)(int)) {
    const phone::Rect b = view()->bounds();
    buttonBar_ = std::make_shared<phone::Toolbar>(
        phone::Rect{{b.origin.x, b.origin.y + b.size.height - 88 - offset}, {b.size.width, 44}});
    buttonBar_->setBarStyle(phone::ToolbarStyle::Black);
    std::vector<phone::Image> pictures;
    for (const std::string& name : images) pictures.push_back(phone::imageNamed(name));
    segments_ = std::make_shared<phone::ImageSegmentedControl>(std::move(pictures));
    segments_->setSegmentedControlStyle(phone::SegmentedControlStyle::Bar);
    segments_->setTintColor({0.33, 0.33, 0.33, 1});
    segments_->setBackgroundColor(phone::Color::clear());
    segments_->setSelectedSegmentIndex(0);
    segments_->addTarget(
        [this, handler](phone::Control* c) {
            (this->*handler)(static_cast<phone::ImageSegmentedControl*>(c)->selectedSegmentIndex());
        },
        phone::ControlEventValueChanged);
    buttonBar_->addSubview(segments_);
    view()->addSubview(buttonBar_);
    // The control sits in the bar as the phone's toolbar places a custom item of this size.
    segments_->setFrame({{10, 7}, {buttonBar_->bounds().size.width - 20, 30}});
    segments_->setSelectedSegmentIndex(0);
}

void MainViewController::createButtonBar(float offset) {
    makeBar(offset, {"M3s.png", "pC2s.png", "pC3s.png", "pC7s.png", "pC33s.png", "M81s.png", "pB15s.png"},
            &MainViewController::togglePickers);
}

void MainViewController::createButtonBar2(float offset) {
    makeBar(offset, {"pC16s.png", "pB17s.png", "pA25s.png", "pA39s.png", "pA37s.png", "pB26s.png"},
            &MainViewController::togglePickers2);
}

void MainViewController::togglePickers(int segment) {
    std::printf("Menu click = %d\n", segment);
    const int entries[7] = {-1, 6, 7, 8, 9, 10, 12};
    if (segment < 0 || segment > 6) return;
    if (segment == 0)
        platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[2], this);
    else
        oneOfSelection(entries[segment]);
}

void MainViewController::togglePickers2(int segment) {
    std::printf("Menu click = %d\n", segment);
    const int values[6] = {6, 2, 7, 4, 3, 5};
    if (segment < 0 || segment > 5) return;
    AppDelegate::sharedAppDelegate().activateViewNewX(0, 13, values[segment]);
}

void MainViewController::flipAction() {
    if (fromOpenGLESon != 0 || OpenGLESon != 1) return;
    if (sheet_ && sheet_->isVisible()) return;
    sheet_ = phone::make<phone::ActionSheet>("This Setup Operation Need to Re-Run Application", this, "Cancel", "OK");
    sheet_->showInView(view());
}

void MainViewController::actionSheet_clickedButtonAtIndex(phone::ActionSheet&, int index) {
    if (index == 0) {
        platform::NotificationCenter::defaultCenter().post("needdeallocNotification", this);
        fromOpenGLESon = 1;
        platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[10], this);
        platform::NSLog("ok");
    } else {
        platform::NSLog("cancel");
    }
    AppDelegate::sharedAppDelegate().selectSave();
}

void MainViewController::alertView_clickedButtonAtIndex(phone::AlertView&, int) {
    // The restart alert's answer does nothing.
}

void MainViewController::viewWillAppear(bool) {
    startTimer();
    if (fromOpenGLESon == 1) {
        restartAlert_ = std::make_shared<phone::AlertView>("!!!!!!!!!!", "Need to Re-start Application", this, "OK");
        restartAlert_->show();
    }
}

void MainViewController::viewWillDisappear(bool) {
    stopTimer();
    if (phone::NavigationController* nav = navigationController(); nav && nav->navigationBar())
        nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
}

// ---- Gestures --------------------------------------------------------------------------------

int MainViewController::Yclip(float a) {
    int v = static_cast<int>(a);
    v = std::clamp(v, 0, 255);
    return static_cast<int>(static_cast<float>(255 - v) * BSoutGain);
}

int MainViewController::Xclip(float a) {
    int v = static_cast<int>(a);
    v = std::clamp(v, 0, 255);
    return static_cast<int>(static_cast<float>(v) * BSoutGain);
}

void MainViewController::touchesBegan(const std::vector<phone::Touch>& touches) {
    if (touches.empty()) return;
    const int taps = touches.front().tapCount;
    if (taps == 2) {
        OpenGLEScolorMode += 1.0f;
        if (OpenGLEScolorMode > 3.0f) OpenGLEScolorMode = 0;
        AppDelegate::sharedAppDelegate().selectSave();
    } else if (taps >= 3) {
        inputImageOutput += 1;
        if (inputImageOutput > 9) inputImageOutput = 1;
        if (inputImageOutputN()) inputImageOutputN()(inputImageOutput);
        AppDelegate::sharedAppDelegate().selectSave();
    }
    for (const phone::Touch& t : touches) {
        dispatchFirstTouchAtPoint(t.location);
        if (t.finger == 0) touchCount1 = t.location;
        if (t.finger == 1) touchCount2 = t.location;
        std::printf(" touchCount = %d\n", ++touchCount_);
    }
}

void MainViewController::dispatchFirstTouchAtPoint(phone::Point p) {
    XRotationMout = 0;
    YRotationMout = 0;
    for (int n = 1; n <= 10; ++n) {
        if (!pieces_[n] || !contains(pieces_[n]->frame(), p)) continue;
        switch (n) {
            case 1: kTransitionDuration = 0.5f; flipTile(1); playSound(1); break;
            case 2: playSound(2); break;
            case 3: kTransitionDuration = 0.5f; flipTile(2); playSound(3); break;
            case 4: playSound(4); break;
            case 5: kTransitionDuration = 0.5f; flipTile(3); playSound(1); break;
            case 6: playSound(2); break;
            case 7: playSound(3); break;
            case 8: playSound(4); break;
            case 9: playSound(3); break;
            default: playSound(4); break;
        }
    }
}

void MainViewController::afterPause(std::function<void()> fn) {
    // A one-shot timer rather than a sleep: the link and the other timers keep running.
    std::erase_if(pauses_, [](const std::shared_ptr<platform::Timer>& t) { return !t->isValid(); });
    pauses_.push_back(platform::RunLoop::main().scheduleTimer(0.3, false, std::move(fn)));
}

void MainViewController::dispatchTouchEndEvent(phone::Point p) {
    for (int n = 1; n <= 10; ++n) {
        if (!pieces_[n] || !contains(pieces_[n]->frame(), p)) continue;
        switch (n) {
            case 1: afterPause([this] { oneOfSelection(customPickerViewSelect + 6); }); break;
            case 3:
                afterPause([this] { platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[3], this); });
                break;
            case 5:
                afterPause([this] { platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[10], this); });
                break;
            case 7: urlOpener()(webBaseAddress() + "Pulvane.html"); break;
            case 8: urlOpener()(webBaseAddress() + "DownLoad.html"); break;
            case 9: urlOpener()(webBaseAddress() + "Xelo4.html"); break;
            default: break;
        }
    }
}

void MainViewController::touchesMoved(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) {
        if (t.finger == 0) {
            const phone::Point P = t.location;
            phone::Point& E = touchCountEnd1;
            const double dx = E.x - P.x, dy = E.y - P.y;
            if (dx < 20 && dy < 20) {
                XRotationMout = static_cast<float>(dx / 3);
                YRotationMout = static_cast<float>(dy / 3);
            } else {
                XRotationMout = YRotationMout = 0;
            }
            const int selection = BSModeA * 4 + BSModeB;
            if (E.y + 5 < P.y || E.y - 5 > P.y) {
                const double raw = sound3ON == 1 ? (380 - E.y) * 2.55 : E.y - kYoffsetY;
                AppDelegate::sharedAppDelegate().activateViewNewX(selection, 1, Yclip(static_cast<float>(raw)));
                E.y = P.y;
            }
            if (E.x + 5 < P.x || E.x - 5 > P.x) {
                AppDelegate::sharedAppDelegate().activateViewNewX(selection, 2, Xclip(static_cast<float>(E.x - 35)));
                E.x = P.x;
            }
        } else if (t.finger == 1) {
            touchCountEnd2 = t.location;
            XRotationMout = YRotationMout = 0;
            setChangeOpenGLESScall(touchCount1, touchCount2, touchCountEnd1, touchCountEnd2);
        }
    }
}

void MainViewController::touchesEnded(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) {
        dispatchTouchEndEvent(t.location);
        if (t.finger == 0) touchCountEnd1 = t.location;
        if (t.finger == 1) {
            touchCountEnd2 = t.location;
            setChangeOpenGLESScall(touchCount1, touchCount2, touchCountEnd1, touchCountEnd2);
        }
    }
}

void MainViewController::touchesCancelled(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) dispatchTouchEndEvent(t.location);
}

void registerMainMenu() {
    AppDelegate::hooks().makeMainMenu = [] {
        auto menu = std::make_shared<MainViewController>();
        menu->awakeFromNib();
        return std::static_pointer_cast<phone::ViewController>(menu);
    };
}

}  // namespace pulvane
