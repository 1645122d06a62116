#include "phone/screens/ControlsViewController.h"

#include "phone/core/AppDelegate.h"
#include "phone/screens/PulviView.h"
#include "phone/screens/cells.h"
#include "phone/core/globals.h"
#include "platform/foundation/notification.h"

namespace pulvane {

namespace {

constexpr int kCommandIndex = 13;

struct SectionText {
    const char* header;
    const char* title;
    const char* description;
};

constexpr SectionText kSectionTexts[ControlsViewController::kSections] = {
    {"Sound", "Sound Switch", "Set Sound ON / OFF when click Touch Animation"},
    {"Horizontal Grid", "Horizontal Grid SW", "Set Horizontal Grid ON / OFF for Touch Animation"},
    {"BS Max OUT", "BS OUT : 0..255", "When ON BS OUT: 0..255, When OFF BS OUT: 0..63"},
    {"Accelerometer", "Accelerometer", "Send Accelerometer Message"},
    {"Accelerometer Animation", "Animation", "Accelerometer X, Y, Z To Touch Animation 1, 2, 3"},
    {"Accelerometer Low pass filter", "Low pass filter SW", "Accelerometer Low pass filter ON/OFF"},
    {"iTune", "iTune Control", "iTune Control ON/OFF"},
    {"Get Brain Rhythm from Xelo4", "Get Brain Rhythm", "Get Brain Rhythm from Mac Xelo4"},
    {"Animation Speed", "Animation Speed", "Touch Animation Speed Setup"},
    {"Animation Touch Speed", "Touch Speed", "Touch Animation Speed Setup When Touch Animation"},
    {"Following Setup changes may need to Re-Run Application", "!!!!!!!!!!!", "OpenGLES / ICON / WiFi / Recording"},
    {"OpenGLES Only", "OpenGLES Mode", "OpenGLES : after set this need to re-Run Application"},
    {"OpenGLES + Touch Animation Mix", "OpenGLES Touch MIX", "OpenGLES Touch MIX: need to re-Run Application"},
    {"Touch Animation Only", "Touch Animation only", "Touch Animation only Mode: Need to re-Run Application"},
    {"Wifi", "Use Wifi", "Use Wifi ON/OFF : Need to re-Run Application"},
    {"Recording Panel", "Recording Panel", "Show Recording Panel : Need to re-Run Appplication"},
    {"OpenGLES Color", "OpenGLES Color", "Need to Re-Run Application"},
    {"Default", "Set to Default", "Set to Default Setup. Need to re-Run Appplication"},
    {" ", "Pulvane", "Touch values and commands go to the desktop"},
};

// The switch each section holds (0: a slider or page indicator).
constexpr int kSwitchOfSection[ControlsViewController::kSections] = {1, 5, 6, 7, 8, 9, 10, 11, 0, 0,
                                                                     0, 2, 3, 4, 12, 14, 0, 13, 0};

// The value each switch shows (13, "Set to Default", shows none).
int* switchValue(int number) {
    static int* const values[ControlsViewController::kSwitches + 1] = {
        nullptr,           &sound1ON,         &sound2ON,         &sound3ON,         &sound4ON,
        &horizontalgridON, &sendMessageON,    &accelerationONX,  &AccelBS,          &accelerationLowPassONX,
        &iTuneControlONX,  &getBrinRhythmONX, &useWifiONX,       nullptr,           &recodingON};
    return number >= 1 && number <= ControlsViewController::kSwitches ? values[number] : nullptr;
}

int* const kModeValues[3] = {&sound2ON, &sound3ON, &sound4ON};
constexpr int kModeSwitch[3] = {2, 3, 4};

}  // namespace

ControlsViewController::ControlsViewController() { setTitle(phone::NSLocalizedString("Setup")); }

ControlsViewController& ControlsViewController::sharedControlsViewController() {
    static auto* shared = new std::shared_ptr<ControlsViewController>(std::make_shared<ControlsViewController>());
    return **shared;
}

// One sound switch serves every channel.
int ControlsViewController::getSoundONOFF(int) const { return sound1ON; }
int ControlsViewController::getHolizaontalGridONOFF() const { return horizontalgridON; }
int ControlsViewController::accelerometerONSW() const { return accelerationONX; }
void ControlsViewController::accelerationON(int flag) { accelerationONX = flag; }
void ControlsViewController::accelerationToBSON(int flag) { AccelBS = flag; }

void ControlsViewController::loadView() {
    table_ = phone::make<phone::TableView>(phone::Screen::main().applicationFrame(), phone::TableViewStyle::Grouped);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);

    for (int n = 1; n <= kSwitches; ++n) {
        auto sw = phone::make<phone::Switch>(phone::CGRectMake(0, 0, 94, 27));
        sw->setBackgroundColor(phone::Color::clear());
        sw->addTarget([this, n](phone::Control* c) { switchAction(n, static_cast<phone::Switch*>(c)->isOn()); },
                      phone::ControlEventValueChanged);
        switches_[n] = std::move(sw);
    }
    auto slider = [](float max) {
        auto s = phone::make<phone::Slider>(phone::CGRectMake(0, 0, 120, 7));
        s->setMinimumValue(0);
        s->setMaximumValue(max);
        s->setContinuous(true);
        s->setBackgroundColor(phone::Color::clear());
        return s;
    };
    sliderCtl_ = slider(3);
    sliderCtl_->addTarget(
        [this](phone::Control* c) {
            animationSpeed = static_cast<phone::Slider*>(c)->value();
            platform::NotificationCenter::defaultCenter().post("needUpdatSliderNotification", this);
        },
        phone::ControlEventValueChanged);
    customSlider_ = slider(3);
    customSlider_->setValue(3);
    customSlider_->setMinimumTrackImage(phone::imageNamed("orangeslide.png"));
    customSlider_->setMaximumTrackImage(phone::imageNamed("yellowslide.png"));
    customSlider_->setThumbImage(phone::imageNamed("slider_ball.png"));
    customSlider_->addTarget(
        [this](phone::Control* c) {
            animationTouchSpeed = static_cast<phone::Slider*>(c)->value();
            platform::NotificationCenter::defaultCenter().post("needUpdatSliderNotification", this);
        },
        phone::ControlEventValueChanged);
    sliderCtlAX_ = slider(5);
    sliderCtlAX_->addTarget(
        [this](phone::Control* c) {
            OpenGLEScolorMode = static_cast<phone::Slider*>(c)->value();
            save();
        },
        phone::ControlEventValueChanged);
    auto page = [](phone::Color background) {
        auto p = phone::make<phone::PageControl>(phone::CGRectMake(0, 0, 160, 20));
        p->setNumberOfPages(10);
        p->setBackgroundColor(background);
        p->setUserInteractionEnabled(false);  // tapping them does nothing
        return p;
    };
    pageControl2_ = page(phone::colors::red());
    pageControl_ = page(phone::colors::gray());
    setSwitchesFromValues();
    switches_[13]->setOn(false);
    table_->reloadData();
}

void ControlsViewController::setSwitchesFromValues() {
    for (int n = 1; n <= kSwitches; ++n)
        if (int* value = switchValue(n)) switches_[n]->setOn(*value != 0);
    sliderCtl_->setValue(animationSpeed);
    customSlider_->setValue(animationTouchSpeed);
    sliderCtlAX_->setValue(OpenGLEScolorMode);
}

void ControlsViewController::viewWillDisappear(bool) { save(); }

phone::View* ControlsViewController::controlOfSection(int section) const {
    if (section < 0 || section >= kSections) return nullptr;
    if (int n = kSwitchOfSection[section]) return switches_[n].get();
    switch (section) {
        case 8: return sliderCtl_.get();
        case 9: return customSlider_.get();
        case 10: return pageControl2_.get();
        case 16: return sliderCtlAX_.get();
        case 18: return pageControl_.get();
        default: return nullptr;
    }
}

std::shared_ptr<phone::TableViewCell> ControlsViewController::tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                                              phone::IndexPath path) {
    if (path.section < 0 || path.section >= kSections) return nullptr;
    const SectionText& text = kSectionTexts[path.section];
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<DisplayCell>(table.dequeueReusableCellWithIdentifier(kDisplayCell_ID));
        if (!cell) cell = std::make_shared<DisplayCell>(phone::Rect{}, kDisplayCell_ID);
        cell->nameLabel()->setText(text.title);
        phone::View* control = controlOfSection(path.section);
        cell->setView(control ? control->shared_from_this() : nullptr);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SourceCell>(table.dequeueReusableCellWithIdentifier(kSourceCell_ID));
    if (!cell) cell = std::make_shared<SourceCell>(phone::Rect{}, kSourceCell_ID);
    cell->sourceLabel()->setText(text.description);
    return cell;
}

std::string ControlsViewController::tableView_titleForHeaderInSection(phone::TableView&, int section) {
    return section >= 0 && section < kSections ? kSectionTexts[section].header : "";
}

double ControlsViewController::tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) {
    return path.row == 0 ? 50 : 22;
}

void ControlsViewController::save() { AppDelegate::sharedAppDelegate().selectSave(); }

void ControlsViewController::command(int value) {
    AppDelegate::sharedAppDelegate().activateViewNewX(BSModeA * 4 + BSModeB, kCommandIndex, value);
}

void ControlsViewController::alert(const char* title) {
    auto box = phone::make<phone::AlertView>(title, "Need to Re-Run Application", this, "Continue");
    box->show();
}

void ControlsViewController::deselect() {
    if (table_)
        if (auto selected = table_->indexPathForSelectedRow()) table_->deselectRowAtIndexPath(*selected, false);
}

void ControlsViewController::switchAction(int number, bool on) {
    const int state = on ? 1 : 0;
    switch (number) {
        case 1: sound1ON = state; break;  // saved when the screen is left
        case 5: horizontalgridON = state; save(); break;
        case 6:
            sendMessageON = state;
            BSoutGain = on ? 1.0f : 0.25f;
            command(on ? 81 : 80);
            save();
            break;
        case 7: accelerationONX = state; save(); break;
        case 8: AccelBS = state; save(); break;
        case 9: accelerationLowPassONX = state; save(); break;
        case 10: iTuneControlONX = state; command(on ? 83 : 82); save(); break;
        case 11: getBrinRhythmONX = state; command(on ? 85 : 84); save(); break;
        case 2:
        case 3:
        case 4:
            modesBefore_ = {sound2ON, sound3ON, sound4ON};
            *kModeValues[number - 2] = state;
            dialogOKCancelAction(number - 2);
            break;
        case 12: useWifiONX = state; alert("Wifi Mode"); save(); break;
        case 14: recodingON = state; alert("Recording Panel"); save(); break;
        case 13:
            alert("Set to Default");
            setToDefault();
            setSwitchesFromValues();
            save();
            break;
        default: break;
    }
}

void ControlsViewController::setToDefault() {
    sound1ON = 0;
    sound2ON = 0;
    sound3ON = 0;
    sound4ON = 1;
    horizontalgridON = 0;
    sendMessageON = 1;
    accelerationONX = 1;
    iTuneControlONX = 0;
    getBrinRhythmONX = 0;
    AccelBS = 0;
    accelerationLowPassONX = 1;
    useWifiONX = 1;
    recodingON = 1;
    animationSpeed = 0;
    animationTouchSpeed = 3.0f;
    OpenGLEScolorMode = 0;
    BSoutGain = 1.0f;
    customPickerViewSelect = 0;
    customPickerViewSelect2 = 5;
    customPickerViewSelect3 = 5;
    BSModeA = 0;
    BSModeB = 0;
    animationImagesON = 0;
    OpenGLESon = 0;
}

void ControlsViewController::dialogOKCancelAction(int kind) {
    sheetKind_ = kind;
    if (sheet_ && sheet_->isVisible()) sheet_->removeFromSuperview();
    sheet_ = phone::make<phone::ActionSheet>("Need to Re-Run Application", this, "Cancel", "OK");
    sheet_->showInView(view());
}

void ControlsViewController::actionSheet_clickedButtonAtIndex(phone::ActionSheet&, int index) {
    const int m = sheetKind_;
    if (index == 0) {
        // "OK": the switch's change stands, and exactly one display mode stays on.
        *kModeValues[m] = *kModeValues[m] != 0 ? 1 : 0;
        if (*kModeValues[m]) {
            for (int k = 0; k < 3; ++k)
                if (k != m) *kModeValues[k] = 0;
        } else {
            const int fallback = m == 2 ? 0 : 2;
            *kModeValues[fallback] = 1;
            *kModeValues[3 - m - fallback] = 0;
        }
    } else {
        // "Cancel": all three modes as they were before the switch moved, so a mode the
        // change would have replaced is kept.
        for (int k = 0; k < 3; ++k) *kModeValues[k] = modesBefore_[k];
    }
    for (int k = 0; k < 3; ++k) switches_[kModeSwitch[k]]->setOn(*kModeValues[k] != 0);
    save();
    deselect();
}

void ControlsViewController::alertView_clickedButtonAtIndex(phone::AlertView&, int) { deselect(); }

}  // namespace pulvane
