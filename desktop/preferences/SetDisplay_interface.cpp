// The interface "SetDisplay" (the display pane): its controls, made from the pane's
// tables, and their actions.
#include <string>

#include "desktop/preferences/SetDisplay.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "desktop/preferences/set_display_tables.h"
#include "platform/appkit/interface.h"

using namespace displaypane;
using platform::Control;

namespace {

constexpr double kWidth = 770, kHeight = 920;

void heading(PaneLayout& l, const char* text) {
    l.row(24);
    l.label(400, text)->setFontSize(14);
}

int selectedIndex(Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    return popup ? popup->indexOfSelectedItem() : -1;
}

int selectedTag(Control* sender) {
    auto* matrix = dynamic_cast<platform::Matrix*>(sender);
    platform::Button* cell = matrix ? matrix->selectedCell() : nullptr;
    return cell ? cell->tag() : -1;
}

void buildDisplayPane(SubViewController& owner) {
    auto pane = std::make_shared<SetDisplay>();
    SetDisplay& p = *pane;
    p.owner = &owner;
    PaneLayout l(p.view, kWidth, kHeight);

    heading(l, "Drawing");
    for (int s = 0; s < SetDisplay::kSwitchCount; ++s) {
        if (s % 4 == 0) l.row();
        const auto which = static_cast<SetDisplay::Switch>(s);
        p.switches[s] = l.checkBox(180, kSwitches[s].title, kSwitches[s].outlet);
        p.switches[s]->setAction([&p, which](Control* c) { p.setSwitch(which, c ? c->intValue() : 0); });
    }

    heading(l, "Bar graph");
    static const char* const kValueLabels[SetDisplay::kValuePopupCount] = {"Grid", "Peak hold width",
                                                                           "Raw wave gain", "Peak hold"};
    static const double kValueWidths[SetDisplay::kValuePopupCount] = {80, 70, 200, 200};
    for (int v = 0; v < SetDisplay::kValuePopupCount; ++v) {
        if (v % 2 == 0) l.row();
        const auto which = static_cast<SetDisplay::ValuePopup>(v);
        l.label(110, kValueLabels[v]);
        p.valuePopups[v] = l.popup(kValueWidths[v], kValuePopups[v].outlet);
        p.valuePopups[v]->setAction([&p, which](Control* c) {
            p.setValuePopup(which, selectedIndex(c));
            p.redisplay();
        });
        l.skip(260 - kValueWidths[v]);
    }

    heading(l, "Colours");
    l.row();
    static const char* const kColorLabels[SetDisplay::kHeldColorCount] = {"Peak hold", "Bar graph grid",
                                                                          "Raw wave grid"};
    for (int c = 0; c < SetDisplay::kHeldColorCount; ++c) {
        const auto which = static_cast<SetDisplay::HeldColor>(c);
        l.label(110, kColorLabels[c]);
        p.colorWells[c] = l.colorWell(50, kHeldColors[c].outlet);
        p.colorWells[c]->setAction([&p, which](Control* c) {
            if (auto* well = dynamic_cast<platform::ColorWell*>(c)) p.setHeldColor(which, well->color());
            p.redisplay();
        });
        l.skip(60);
    }

    heading(l, "Colour ramps (gain 0..5, offset 0..100)");
    static const char* const kRampLabels[SetDisplay::kRampCount] = {"Gain", "Offset", "Mixer gain",
                                                                    "Mixer offset"};
    for (int r = 0; r < SetDisplay::kRampCount; ++r) {
        l.row();
        const auto which = static_cast<SetDisplay::Ramp>(r);
        const RampRow& row = kRamps[r];
        l.label(90, kRampLabels[r]);
        p.rampSliders[r] = l.slider(220, 0, row.maximum, row.slider);
        p.rampSliders[r]->setAction([&p, which](Control* c) { p.rampSliderMoved(which, c); });
        p.rampFields[r] = l.input(60, row.field);
        p.rampFields[r]->setAction([&p, which](Control* c) { p.rampTyped(which, c); });
        p.rampDisplays[r] = l.display(60, row.display);
        p.rampPopups[r] = l.popup(250, row.popup);
        p.rampPopups[r]->setAction([&p, which](Control* c) {
            p.setRampAnimation(which, selectedIndex(c));
            p.redisplay();
        });
    }

    heading(l, "Peak marks, texts and lines");
    static const char* const kModeLabels[SetDisplay::kModeCount] = {"Waterfall peaks",    "Brain-state peaks",
                                                                    "3D waterfall peaks", "Frequency texts",
                                                                    "Brain-state texts",  "Horizontal line"};
    for (int m = 0; m < SetDisplay::kModeCount; ++m) {
        l.row();
        const auto which = static_cast<SetDisplay::ModeMatrix>(m);
        l.label(150, kModeLabels[m]);
        std::vector<std::string> cells(std::begin(kModes[m].cells), std::end(kModes[m].cells));
        p.modeMatrices[m] = l.radios(420, 1, cells, kModes[m].outlet);
        p.modeMatrices[m]->setAction([&p, which](Control* c) { p.setMode(which, selectedTag(c)); });
    }
    l.row();
    static const char* const kSizeLabels[SetDisplay::kSizePopupCount] = {"Peak size", "Brain-state peak size",
                                                                         "3D waterfall peak size"};
    for (int s = 0; s < SetDisplay::kSizePopupCount; ++s) {
        const auto which = static_cast<SetDisplay::SizePopup>(s);
        l.label(s == 0 ? 70 : 150, kSizeLabels[s]);
        p.sizePopups[s] = l.popup(90, kSizes[s].outlet);
        p.sizePopups[s]->setAction([&p, which](Control* c) { p.setSize(which, selectedIndex(c)); });
    }

    heading(l, "Materials");
    static const char* const kMaterialLabels[SetDisplay::kMaterialPopupCount] = {
        "Top", "2D surface", "Brain-state top", "Brain-state surface", "3D waterfall peaks"};
    for (int m = 0; m < SetDisplay::kMaterialPopupCount; ++m) {
        if (m % 2 == 0) l.row();
        const auto which = static_cast<SetDisplay::MaterialPopup>(m);
        l.label(120, kMaterialLabels[m]);
        p.materialPopups[m] = l.popup(240, kMaterials[m].outlet);
        p.materialPopups[m]->setAction(
            [&p, which](Control* c) { p.setMaterialPopup(which, selectedIndex(c)); });
    }

    heading(l, "Window transparency (0..1)");
    for (int a = 0; a < SetDisplay::kAlphaCount; ++a) {
        if (a % 2 == 0) l.row();
        const auto which = static_cast<SetDisplay::Alpha>(a);
        l.label(160, kAlphas[a].title);
        p.alphaFields[a] = l.input(60, kAlphas[a].field);
        p.alphaFields[a]->setAction([&p, which](Control* c) { p.alphaTyped(which, c); });
        p.alphaDisplays[a] = l.display(60, kAlphas[a].display);
        l.skip(80);
    }

    heading(l, "Front raw wave");
    l.row(30);
    static const char* const kFrontTitles[4] = {"Mode A", "Mode B", "Mode C", "Mode D"};
    for (int mode = 0; mode < 4; ++mode) {
        auto* b = l.add<platform::Button>(80, kFrontTitles[mode]);
        b->setIdentifier(std::string("selectOpenFrontRawave") + static_cast<char>('A' + mode));
        b->setAction([&p, mode](Control*) { p.selectOpenFrontRawave(mode); });
    }
    l.skip(20);
    auto* av = l.add<platform::Button>(120, "Media browser");
    av->setIdentifier("selectOpenAV");
    av->setAction(&p, &SetDisplay::selectOpenAV);

    p.awakeFromNib();
    auto view = std::move(p.view);
    owner.hold(pane, std::move(view));
}

}  // namespace

void registerSetDisplayInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetDisplay", buildDisplayPane);
}
