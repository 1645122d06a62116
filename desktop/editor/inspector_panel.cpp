// The inspector's panel ("Inspector"): fill, stroke, line width and bounds of the selection of
// the main brain note's canvas, the eight threshold fields, the record and state pop-ups and
// the Set button; it follows the main window and refreshes on the next turn of the run loop
// after the selection or a selected graphic changed.
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/Xelo4InspectorController.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

using platform::Rect;

namespace {

constexpr const char* kRecordTitles[] = {
    "CH 1",
    "CH 2",
    "CH 3",
    "CH 4",
    "CH 1 & CH 2 coherence",
    "CH 3 & CH 4 coherence",
    "CH 1 & CH 3 coherence",
    "CH 2 & CH 4 coherence",
    "CH 1 & CH 4 coherence",
    "CH 2 & CH 3 coherence",
};

// A label and a field beside it; the field's action is the owner's.
platform::TextField* field(platform::View& content, Xelo4InspectorController& owner, double x, double y,
                           const char* label, const char* identifier,
                           void (Xelo4InspectorController::*action)(platform::Control*)) {
    auto* l = content.add<platform::TextField>(Rect{{x, y}, {40, 18}}, label, false);
    l->setIdentifier(std::string(identifier) + "Label");
    auto* f = content.add<platform::TextField>(Rect{{x + 42, y}, {76, 20}}, "", true);
    f->setIdentifier(identifier);
    f->setAction(&owner, action);
    return f;
}

void buildInspector(Xelo4InspectorController& owner) {
    auto window = std::make_unique<platform::Window>(
        Rect{{520, 40}, {271, 540}},
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSUtilityWindowMask,
        "Inspector");
    platform::View& content = window->contentView();
    using C = Xelo4InspectorController;
    owner.fillCheckbox = content.add<platform::CheckBox>(Rect{{10, 490}, {80, 22}}, "Fill");
    owner.fillCheckbox->setIdentifier("fillCheckbox");
    owner.fillCheckbox->setAction(&owner, &C::fillCheckboxAction);
    owner.fillColorWell = content.add<platform::ColorWell>(Rect{{100, 490}, {50, 22}});
    owner.fillColorWell->setIdentifier("fillColorWell");
    owner.fillColorWell->setAction(&owner, &C::fillColorWellAction);
    owner.lineCheckbox = content.add<platform::CheckBox>(Rect{{10, 464}, {80, 22}}, "Line");
    owner.lineCheckbox->setIdentifier("lineCheckbox");
    owner.lineCheckbox->setAction(&owner, &C::lineCheckboxAction);
    owner.lineColorWell = content.add<platform::ColorWell>(Rect{{100, 464}, {50, 22}});
    owner.lineColorWell->setIdentifier("lineColorWell");
    owner.lineColorWell->setAction(&owner, &C::lineColorWellAction);
    owner.lineWidthSlider = content.add<platform::Slider>(Rect{{10, 438}, {160, 20}}, 0, 20, 1);
    owner.lineWidthSlider->setIdentifier("lineWidthSlider");
    owner.lineWidthSlider->setAction(&owner, &C::lineWidthSliderAction);
    owner.lineWidthTextField = content.add<platform::TextField>(Rect{{180, 438}, {70, 20}}, "", true);
    owner.lineWidthTextField->setIdentifier("lineWidthTextField");
    owner.lineWidthTextField->setAction(&owner, &C::lineWidthTextFieldAction);
    owner.xTextField = field(content, owner, 10, 408, "X", "xTextField", &C::dimensionTextFieldAction);
    owner.yTextField = field(content, owner, 135, 408, "Y", "yTextField", &C::dimensionTextFieldAction);
    owner.widthTextField =
        field(content, owner, 10, 384, "W", "widthTextField", &C::dimensionTextFieldAction);
    owner.heightTextField =
        field(content, owner, 135, 384, "H", "heightTextField", &C::dimensionTextFieldAction);

    owner.FLTextField = field(content, owner, 10, 348, "FL", "FLTextField", &C::FPTextFieldAction);
    owner.FHTextField = field(content, owner, 135, 348, "FH", "FHTextField", &C::FPTextFieldAction);
    owner.PLTextField = field(content, owner, 10, 324, "PL", "PLTextField", &C::FPTextFieldAction);
    owner.PHTextField = field(content, owner, 135, 324, "PH", "PHTextField", &C::FPTextFieldAction);
    owner.FTLTextField = field(content, owner, 10, 294, "FTL", "FTLTextField", &C::FTTextFieldAction);
    owner.FTHTextField = field(content, owner, 135, 294, "FTH", "FTHTextField", &C::FTTextFieldAction);
    owner.TLTextField = field(content, owner, 10, 270, "TL", "TLTextField", &C::FTTextFieldAction);
    owner.THTextField = field(content, owner, 135, 270, "TH", "THTextField", &C::FTTextFieldAction);

    owner.BrainSWModepopup = content.add<platform::PopUpButton>(Rect{{10, 232}, {250, 24}});
    owner.BrainSWModepopup->setIdentifier("BrainSWModepopup");
    owner.BrainSWModepopup->setAction(&owner, &C::selectBrainSWModepopup);
    owner.TargetBrainCHpopup = content.add<platform::PopUpButton>(Rect{{10, 204}, {250, 24}});
    owner.TargetBrainCHpopup->setIdentifier("TargetBrainCHpopup");
    owner.TargetBrainCHpopup->setAction(&owner, &C::selectTargetBrainCHpopup);
    owner.BrainSWCHpopup = content.add<platform::PopUpButton>(Rect{{10, 176}, {160, 24}});
    owner.BrainSWCHpopup->setIdentifier("BrainSWCHpopup");
    owner.BrainSWCHpopup->setAction(&owner, &C::selectBrainSWCHpopup);
    owner.SetBS = content.add<platform::Button>(Rect{{180, 176}, {80, 24}}, "Set");
    owner.SetBS->setIdentifier("SetBS");
    owner.SetBS->setAction(&owner, &C::setSetBSAction);
    owner.AutoIncBSCHCheckbox =
        content.add<platform::CheckBox>(Rect{{10, 148}, {250, 22}}, "Commit as drawn");
    owner.AutoIncBSCHCheckbox->setIdentifier("AutoIncBSCH");
    owner.AutoIncBSCHCheckbox->setState(platform::NSOnState);
    owner.AutoIncBSCHCheckbox->setAction(&owner, &C::AutoIncBSCH);
    owner.window_ = std::move(window);
}

}  // namespace

platform::Window* Xelo4InspectorController::window() {
    if (!window_) {
        if (!platform::InterfaceRegistry::shared().contains("Inspector"))
            platform::InterfaceRegistry::shared().add<Xelo4InspectorController>("Inspector", buildInspector);
        if (!platform::loadNibNamed("Inspector", *this)) return nullptr;
        windowDidLoad();
    }
    return window_.get();
}

void Xelo4InspectorController::showWindow(platform::Control*) {
    if (platform::Window* w = window()) w->orderFront();
}

void Xelo4InspectorController::windowDidLoad() {
    if (!window_) return;
    window_->setLevel(platform::NSFloatingWindowLevel);
    window_->setFloatsOverGroup(kNoteWindowGroup);
    window_->setBecomesKeyOnlyIfNeeded(true);
    window_->setCanBecomeMainWindow(false);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "NSWindowDidBecomeMainNotification", [this](const platform::Notification& n) {
        setMainWindow(static_cast<platform::Window*>(const_cast<void*>(n.object)));
    });
    center.addObserver(this, "NSWindowDidResignMainNotification",
                       [this](const platform::Notification&) { setMainWindow(nullptr); });
    center.addObserver(this, "Xelo4GraphicDidChange", [this](const platform::Notification& n) {
        if (!inspectingGraphicView) return;
        for (const auto& g : inspectingGraphicView->selectedGraphics())
            if (g.get() == n.object) return markNeedsUpdate();
    });
    center.addObserver(this, "Xelo4GraphicViewSelectionDidChange", [this](const platform::Notification& n) {
        if (n.object == inspectingGraphicView) markNeedsUpdate();
    });
    BrainSWModepopup->removeAllItems();
    BrainSWModepopup->addItemWithTitle("ON when data in the selection");
    TargetBrainCHpopup->removeAllItems();
    for (const char* title : kRecordTitles) TargetBrainCHpopup->addItemWithTitle(title);
    BrainSWCHpopup->removeAllItems();
    for (int k = 1; k <= 8; ++k) BrainSWCHpopup->addItemWithTitle("Brain SW " + std::to_string(k));
    if (isBrainSWRow(TargetBrainCH)) TargetBrainCHpopup->selectItemAtIndex(TargetBrainCH);
    BrainSWCHpopup->selectItemAtIndex(BrainSWCH);
    setMainWindow(platform::Application::shared().mainWindow());
}

void Xelo4InspectorController::setMainWindow(platform::Window* window) {
    Xelo4DrawWindowController* controller = Xelo4DrawWindowController::controllerOfWindow(window);
    inspectingGraphicView = controller ? controller->graphicView : nullptr;
    markNeedsUpdate();
}

void Xelo4InspectorController::markNeedsUpdate() {
    if (needsUpdate) return;
    needsUpdate = true;
    platform::RunLoop::main().perform([this] { windowDidUpdate(); });
}

namespace {
void show(platform::TextField* f, float value, bool enabled) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    f->setStringValue(text);
    f->setEnabled(enabled);
}
}  // namespace

void Xelo4InspectorController::windowDidUpdate() {
    if (!needsUpdate || !window_) return;
    needsUpdate = false;
    const std::vector<Xelo4GraphicPtr> selected =
        inspectingGraphicView ? inspectingGraphicView->selectedGraphics() : std::vector<Xelo4GraphicPtr>{};
    platform::logf("selectedGraphics %d\n", static_cast<int>(selected.size()));
    platform::TextField* dimensions[] = {xTextField, yTextField, widthTextField, heightTextField};
    platform::TextField* thresholds[] = {FLTextField,  PLTextField, FHTextField,  PHTextField,
                                         FTLTextField, TLTextField, FTHTextField, THTextField};
    if (selected.size() == 1) {
        const Xelo4Graphic& g = *selected.front();
        fillCheckbox->setState(g.drawsFill() ? platform::NSOnState : platform::NSOffState);
        fillCheckbox->setEnabled(g.canDrawFill());
        fillColorWell->setColor(g.fillColor().value_or(platform::Color::clear()));
        fillColorWell->setEnabled(g.drawsFill());
        lineCheckbox->setState(g.drawsStroke() ? platform::NSOnState : platform::NSOffState);
        lineCheckbox->setEnabled(g.canDrawStroke());
        lineColorWell->setColor(g.strokeColor().value_or(platform::Color::clear()));
        lineColorWell->setEnabled(g.drawsStroke());
        lineWidthSlider->setFloatValue(g.strokeLineWidth());
        lineWidthSlider->setEnabled(g.drawsStroke());
        show(lineWidthTextField, g.strokeLineWidth(), g.drawsStroke());
        const GraphicRect b = g.bounds();
        const double parts[] = {b.x, b.y, b.width, b.height};
        for (int k = 0; k < 4; ++k) show(dimensions[k], static_cast<float>(parts[k]), true);
        const InspectorThresholdFields f = setBrainSWrectA(b, BSCHX, XeloCHX);
        const float values[] = {f.FL, f.PL, f.FH, f.PH, f.FTL, f.TL, f.FTH, f.TH};
        for (int k = 0; k < 8; ++k) show(thresholds[k], values[k], k < 4 ? f.limitsEnabled : f.timeEnabled);
        platform::logf("BSCHX = %d  XeloCHX = %d\n", BSCHX, XeloCHX);
        return;
    }
    const bool several = selected.size() > 1;
    for (platform::CheckBox* box : {fillCheckbox, lineCheckbox}) {
        box->setState(several ? platform::NSMixedState : platform::NSOffState);
        box->setEnabled(false);
    }
    for (platform::ColorWell* well : {fillColorWell, lineColorWell}) {
        well->setColor(platform::Color::white());
        well->setEnabled(false);
    }
    lineWidthSlider->setFloatValue(0);
    lineWidthSlider->setEnabled(false);
    lineWidthTextField->setStringValue(several ? "--" : "0");
    lineWidthTextField->setEnabled(false);
    for (platform::TextField* f : dimensions) f->setStringValue(several ? "--" : ""), f->setEnabled(false);
    for (platform::TextField* f : thresholds) f->setStringValue(several ? "--" : ""), f->setEnabled(false);
}

// ---- attribute actions ---------------------------------------------------------------------------

void Xelo4InspectorController::forEachSelected(const char* undoName,
                                               const std::function<void(Xelo4Graphic&)>& fn) {
    if (!inspectingGraphicView) return;
    const auto selected = inspectingGraphicView->selectedGraphics();
    if (selected.empty()) return;
    platform::UndoManager* undo = selected.front()->undoManager();
    if (undo) undo->beginUndoGrouping();
    for (const auto& g : selected) fn(*g);
    if (undo) {
        undo->setActionName(undoName);
        undo->endUndoGrouping();
    }
}

void Xelo4InspectorController::fillCheckboxAction(platform::Control*) {
    const bool on = fillCheckbox->state() == platform::NSOnState;
    forEachSelected("Set Fill Color", [on](Xelo4Graphic& g) {
        if (on && !g.fillColor()) g.setFillColor(platform::Color::white());
        g.setDrawsFill(on);
    });
}

void Xelo4InspectorController::fillColorWellAction(platform::Control*) {
    const platform::Color c = fillColorWell->color();
    forEachSelected("Set Fill Color", [c](Xelo4Graphic& g) { g.setFillColor(c); });
}

void Xelo4InspectorController::lineCheckboxAction(platform::Control*) {
    const bool on = lineCheckbox->state() == platform::NSOnState;
    forEachSelected("Set Stroke Color", [on](Xelo4Graphic& g) {
        if (on && !g.strokeColor()) g.setStrokeColor(platform::Color::black());
        g.setDrawsStroke(on);
    });
}

void Xelo4InspectorController::lineColorWellAction(platform::Control*) {
    const platform::Color c = lineColorWell->color();
    forEachSelected("Set Stroke Color", [c](Xelo4Graphic& g) { g.setStrokeColor(c); });
}

void Xelo4InspectorController::lineWidthSliderAction(platform::Control*) {
    const float width = lineWidthSlider->floatValue();
    show(lineWidthTextField, width, true);
    forEachSelected("Set Line Width", [width](Xelo4Graphic& g) { g.setStrokeLineWidth(width); });
}

void Xelo4InspectorController::lineWidthTextFieldAction(platform::Control*) {
    const float width = lineWidthTextField->floatValue();
    if (!std::isfinite(width)) return;
    forEachSelected("Set Line Width", [width](Xelo4Graphic& g) { g.setStrokeLineWidth(width); });
}

void Xelo4InspectorController::dimensionTextFieldAction(platform::Control*) {
    const int count =
        inspectingGraphicView ? static_cast<int>(inspectingGraphicView->selectedGraphics().size()) : 0;
    platform::logf("dimensionTextFieldAction c = %d\n", count);
    const double x = xTextField->doubleValue(), y = yTextField->doubleValue();
    const double w = widthTextField->doubleValue(), h = heightTextField->doubleValue();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    if (count > 0) platform::logf("dimensionTextFieldAction\n");
    forEachSelected("Set Bounds", [&](Xelo4Graphic& g) { g.setBounds({x, y, w, h}); });
}

void Xelo4InspectorController::FPTextFieldAction(platform::Control*) {
    typedLimits(FLTextField->floatValue(), PLTextField->floatValue(), FHTextField->floatValue(),
                PHTextField->floatValue());
}

void Xelo4InspectorController::FTTextFieldAction(platform::Control*) {
    typedTimeLimits(FTLTextField->floatValue(), TLTextField->floatValue(), FTHTextField->floatValue(),
                    THTextField->floatValue());
}

void Xelo4InspectorController::selectBrainSWModepopup(platform::Control*) {
    setBrainSWMode(BrainSWModepopup->indexOfSelectedItem());
}
void Xelo4InspectorController::selectTargetBrainCHpopup(platform::Control*) {
    setTargetBrainCH(TargetBrainCHpopup->indexOfSelectedItem());
}
void Xelo4InspectorController::selectBrainSWCHpopup(platform::Control*) {
    setBrainSWCH(BrainSWCHpopup->indexOfSelectedItem());
}
void Xelo4InspectorController::AutoIncBSCH(platform::Control* sender) {
    setAutoIncBSCH(sender ? sender->intValue() : 0);
}

void Xelo4InspectorController::setTheXWindow(platform::Window* window, int code) {
    static constexpr double kHeights[] = {220, 334, 522};
    if (!window || code < 0 || code > 2) return;
    window->setContentSize({271, kHeights[code]});
}
