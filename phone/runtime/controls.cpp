#include "phone/runtime/controls.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/quartz/image_decode.h"

namespace phone {

// ---- Images ---------------------------------------------------------------------------------

namespace {
// A picture of another kind than PNG (the screens' photos are JPEG), by its first bytes.
std::optional<platform::ImageRGBA> decodeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    return platform::decodeImage(bytes);
}
}  // namespace

Image imageNamed(std::string_view name) {
    static std::map<std::string, Image, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::filesystem::path file(name);
    std::string stem = file.stem().string();
    std::string type = file.has_extension() ? file.extension().string().substr(1) : "png";
    Image image;
    if (auto path = platform::paths::resourcePath(stem, type, "phone"))
        if (auto decoded = type == "png" ? platform::readPNG(path->string()) : decodeFile(*path))
            image = std::make_shared<const platform::ImageRGBA>(std::move(*decoded));
    if (!image) platform::NSLog("No image named %.*s", static_cast<int>(name.size()), name.data());
    cache.emplace(std::string(name), image);
    return image;
}

// ---- Label ----------------------------------------------------------------------------------

Label::Label(Rect frame) : View(frame) {
    setBackgroundColor(Color::white());
    setUserInteractionEnabled(false);
}

std::string Label::displayedText() const {
    if (lines_ == 1 && lineBreak_ == LineBreakMode::TailTruncation)
        return truncateTail(text_, font_, frame().size.width);
    return text_;
}

Size Label::sizeThatFits(Size) const {
    const Size s = textSize(text_, font_);
    return {std::ceil(s.width), std::ceil(s.height)};
}

void Label::drawRect(Canvas2D& canvas, Rect b) {
    const Color color = highlighted_ && hasHighlightedColor_ ? highlightedTextColor_ : textColor_;
    std::vector<std::string> lines;
    if (lines_ == 1) {
        lines.push_back(displayedText());
    } else {
        lines = wrapLines(text_, font_, b.size.width);
        if (lines_ > 0 && lines.size() > static_cast<size_t>(lines_)) lines.resize(static_cast<size_t>(lines_));
    }
    const double lineHeight = textSize("X", font_).height;
    double y = (b.size.height - lineHeight * static_cast<double>(lines.size())) / 2;
    for (const std::string& line : lines) {
        const Rect r{{0, y}, {b.size.width, lineHeight}};
        if (shadowColor_.alpha > 0)
            drawTextInRect(canvas, line, font_, shadowColor_, CGRectOffset(r, shadowOffset_.width, shadowOffset_.height),
                           alignment_);
        drawTextInRect(canvas, line, font_, color, r, alignment_);
        y += lineHeight;
    }
}

// ---- ImageView ------------------------------------------------------------------------------

ImageView::ImageView(Image image) : image_(std::move(image)) {
    if (image_) setFrame({{0, 0}, {static_cast<double>(image_->width), static_cast<double>(image_->height)}});
    setUserInteractionEnabled(false);
}

Size ImageView::sizeThatFits(Size s) const {
    if (!image_) return s;
    return {static_cast<double>(image_->width), static_cast<double>(image_->height)};
}

void ImageView::drawRect(Canvas2D& canvas, Rect b) {
    if (image_ && !image_->empty()) canvas.drawImage(b, *image_);
}

// ---- Control --------------------------------------------------------------------------------

void Control::addTarget(ControlAction action, unsigned events) { targets_.emplace_back(std::move(action), events); }

void Control::sendActionsForControlEvents(unsigned events) {
    // A copy: an action may change the targets.
    const auto targets = targets_;
    for (auto& [action, mask] : targets)
        if ((mask & events) && action) action(this);
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

View* Control::hitTest(Point p) {
    View* hit = View::hitTest(p);
    // A control takes the touches of its own parts (a button's label).
    return hit ? this : nullptr;
}

void Control::touchesBegan(const Touch&) {
    if (!enabled_) return;
    highlighted_ = true;
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const Touch& t) {
    if (!enabled_) return;
    const bool inside = pointInside(t.locationInView(this));
    highlighted_ = inside;
    if (inside) sendActionsForControlEvents(ControlEventTouchDragInside);
}

void Control::touchesEnded(const Touch& t) {
    if (!enabled_) return;
    highlighted_ = false;
    if (pointInside(t.locationInView(this))) {
        tapped();
        sendActionsForControlEvents(ControlEventTouchUpInside);
    } else {
        sendActionsForControlEvents(ControlEventTouchUpOutside);
    }
}

void Control::touchesCancelled(const Touch&) { highlighted_ = false; }

// ---- Button ---------------------------------------------------------------------------------

Button::Button(ButtonType type, Rect frame) : Control(frame), type_(type) {
    if (type == ButtonType::RoundedRect) titleColors_[ControlStateNormal] = {0.2, 0.3, 0.5, 1};
    else titleColors_[ControlStateNormal] = Color::white();
    if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight || type == ButtonType::InfoDark ||
        type == ButtonType::ContactAdd)
        setFrame({frame.origin, {frame.size.width > 0 ? frame.size.width : 29, frame.size.height > 0 ? frame.size.height : 31}});
}

void Button::setTitle(std::string title, unsigned state) { titles_[state] = std::move(title); }

std::string Button::titleForState(unsigned state) const {
    if (auto it = titles_.find(state); it != titles_.end()) return it->second;
    if (auto it = titles_.find(ControlStateNormal); it != titles_.end()) return it->second;
    return {};
}

void Button::setTitleColor(Color c, unsigned state) { titleColors_[state] = c; }

Color Button::titleColorForState(unsigned state) const {
    if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
    return titleColors_.at(ControlStateNormal);
}

void Button::setImage(Image image, unsigned state) { images_[state] = std::move(image); }

Image Button::imageForState(unsigned state) const {
    if (auto it = images_.find(state); it != images_.end() && it->second) return it->second;
    if (auto it = images_.find(ControlStateNormal); it != images_.end()) return it->second;
    return nullptr;
}

void Button::setBackgroundImage(Image image, unsigned state) { backgrounds_[state] = std::move(image); }

Size Button::sizeThatFits(Size) const {
    const Size t = textSize(titleForState(ControlStateNormal), font_);
    Size s{t.width + 24, std::max(t.height + 12, 37.0)};
    if (Image img = imageForState(ControlStateNormal))
        s = {std::max(s.width, static_cast<double>(img->width)), std::max(s.height, static_cast<double>(img->height))};
    return s;
}

void Button::drawRect(Canvas2D& canvas, Rect b) {
    const unsigned st = state();
    Image bg = backgrounds_.count(st) ? backgrounds_.at(st) : backgrounds_.count(0) ? backgrounds_.at(0) : nullptr;
    if (bg) canvas.drawImage(b, *bg);
    if (type_ == ButtonType::RoundedRect && !bg) {
        canvas.setFillColor(isHighlighted() ? colors::selectionBlue() : Color::white());
        canvas.beginPath();
        canvas.addRoundedRect(CGRectInset(b, 0.5, 0.5), 9);
        canvas.fillPath();
        canvas.setStrokeColor(colors::gray());
        canvas.setLineWidth(1);
        canvas.beginPath();
        canvas.addRoundedRect(CGRectInset(b, 0.5, 0.5), 9);
        canvas.strokePath();
    }
    if (type_ == ButtonType::DetailDisclosure || type_ == ButtonType::InfoLight || type_ == ButtonType::InfoDark ||
        type_ == ButtonType::ContactAdd) {
        const Rect circle{{b.midX() - 9, b.midY() - 9}, {18, 18}};
        canvas.setFillColor(type_ == ButtonType::InfoDark ? colors::darkGray()
                                                          : type_ == ButtonType::InfoLight ? Color::white()
                                                                                           : colors::selectionBlue());
        canvas.fillEllipseInRect(circle);
        const char* glyph = type_ == ButtonType::ContactAdd ? "+" : type_ == ButtonType::DetailDisclosure ? ">" : "i";
        drawTextInRect(canvas, glyph, Font::boldSystemFontOfSize(13),
                       type_ == ButtonType::InfoLight ? Color::black() : Color::white(), circle, TextAlignment::Center);
    }
    if (Image img = imageForState(st)) {
        const double w = std::min<double>(img->width, b.size.width), h = std::min<double>(img->height, b.size.height);
        canvas.drawImage({{b.midX() - w / 2, b.midY() - h / 2}, {w, h}}, *img);
    }
    const std::string title = titleForState(st);
    if (!title.empty()) {
        Color c = titleColorForState(st);
        if (type_ == ButtonType::RoundedRect && isHighlighted() && !titleColors_.count(ControlStateHighlighted))
            c = Color::white();
        if (!isEnabled()) c = colors::withAlpha(c, 0.4);
        drawTextInRect(canvas, truncateTail(title, font_, b.size.width - 8), font_, c, b, TextAlignment::Center);
    }
}

// ---- Switch ---------------------------------------------------------------------------------

Switch::Switch(Rect frame) : Control({frame.origin, {94, 27}}) {}

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::tapped() {
    on_ = !on_;
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(Canvas2D& canvas, Rect b) {
    const Rect r = CGRectInset(b, 0.5, 0.5);
    canvas.setFillColor(on_ ? Color{0.0, 0.43, 0.86, 1} : Color{0.93, 0.93, 0.93, 1});
    canvas.beginPath();
    canvas.addRoundedRect(r, 6);
    canvas.fillPath();
    canvas.setStrokeColor(colors::gray());
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRoundedRect(r, 6);
    canvas.strokePath();
    const double knob = 40;
    const Rect k{{on_ ? b.size.width - knob : 0, 0}, {knob, b.size.height}};
    canvas.setFillColor({0.98, 0.98, 0.98, 1});
    canvas.beginPath();
    canvas.addRoundedRect(CGRectInset(k, 0.5, 0.5), 6);
    canvas.fillPath();
    canvas.setStrokeColor(colors::gray());
    canvas.beginPath();
    canvas.addRoundedRect(CGRectInset(k, 0.5, 0.5), 6);
    canvas.strokePath();
    const Rect label{{on_ ? 0 : knob, 0}, {b.size.width - knob, b.size.height}};
    drawTextInRect(canvas, on_ ? "ON" : "OFF", Font::boldSystemFontOfSize(16), on_ ? Color::white() : colors::gray(),
                   label, TextAlignment::Center);
}

// ---- TypedText ------------------------------------------------------------------------------

bool TypedText::dropLastCharacter() {
    if (text_.empty()) return false;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    return true;
}

// ---- TextField ------------------------------------------------------------------------------

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() {
    if (Screen::main().focus() == this) Screen::main().setFocus(nullptr);
}

bool TextField::becomeFirstResponder() {
    if (editing_) return true;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    editing_ = true;
    Screen::main().setFocus(this);
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    platform::NotificationCenter::defaultCenter().post(kKeyboardWillShowNotification, window());
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return false;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    const bool hadKeyboard = Screen::main().focus() == this;
    if (hadKeyboard) Screen::main().setFocus(nullptr);
    // setFocus told focusTaken, which ended the editing; a field without the focus ends here.
    if (editing_) endEditing();
    if (hadKeyboard) platform::NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification, window());
    return true;
}

void TextField::endEditing() {
    editing_ = false;
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
}

void TextField::focusTaken() {
    if (editing_) endEditing();
}

void TextField::insertText(std::string_view text) {
    if (!editing_) return;
    text_ += text;
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::deleteBackward() {
    if (editing_ && dropLastCharacter()) sendActionsForControlEvents(ControlEventEditingChanged);
}

bool TextField::returnKey() {
    if (!editing_) return false;
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return false;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    return true;
}

void TextField::tapped() { becomeFirstResponder(); }

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    if (text_.empty() || !shows(clearMode_)) return {};
    const Rect b = bounds();
    const double side = std::min(19.0, b.size.height);
    return {{b.size.width - side - 6, std::round((b.size.height - side) / 2)}, {side, side}};
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_ == view) return;
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) {
        leftView_->setUserInteractionEnabled(false);
        addSubview(leftView_);
    }
    setNeedsLayout();
}

void TextField::layoutSubviews() {
    if (!leftView_) return;
    Rect f = leftView_->frame();
    f.origin = {0, std::round((bounds().size.height - f.size.height) / 2)};
    leftView_->setFrame(f);
}

void TextField::touchesEnded(const Touch& t) {
    const Rect clear = clearButtonRect();
    if (editing_ && !clear.isEmpty() && clear.contains(t.locationInView(this))) {
        setHighlighted(false);
        text_.clear();
        sendActionsForControlEvents(ControlEventEditingChanged);
        return;
    }
    Control::touchesEnded(t);
}

void TextField::drawRect(Canvas2D& canvas, Rect b) {
    if (border_ == TextBorderStyle::RoundedRect || border_ == TextBorderStyle::Bezel) {
        canvas.setFillColor(Color::white());
        canvas.beginPath();
        canvas.addRoundedRect(CGRectInset(b, 0.5, 0.5), border_ == TextBorderStyle::RoundedRect ? 6 : 0);
        canvas.fillPath();
    }
    if (border_ != TextBorderStyle::None) {
        canvas.setStrokeColor(editing_ ? colors::selectionBlue() : colors::gray());
        canvas.setLineWidth(1);
        canvas.beginPath();
        canvas.addRoundedRect(CGRectInset(b, 0.5, 0.5), border_ == TextBorderStyle::RoundedRect ? 6 : 0);
        canvas.strokePath();
    }
    if (leftView_) leftView_->setHidden(!shows(leftMode_));
    Rect inner = CGRectInset(b, 6, 0);
    if (leftView_ && !leftView_->isHidden()) {
        const double left = leftView_->frame().maxX() + 2;
        inner = {{left, 0}, {std::max(0.0, b.size.width - left - 6), b.size.height}};
    }
    const Rect clear = clearButtonRect();
    if (!clear.isEmpty()) {
        inner.size.width = std::max(0.0, clear.minX() - 2 - inner.minX());
        canvas.setFillColor(colors::lightGray());
        canvas.fillEllipseInRect(clear);
        drawTextInRect(canvas, "\u00d7", Font::boldSystemFontOfSize(13), Color::white(), clear, TextAlignment::Center);
    }
    if (text_.empty()) {
        drawTextInRect(canvas, truncateTail(placeholder_, font_, inner.size.width), font_, colors::lightGray(), inner,
                       alignment_);
    } else {
        std::string shown = text_;
        if (secure_) {
            // One dot for each character, never the characters themselves.
            shown.clear();
            for (unsigned char c : text_)
                if ((c & 0xC0) != 0x80) shown += "\u2022";
        }
        drawTextInRect(canvas, truncateTail(shown, font_, inner.size.width), font_, textColor_, inner, alignment_);
    }
}

// ---- TextView -------------------------------------------------------------------------------

TextView::TextView(Rect frame) : View(frame) { setBackgroundColor(Color::white()); }

TextView::~TextView() {
    if (Screen::main().focus() == this) Screen::main().setFocus(nullptr);
}

bool TextView::becomeFirstResponder() {
    if (!editable_) return false;
    if (editing_) return true;
    if (delegate_ && !delegate_->textViewShouldBeginEditing(*this)) return false;
    editing_ = true;
    Screen::main().setFocus(this);
    if (delegate_) delegate_->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) return false;
    if (Screen::main().focus() == this) Screen::main().setFocus(nullptr);
    if (editing_) focusTaken();
    return true;
}

void TextView::focusTaken() {
    if (!editing_) return;
    editing_ = false;
    if (delegate_) delegate_->textViewDidEndEditing(*this);
}

void TextView::insertText(std::string_view text) {
    if (!editing_) return;
    text_ += text;
    if (delegate_) delegate_->textViewDidChange(*this);
}

void TextView::deleteBackward() {
    if (editing_ && dropLastCharacter() && delegate_) delegate_->textViewDidChange(*this);
}

bool TextView::returnKey() {
    if (!editing_) return false;
    insertText("\n");
    return true;
}

void TextView::touchesEnded(const Touch& t) {
    if (editable_ && pointInside(t.locationInView(this))) becomeFirstResponder();
}

void TextView::drawRect(Canvas2D& canvas, Rect b) {
    const double lineHeight = textSize("X", font_).height;
    double y = 8;
    for (const std::string& line : wrapLines(text_, font_, b.size.width - 16)) {
        if (y > b.size.height) break;
        drawTextInRect(canvas, line, font_, textColor_, {{8, y}, {b.size.width - 16, lineHeight}}, alignment_);
        y += lineHeight;
    }
}

// ---- PageControl ----------------------------------------------------------------------------

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

void PageControl::touchesEnded(const Touch& t) {
    if (!isEnabled() || pages_ <= 0) return;
    const Point p = t.locationInView(this);
    if (!pointInside(p)) return;
    const double dotsWidth = pages_ * 16.0;
    const double x0 = (frame().size.width - dotsWidth) / 2;
    const double currentX = x0 + current_ * 16.0 + 8;
    const int old = current_;
    setCurrentPage(p.x > currentX ? current_ + 1 : current_ - 1);
    if (current_ != old) sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::drawRect(Canvas2D& canvas, Rect b) {
    const double x0 = (b.size.width - pages_ * 16.0) / 2;
    for (int i = 0; i < pages_; ++i) {
        canvas.setFillColor(i == current_ ? Color::white() : colors::gray());
        canvas.fillEllipseInRect({{x0 + i * 16.0 + 4.5, b.midY() - 3.5}, {7, 7}});
    }
}

// ---- ActivityIndicatorView --------------------------------------------------------------------

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style) {
    const double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    setFrame({{0, 0}, {side, side}});
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::drawRect(Canvas2D& canvas, Rect b) {
    // Twelve spokes, brightest where the spinner stands now (it turns once a second).
    const double now = platform::RunLoop::main().clock().now();
    const int lead = static_cast<int>(std::fmod(now * 12.0, 12.0));
    const Color base = style_ == ActivityIndicatorStyle::Gray ? colors::gray() : Color::white();
    const double r = b.size.width / 2;
    canvas.setLineWidth(b.size.width / 10);
    canvas.setLineCap(platform::LineCap::Round);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const int age = (lead - i + 12) % 12;
        canvas.setStrokeColor(colors::withAlpha(base, 1.0 - age / 14.0));
        canvas.strokeLine(r + std::cos(a) * r * 0.45, r + std::sin(a) * r * 0.45, r + std::cos(a) * r * 0.9,
                          r + std::sin(a) * r * 0.9);
    }
}

}  // namespace phone
