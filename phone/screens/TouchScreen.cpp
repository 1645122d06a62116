#include "phone/screens/TouchScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/core/AppDelegate.h"
#include "phone/screens/ControlsViewController.h"
#include "phone/core/globals.h"
#include "phone/runtime/touch_view.h"
#include "phone/runtime/window.h"
#include "platform/foundation/notification.h"

namespace pulvane {

float YoffsetY = 70.0f;
int WifiONX = 0, WifiONX2 = 0, WifiONX3 = 0, WifiONX4 = 0;

using touch::Coord;
using touch::Drag;
using touch::Release;

namespace {

constexpr double kGrowSeconds = 0.15;
constexpr int kCommandIndex = 13;
constexpr int kCommands[6] = {6, 2, 7, 4, 3, 5};  // the transport bar's segments

using TouchView = phone::TouchForwardingView<TouchScreenViewController>;

// A point as the phone keeps it: two 32-bit floats.
phone::Point asFloats(phone::Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

bool contains(const phone::Rect& r, phone::Point p) {
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width &&
           p.y < r.origin.y + r.size.height;
}

// The dead band: the coordinate moved at least 5 from the last one sent.
bool outsideDeadBand(float c, float last) {
    return static_cast<double>(c) >= static_cast<double>(last) + 5 || static_cast<double>(c) <= static_cast<double>(last) - 5;
}

AppDelegate& link() { return AppDelegate::sharedAppDelegate(); }

}  // namespace

std::string selectNotificationName(int k) { return "needUpdateselectNO" + std::to_string(k) + "imageNotification"; }

std::string unselectNotificationName(int k) {
    const bool lower = k == 3 || k == 4 || k == 7 || k == 8;
    return std::string(lower ? "needUpdateunselectNO" : "needUpdateUnselectNO") + std::to_string(k) +
           "imageNotification";
}

std::vector<std::string> frameNames(std::string_view list) {
    std::vector<std::string> names;
    touch::forEachFrame(list, [&](std::string_view prefix, int n) { names.push_back(std::string(prefix) + std::to_string(n)); });
    return names;
}

std::vector<phone::Image> frameImages(std::string_view list) {
    std::vector<phone::Image> images;
    for (const std::string& name : frameNames(list)) {
        phone::Image image = phone::imageNamed(name + ".png");
        if (!image) break;  // the piece plays the frames before a missing one
        images.push_back(std::move(image));
    }
    return images;
}

// ---- Construction ------------------------------------------------------------------------------

TouchScreenViewController::TouchScreenViewController(const touch::Screen& row) : row_(row) {
    setTitle(phone::NSLocalizedString(row.titleKey));
}

TouchScreenViewController::~TouchScreenViewController() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto& p : pieces_)
        if (p.view) p.view->stopAnimating();
}

phone::AnimatedImageView* TouchScreenViewController::piece(int k) const {
    return k >= 1 && k <= row_.pieceCount ? pieces_[static_cast<size_t>(k)].view.get() : nullptr;
}

phone::Label* TouchScreenViewController::trackingLabel(int k) const {
    return k >= 1 && k <= 8 ? labels_[static_cast<size_t>(k)].get() : nullptr;
}

float TouchScreenViewController::lastSent(int k, Coord coord) const {
    if (k < 1 || k > 8) return 0;
    const PieceState& p = pieces_[static_cast<size_t>(k)];
    return coord == Coord::X ? p.lastX : p.lastY;
}

int* TouchScreenViewController::barFlag() const {
    switch (row_.number) {
        case 1: return &WifiONX;
        case 2: return &WifiONX2;
        case 3: return &WifiONX3;
        case 4: return &WifiONX4;
        default: return nullptr;
    }
}

int TouchScreenViewController::mode() const { return BSModeA * 4 + BSModeB; }

// ---- Factories ----------------------------------------------------------------------------------

std::shared_ptr<phone::AnimatedImageView> TouchScreenViewController::newPieceViewWithImageNamed(const std::string& name,
                                                                                              phone::Point centre) {
    auto piece = phone::make<phone::AnimatedImageView>();
    piece->setImage(phone::imageNamed(name));
    piece->sizeToFit();
    piece->setCenter(centre);
    piece->setAlpha(0.9);
    piece->setUserInteractionEnabled(false);
    return piece;
}

namespace {
std::shared_ptr<phone::Label> makeLabel(phone::Rect frame, double fontSize, unsigned lines) {
    auto label = phone::make<phone::Label>(frame);
    label->setFont(phone::Font::systemFontOfSize(fontSize));
    label->setTextColor({1, 1, 1, 0.6});  // the phone's light text colour
    label->setBackgroundColor(phone::Color::clear());
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setNumberOfLines(static_cast<int>(lines));
    if (lines > 1) label->setLineBreakMode(phone::LineBreakMode::WordWrap);
    label->setText("");
    return label;
}
}  // namespace

std::shared_ptr<phone::Label> TouchScreenViewController::newLabelWithOffset(double top, unsigned lines) {
    const phone::Rect f = view()->frame();
    return makeLabel({{f.origin.x + 10, top}, {f.size.width - 20, 20.0 * lines}}, 18, lines);
}

std::shared_ptr<phone::Label> TouchScreenViewController::newLabelWithOffsetX(double top, double left, unsigned lines) {
    const phone::Rect f = view()->frame();
    return makeLabel({{f.origin.x + left, top}, {f.size.width - 20, 20.0 * lines}}, 18, lines);
}

std::shared_ptr<phone::Label> TouchScreenViewController::newLabelWithOffsetY(double top, double left, unsigned lines) {
    const phone::Rect f = view()->frame();
    return makeLabel({{f.origin.x + left, top}, {f.size.width - 14, 14.0 * lines}}, 12, lines);
}

// ---- View build ---------------------------------------------------------------------------------

void TouchScreenViewController::loadView() {
    // 1. The root view; the pieces keep fixed frames.
    auto root = std::make_shared<TouchView>(phone::Screen::main().applicationFrame(), this);
    root->setBackgroundColor(phone::Color::black());
    root->setMultipleTouchEnabled(true);
    setView(root);
    designBounds_ = root->bounds();
    const double W = designBounds_.size.width, H = designBounds_.size.height;
    // 2. The pieces' frames.
    const phone::Size size{W - row_.shrinkW, H - row_.shrinkH};
    for (int i = 0; i < row_.pieceCount; ++i) {
        const touch::Piece& spec = row_.pieces[static_cast<size_t>(i)];
        PieceState& p = at(spec.number);
        p.spec = &spec;
        p.view = phone::make<phone::AnimatedImageView>(phone::Rect{{spec.x, spec.y}, size});
        p.view->setUserInteractionEnabled(false);
    }
    // 3. The control screen's labels, under the pieces' centres.
    if (!row_.pieces[0].label.empty()) {
        for (int i = 0; i < row_.pieceCount; ++i) {
            const touch::Piece& spec = row_.pieces[static_cast<size_t>(i)];
            const phone::Point c = at(spec.number).view->center();
            auto label = newLabelWithOffsetY(c.y + spec.labelDrop, spec.labelLeft, 1);
            label->setText(std::string(spec.label));
            labels_[static_cast<size_t>(spec.number)] = label;
            root->addSubview(label);
        }
    }
    // 4. Frames, durations and scales, in the order of the row.
    for (int i = 0; i < row_.pieceCount; ++i) {
        const touch::Piece& spec = row_.pieces[static_cast<size_t>(i)];
        phone::AnimatedImageView& v = *at(spec.number).view;
        v.setAnimationImages(frameImages(spec.frames));
        v.setAnimationDuration(static_cast<double>(animationSpeed) * spec.buildFactor);
        v.setScale(spec.scale);
        v.stopAnimating();
        root->addSubview(at(spec.number).view);
    }
    // 5. The control screen's sliders.
    if (row_.sliders) {
        auto slider = [&](double y, void (TouchScreenViewController::*action)(phone::Slider*)) {
            auto s = phone::make<phone::Slider>(phone::Rect{{20, y}, {W - 40, 7}});
            s->setBackgroundColor(phone::Color::clear());
            s->setMinimumValue(0);
            s->setMaximumValue(255);
            s->setContinuous(true);
            s->setValue(127.5f);
            s->addTarget(phone::bind(this, action), phone::ControlEventValueChanged);
            root->addSubview(s);
            return s;
        };
        sliderA_ = slider(H - 210, &TouchScreenViewController::sliderAction);
        sliderB_ = slider(H - 175, &TouchScreenViewController::sliderBAction);
    }
    // 6. Sounds, then the transport bar while the link is in use.
    setupSounds();
    if (!row_.barNotification.empty() && useWifiONX != 0) createButtonBar(370);
    // 7. From now on the screen follows its notifications.
    observe();
}

void TouchScreenViewController::observe() {
    auto& center = platform::NotificationCenter::defaultCenter();
    observing_ = true;
    for (int k = 1; k <= row_.selects; ++k)
        center.addObserver(this, selectNotificationName(k), [this, k](const platform::Notification&) { needUpdateselect(k); });
    for (int k = 1; k <= row_.unselects; ++k)
        center.addObserver(this, unselectNotificationName(k),
                           [this, k](const platform::Notification&) { needUpdateUnselect(k); });
    if (row_.observesSlider)
        center.addObserver(this, "needUpdatSliderNotification", [this](const platform::Notification&) { needUpdatSlider(); });
    if (!row_.barNotification.empty())
        center.addObserver(this, std::string(row_.barNotification),
                           [this](const platform::Notification&) { needcreateButtonBarX(); });
}

void TouchScreenViewController::setupSounds() {
    const char* names[5] = {nullptr, "tock", "tick", "Drag", "Drop"};
    for (int t = 1; t <= row_.sounds; ++t)
        sounds_[static_cast<size_t>(t)] = SoundEffect::initWithContentsOfFile(SoundEffect::pathForResource(names[t]));
}

void TouchScreenViewController::playSound(int type) {
    // Only the sounds the screen has; the switch is asked for those alone.
    if (type < 1 || type > row_.sounds || !sounds_[static_cast<size_t>(type)]) return;
    if (ControlsViewController::sharedControlsViewController().getSoundONOFF(type) != 1) return;
    soundsPlayed_.push_back(type);
    sounds_[static_cast<size_t>(type)]->play();
}

// ---- Appearance ---------------------------------------------------------------------------------

void TouchScreenViewController::viewWillAppear(bool) {
    view();
    for (int k = 1; k <= row_.pieceCount; ++k) restart(k);
    if (barFlag()) {
        // Every appearance takes the desktop to the beginning, bar or not.
        if (segments_) segments_->setSelectedSegmentIndex(0);
        togglePickers(segments_ ? segments_->selectedSegmentIndex() : 0);
        if (*barFlag()) createButtonBar(370);
    }
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::BlackOpaque);
}

void TouchScreenViewController::viewWillDisappear(bool) {
    for (int k = 1; k <= row_.pieceCount; ++k)
        if (auto* v = piece(k)) v->stopAnimating();
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::Default);
}

// ---- Transport bar --------------------------------------------------------------------------------

void TouchScreenViewController::createButtonBar(float offset) {
    if (row_.segments[0].empty()) return;
    phone::View* root = view();
    if (buttonBar_) buttonBar_->removeFromSuperview();  // one bar, however often it is built
    // The bounds the view was built with: below a navigation bar the view is shorter later,
    // and a bar placed from those bounds would sit above the view, under the navigation bar.
    const phone::Rect b = designBounds_;
    buttonBar_ = phone::make<phone::Toolbar>(
        phone::Rect{{b.origin.x, b.origin.y + b.size.height - 88 - offset}, {b.size.width, 44}});
    buttonBar_->setBarStyle(phone::ToolbarStyle::Black);
    std::vector<phone::Image> images;
    for (std::string_view name : row_.segments) {
        phone::Image image = phone::imageNamed(name);
        if (!image) break;  // the segments end before a missing image
        images.push_back(std::move(image));
    }
    segments_ = phone::make<phone::ImageSegmentedControl>(std::move(images));
    segments_->setSendsOnReselect(false);
    segments_->addTarget(
        [this](phone::Control* c) { togglePickers(static_cast<phone::ImageSegmentedControl*>(c)->selectedSegmentIndex()); },
        phone::ControlEventValueChanged);
    segments_->setSelectedSegmentIndex(0);
    segments_->setSegmentedControlStyle(phone::SegmentedControlStyle::Bar);
    segments_->setTintColor(phone::colors::darkGray());
    segments_->setBackgroundColor(phone::Color::clear());
    buttonBar_->addSubview(segments_);
    root->addSubview(buttonBar_);
    // Where the phone's toolbar puts a custom item of this size: centred in the bar.
    segments_->setFrame({{10, 7}, {buttonBar_->bounds().size.width - 20, 30}});
    segments_->setSelectedSegmentIndex(0);
}

void TouchScreenViewController::needcreateButtonBarX() {
    if (int* flag = barFlag()) *flag = 1;
    createButtonBar(370);
}

void TouchScreenViewController::togglePickers(int segment) {
    std::printf("Menu click = %d\n", segment);
    if (segment < 0 || segment >= 6) return;
    link().activateViewNewX(0, kCommandIndex, kCommands[segment]);
}

// ---- Values -------------------------------------------------------------------------------------

namespace {
// The whole part of c in 0..255; limited before the cast, so no coordinate is out of an
// int's range (one that is not a number counts as 0).
int wholePart(float c) {
    if (!(c > 0)) return 0;
    return c >= 255 ? 255 : static_cast<int>(c);
}
}  // namespace

int TouchScreenViewController::verticalValue(float c) {
    return static_cast<int>(static_cast<float>(255 - wholePart(c)) * BSoutGain);
}

int TouchScreenViewController::horizontalValue(float c) {
    return static_cast<int>(static_cast<float>(wholePart(c)) * BSoutGain);
}

// Sends every value of piece k for a point, as a first touch or a release does.
void TouchScreenViewController::send(int k, phone::Point p) {
    for (const touch::Channel& ch : at(k).spec->channels) {
        if (ch.index == 0) continue;
        const float c = ch.coord == Coord::Y ? static_cast<float>(p.y) - ch.offset : static_cast<float>(p.x) - ch.offset;
        link().activateViewNewX(mode(), ch.index, ch.coord == Coord::Y ? verticalValue(c) : horizontalValue(c));
    }
}

// ---- Piece steps -------------------------------------------------------------------------------

bool TouchScreenViewController::holds(int k, phone::Point p) const {
    const auto* v = piece(k);
    return v && contains(v->scaledFrame(), p);
}

void TouchScreenViewController::grow(int k) {
    if (auto* v = piece(k)) v->animateScale(row_.touchScale, kGrowSeconds);
}

void TouchScreenViewController::toFullSize(int k) {
    if (auto* v = piece(k)) v->animateScale(1.0, kGrowSeconds);
}

void TouchScreenViewController::restart(int k) {
    if (auto* v = piece(k); v && !v->isAnimating()) v->startAnimating();
}

void TouchScreenViewController::putAt(int k, phone::Point c) {
    if (row_.drag == Drag::Pair) {
        piece(1)->setCenter(c);
        piece(2)->setCenter(c);
        return;
    }
    piece(k)->setCenter(c);
}

void TouchScreenViewController::firstTouch(int k, phone::Point p) {
    grow(k);
    send(k, p);
    const touch::Piece& spec = *at(k).spec;
    playSound(spec.sound);
    piece(k)->setAnimationDuration(static_cast<double>(animationTouchSpeed) * spec.interaction);
    restart(k);
    if (row_.drag == Drag::Pair) restart(2);
}

void TouchScreenViewController::dragRow(int k, phone::Point p) {
    PieceState& s = at(k);
    phone::AnimatedImageView& v = *s.view;
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (y < 70) {
        v.setCenter({x, 70});
        return;
    }
    if (x < 2) {
        v.setCenter({2, y});
        return;
    }
    v.setCenter({x, y});
    if (outsideDeadBand(y, s.lastY)) {
        link().activateViewNewX(mode(), k, verticalValue(y - 70));
        s.lastY = y;
        restart(k);
    }
    const touch::Channel& across = s.spec->channels[1];
    if (across.index != 0 && outsideDeadBand(x, s.lastX)) {
        link().activateViewNewX(mode(), across.index, horizontalValue(x - across.offset));
        s.lastX = x;
    }
    // The grid is asked at every step: the switch may change while a finger is down.
    const touch::Limits limits =
        ControlsViewController::sharedControlsViewController().getHolizaontalGridONOFF() == 1 ? s.spec->grid : touch::rows::kFree;
    float lx = x;
    if (lx < limits.low) {
        lx = static_cast<float>(limits.low);
        v.setCenter({lx, y});
    }
    if (lx > limits.high) {
        lx = static_cast<float>(limits.high);
        v.setCenter({lx, y});
    }
    if (y > 305) v.setCenter({lx, 305});
}

void TouchScreenViewController::dragPair(phone::Point p) {
    PieceState& s = at(1);
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (y < 70) {
        putAt(1, {x, 70});
        return;
    }
    if (x < 0) {
        putAt(1, {35, y});
        return;
    }
    putAt(1, {x, y});
    if (outsideDeadBand(y, s.lastY)) {
        link().activateViewNewX(mode(), 1, verticalValue(y - 70));
        s.lastY = y;
    }
    if (outsideDeadBand(x, s.lastX)) {
        link().activateViewNewX(mode(), 2, horizontalValue(x - 35));
        s.lastX = x;
    }
    const float lx = std::clamp(x, 35.0f, 290.0f);
    putAt(1, {lx, std::min(y, 305.0f)});
}

void TouchScreenViewController::dragColumn(int k, phone::Point p) {
    PieceState& s = at(k);
    phone::AnimatedImageView& v = *s.view;
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    v.setCenter({x, y});
    if (outsideDeadBand(x, s.lastX)) {
        link().activateViewNewX(mode(), k, horizontalValue(x - 35));
        s.lastX = x;
        restart(k);
    }
    const touch::Limits band = s.spec->vertical;
    const float ly = std::clamp(y, static_cast<float>(band.low), static_cast<float>(band.high));
    v.setCenter({std::clamp(x, 35.0f, 290.0f), ly});
}

void TouchScreenViewController::release(int k, phone::Point p) {
    const bool pair = row_.drag == Drag::Pair;
    toFullSize(k);
    if (pair) toFullSize(2);
    switch (row_.release) {
        case Release::Values: send(k, p); break;
        case Release::ReleaseZero: link().deactivateViewNewX(mode(), k, 0); break;
        case Release::Command: link().activateViewNewX(0, kCommandIndex, k - 1); break;
    }
    if (row_.extraReleaseAfter == k) link().deactivateViewNewX(mode(), row_.extraReleaseIndex, 0);
    const int last = pair ? 2 : k;
    for (int j = k; j <= last; ++j) {
        phone::AnimatedImageView& v = *piece(j);
        v.setAnimationDuration(static_cast<double>(animationSpeed) * at(j).spec->interaction);
        restart(j);
        v.setScale(at(j).spec->scale);  // ends at the rest scale, not full size
    }
}

// ---- Touches ------------------------------------------------------------------------------------

void TouchScreenViewController::touchesBegan(const std::vector<phone::Touch>& touches) {
    if (touches.empty() || !isViewLoaded()) return;
    const int taps = touches.front().tapCount;
    if (taps == 2 && piecesOnTop_ && row_.drag != Drag::Pair) moveApart();
    if (taps >= 3 && row_.tripleTapReset)
        for (int k = 1; k <= row_.pieceCount; ++k) {
            const touch::Piece& spec = *at(k).spec;
            piece(k)->setCenter({spec.resetX, spec.resetY});
        }
    for (const phone::Touch& t : touches) dispatchFirstTouchAtPoint(t.location);
}

void TouchScreenViewController::touchesMoved(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) dispatchTouchEvent(t.location);
}

void TouchScreenViewController::touchesEnded(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) dispatchTouchEndEvent(t.location);
}

void TouchScreenViewController::touchesCancelled(const std::vector<phone::Touch>& touches) {
    for (const phone::Touch& t : touches) dispatchTouchEndEvent(t.location);
}

void TouchScreenViewController::dispatchFirstTouchAtPoint(phone::Point point) {
    if (!isViewLoaded()) return;
    const phone::Point p = asFloats(point);
    const int count = row_.drag == Drag::Pair ? 1 : row_.pieceCount;
    for (int k = 1; k <= count; ++k)
        if (holds(k, p)) firstTouch(k, p);
}

void TouchScreenViewController::dispatchTouchEvent(phone::Point point) {
    if (!isViewLoaded() || row_.drag == Drag::None) return;
    const phone::Point p = asFloats(point);
    if (row_.drag == Drag::Pair) {
        if (holds(1, p)) dragPair(p);
        return;
    }
    for (int k = 1; k <= row_.pieceCount; ++k) {
        if (!holds(k, p)) continue;
        if (row_.drag == Drag::Column)
            dragColumn(k, p);
        else
            dragRow(k, p);
    }
}

void TouchScreenViewController::dispatchTouchEndEvent(phone::Point point) {
    if (!isViewLoaded()) return;
    const phone::Point p = asFloats(point);
    const int count = row_.drag == Drag::Pair ? 1 : row_.pieceCount;
    for (int k = 1; k <= count; ++k)
        if (holds(k, p)) release(k, p);
    if (row_.overlapCount > 0) {
        piecesOnTop_ = false;
        for (int a = 1; a <= row_.overlapCount; ++a)
            for (int b = a + 1; b <= row_.overlapCount; ++b)
                if (piece(a)->center() == piece(b)->center()) piecesOnTop_ = true;
    }
}

void TouchScreenViewController::moveApart() {
    auto c = [this](int k) { return piece(k)->center(); };
    auto off = [](phone::Point p, double d) { return phone::Point{p.x + d, p.y + d}; };
    if (c(2).x == c(1).x) piece(2)->setCenter(off(c(1), -45));
    if (row_.pieceCount >= 3) {
        if (c(3).x == c(1).x) piece(3)->setCenter(off(c(1), 45));
        if (c(3).x == c(2).x) piece(3)->setCenter(off(c(2), 45));
    }
    if (row_.pieceCount >= 4)
        for (int j = 3; j >= 1; --j)
            if (c(4).x == c(j).x) piece(4)->setCenter(off(c(3), 45));
}

// ---- Notifications ------------------------------------------------------------------------------

void TouchScreenViewController::needUpdateselect(int k) {
    if (k < 1 || k > row_.selects || !isViewLoaded()) return;
    if (row_.drag == Drag::Pair && AccelBS == 1) {
        tiltSelect(k);
        return;
    }
    const touch::Select& rule = row_.select[static_cast<size_t>(k - 1)];
    if (rule.piece == 0) return;
    const float v = static_cast<float>(bY[k - 1]);
    phone::Point c = piece(rule.piece)->center();
    if (rule.coord == Coord::Y)
        c.y = 255 - v + 70;
    else
        c.x = v + rule.offset;
    putAt(rule.piece, c);
    if (rule.restart) restart(rule.piece);
    if (rule.grow) {
        grow(rule.piece);
        if (row_.drag == Drag::Pair) grow(2);
    }
}

void TouchScreenViewController::needUpdateUnselect(int k) {
    if (k < 1 || k > row_.unselects || !isViewLoaded() || buY[k - 1] != 1) return;
    const int target = row_.select[static_cast<size_t>(k - 1)].piece;
    if (target != 0) {
        toFullSize(target);
        if (row_.drag == Drag::Pair) toFullSize(2);
    }
    buY[k - 1] = 0;
}

void TouchScreenViewController::needUpdatSlider() {
    if (!isViewLoaded()) return;
    const int count = row_.drag == Drag::Pair ? 1 : row_.pieceCount;
    for (int k = 1; k <= count; ++k) {
        piece(k)->setAnimationDuration(static_cast<double>(animationSpeed) * at(k).spec->interaction);
        restart(k);
    }
}

void TouchScreenViewController::tiltSelect(int k) {
    const double t0 = bY[0], t1 = bY[1], t2 = bY[2];
    const phone::Point c0 = piece(1)->center();
    const float x0 = static_cast<float>(c0.x), y0 = static_cast<float>(c0.y);
    auto growBoth = [this] {
        grow(1);
        grow(2);
    };
    if (k == 1) {
        const float y = static_cast<float>(t2 > 20 ? 70 + 118 - (t2 - 20) : 70 + 128 - 3 * (t0 - 128));
        setAnimationSpeedYINPUT(x0, y - 70);
        putAt(1, {x0, y});
        growBoth();
    } else if (k == 2) {
        const float x = static_cast<float>(3 * (t1 - 128) + 160);
        setAnimationSpeedYINPUT(x - 35, y0);
        putAt(1, {x, y0});
        growBoth();
    } else if (k == 3) {
        const float y = t2 > 20 ? static_cast<float>(70 + 118 - (t2 - 20)) : y0;
        setAnimationSpeedYINPUT(x0, y - 70);
        putAt(1, {x0, y});
    }
}

void TouchScreenViewController::setAnimationSpeedYINPUT(float X, float Y) {
    const float e = std::clamp(X - 30, 0.0f, 255.0f);
    const float c = std::clamp(255 - Y, 0.0f, 255.0f);
    std::printf("AnimationValX = %f   AnimationValY = %f \n", static_cast<double>(e), static_cast<double>(c));
    if (AccelBS != 1 || !piece(1) || !piece(2)) return;
    phone::AnimatedImageView& one = *piece(1);
    phone::AnimatedImageView& two = *piece(2);
    const double s = animationSpeed, de = e, dc = c;
    // Inputs far apart would make a zone's formula negative: a duration below 0 is 0.
    auto duration = [](double d) { return std::max(0.0, d); };
    if (c > 155 || e > 155) {
        one.setAnimationDuration(duration(s * (2 * (dc - 128) + 40) / 80));
        one.setScale(0.9);
        two.setAnimationDuration(duration(s * (2 * (de - 128) + 40) / 80));
        two.setScale(0.1);
        std::printf("local 1\n");
    } else if (c < 95 || e < 95) {
        one.setAnimationDuration(duration(s * (2 * (128 - de) + 40) / 80));
        one.setScale(0.9);
        two.setAnimationDuration(duration(s * (2 * (128 - dc) + 40) / 80));
        two.setScale(0.1);
        std::printf("local 2\n");
    } else if (c > 95 && c < 155 && e > 95 && e < 155) {
        one.setAnimationDuration(s * 0.5);
        one.setScale(0.1);
        two.setAnimationDuration(s * 0.5);
        two.setScale(1.9);
        playSound(1);
        std::printf("local 3\n");
    }
    restart(1);
    restart(2);
}

// ---- Control screen -----------------------------------------------------------------------------

void TouchScreenViewController::sliderAction(phone::Slider* slider) {
    if (slider) link().activateViewNewX(mode(), 14, static_cast<int>(slider->value()));
}

void TouchScreenViewController::sliderBAction(phone::Slider* slider) {
    if (slider) link().activateViewNewX(mode(), 15, static_cast<int>(slider->value()));
}

}  // namespace pulvane
