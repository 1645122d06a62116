#pragma once
// The phone's labels, images and controls. Main thread only.
//
// A control sends actions for events (touch down, touch up inside, value changed, editing
// began and ended) to the functions added for them; code that changes a value itself sends
// nothing, as on the phone.
//
// Sections: images, Label, ImageView, Control, Button, Switch, text input (TextField,
// TextView), PageControl, ActivityIndicatorView.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/text.h"
#include "phone/runtime/view.h"
#include "phone/runtime/window.h"
#include "platform/appkit/image.h"

namespace phone {

// ---- Images ---------------------------------------------------------------------------------

// An image of the program's resources (resources/phone), decoded once and shared.
using Image = std::shared_ptr<const platform::ImageRGBA>;
// "bg.png" (or "bg", PNG assumed): null, with one log line, when there is no such image.
Image imageNamed(std::string_view name);

// ---- Label ----------------------------------------------------------------------------------

class Label : public View {
  public:
    explicit Label(Rect frame = {});
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Font font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    Color highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(Color c) { highlightedTextColor_ = c; hasHighlightedColor_ = true; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool flag) { highlighted_ = flag; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n) { lines_ = n; }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    // The text as it shows in the label's width (one line cut with "…" when too long).
    std::string displayedText() const;

    std::string labelText() const override { return text_; }
    Size sizeThatFits(Size size) const override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    std::string text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_ = Color::white();
    bool hasHighlightedColor_ = false;
    bool highlighted_ = false;
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreak_ = LineBreakMode::TailTruncation;
    int lines_ = 1;
    Color shadowColor_ = Color::clear();
    Size shadowOffset_{0, -1};
};

// ---- ImageView ------------------------------------------------------------------------------

class ImageView : public View {
  public:
    explicit ImageView(Image image = nullptr);
    explicit ImageView(Rect frame) : View(frame) {}
    Image image() const { return image_; }
    void setImage(Image image) { image_ = std::move(image); }
    Size sizeThatFits(Size size) const override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    Image image_;
};

// ---- Control --------------------------------------------------------------------------------

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

class Control;
using ControlAction = std::function<void(Control* sender)>;

// Binds an action to a member function: bind(this, &Owner::switchAction).
template <class Target, class Sender>
ControlAction bind(Target* target, void (Target::*method)(Sender*)) {
    return [target, method](Control* sender) { (target->*method)(dynamic_cast<Sender*>(sender)); };
}

class Control : public View {
  public:
    explicit Control(Rect frame = {}) : View(frame) {}
    void addTarget(ControlAction action, unsigned events);
    void removeAllTargets() { targets_.clear(); }
    void sendActionsForControlEvents(unsigned events);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    bool isSelected() const { return selected_; }
    void setSelected(bool flag) { selected_ = flag; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool flag) { highlighted_ = flag; }
    unsigned state() const;

    View* hitTest(Point p) override;
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;

  protected:
    // A touch that began in the control ended inside it: the control's own change, before
    // its TouchUpInside actions.
    virtual void tapped() {}

  private:
    std::vector<std::pair<ControlAction, unsigned>> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

// ---- Button ---------------------------------------------------------------------------------

enum class ButtonType { Custom, RoundedRect, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class Button : public Control {
  public:
    explicit Button(ButtonType type = ButtonType::Custom, Rect frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return make<Button>(type); }
    ButtonType buttonType() const { return type_; }

    void setTitle(std::string title, unsigned state = ControlStateNormal);
    std::string titleForState(unsigned state) const;
    std::string currentTitle() const { return titleForState(this->state()); }
    void setTitleColor(Color c, unsigned state = ControlStateNormal);
    Color titleColorForState(unsigned state) const;
    void setImage(Image image, unsigned state = ControlStateNormal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(Image image, unsigned state = ControlStateNormal);
    Font font() const { return font_; }
    void setFont(Font f) { font_ = f; }

    std::string labelText() const override { return titleForState(ControlStateNormal); }
    Size sizeThatFits(Size size) const override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    Font font_ = Font::boldSystemFontOfSize(15);
};

// ---- Switch ---------------------------------------------------------------------------------

// An on/off switch of the phone's fixed size (94 × 27); a tap toggles it and sends
// ValueChanged.
class Switch : public Control {
  public:
    explicit Switch(Rect frame = {});
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    void setFrameKeepingSize(Rect frame) { setFrame({frame.origin, {94, 27}}); }
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  protected:
    void tapped() override;

  private:
    bool on_ = false;
};

// ---- Text input -----------------------------------------------------------------------------

class TextField;

// Posted (object: the field's window) each time a text field takes the keyboard, and when
// the last one gives it up.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress };
// When a field shows its clear button, and its left view (the same modes).
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextAutocorrectionType { Default, No, Yes };

// What text fields and text views share: the typed text, how it is drawn and the return
// key's kind. Deleting backward takes a whole character.
class TypedText {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Font font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType t) { returnKey_ = t; }

  protected:
    // Drops the last character (its whole UTF-8 sequence); false when the text was empty.
    bool dropLastCharacter();
    std::string text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
};

class TextField : public Control, public Responder, public TypedText {
  public:
    explicit TextField(Rect frame = {});
    ~TextField() override;
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string text) { placeholder_ = std::move(text); }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle s) { border_ = s; }
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType t) { keyboard_ = t; }
    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* d) { delegate_ = d; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
    // The clear button's rectangle in the field's bounds while it shows (a tap empties the
    // field), else empty.
    Rect clearButtonRect() const;
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool flag) { secure_ = flag; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
    // A view at the field's left (a picture), shown by its mode; the text starts after it.
    View* leftView() const { return leftView_.get(); }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftMode_ = m; }

    bool isEditing() const { return editing_; }
    // Asks the delegate; true when the field took the keyboard.
    bool becomeFirstResponder();
    // Gives the keyboard up; true when it had it.
    bool resignFirstResponder();

    // Responder
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool returnKey() override;
    void focusTaken() override;

    std::string labelText() const override { return placeholder_.empty() ? text_ : placeholder_; }
    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesEnded(const Touch& t) override;

  protected:
    void tapped() override;

  private:
    void endEditing();
    bool shows(TextFieldViewMode mode) const;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    bool secure_ = false;
    std::shared_ptr<View> leftView_;
    std::string placeholder_;
    TextBorderStyle border_ = TextBorderStyle::None;
    KeyboardType keyboard_ = KeyboardType::Default;
    TextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

class TextView;

class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    virtual void textViewDidChange(TextView&) {}
};

// Several lines of text; editable ones take the keyboard when tapped.
class TextView : public View, public Responder, public TypedText {
  public:
    explicit TextView(Rect frame = {});
    ~TextView() override;
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* d) { delegate_ = d; }
    bool isEditing() const { return editing_; }
    bool becomeFirstResponder();
    bool resignFirstResponder();

    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool returnKey() override;
    void focusTaken() override;

    std::string labelText() const override { return text_; }
    void touchesEnded(const Touch& t) override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    bool editable_ = true;
    TextViewDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

// ---- PageControl ----------------------------------------------------------------------------

// A row of dots, one a page; a tap right of the current dot goes a page on, left of it a
// page back, and sends ValueChanged.
class PageControl : public Control {
  public:
    explicit PageControl(Rect frame = {}) : Control(frame) {}
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    void touchesEnded(const Touch& t) override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    int pages_ = 0;
    int current_ = 0;
};

// ---- ActivityIndicatorView --------------------------------------------------------------------

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinner: 37 × 37 (large) or 20 × 20 points; it shows while animating (when it hides
// when stopped).
class ActivityIndicatorView : public View {
  public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ActivityIndicatorStyle style() const { return style_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool flag) { hidesWhenStopped_ = flag; }
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    ActivityIndicatorStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace phone
