// The interface "SetPreSet" (the preset pane): a load and a save check box per section in
// two columns, the file name field and the open and save buttons.
#include "desktop/document/document.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/appkit/interface.h"

using platform::Control;

namespace {

constexpr double kWidth = 770, kRowHeight = 22;
constexpr int kRowsPerColumn = (SetPreSet::kSectionCount + 1) / 2;

void buildPreSetPane(SubViewController& owner) {
    auto pane = std::make_shared<SetPreSet>();
    SetPreSet& p = *pane;
    p.owner = &owner;
    PaneLayout l(p.view, kWidth, 70 + kRowHeight * (kRowsPerColumn + 1));
    l.row(30);
    l.label(60, "File");
    p.outputPathTextField = l.input(260, "outputPathTextField");
    p.outputPathTextField->setAction(&p, &SetPreSet::outputPathChanged);
    auto* open = l.add<platform::Button>(90, "Open...");
    open->setIdentifier("selectOpenAction");
    open->setAction(&p, &SetPreSet::selectOpenAction);
    auto* save = l.add<platform::Button>(90, "Save...");
    save->setIdentifier("selectSaveAction");
    save->setAction(&p, &SetPreSet::selectSaveAction);
    l.label(220, std::string("(empty: ") + allPreferencesFileName() + ")");
    l.row(kRowHeight);
    for (int column = 0; column < 2; ++column) {
        l.label(230, "Section");
        l.label(60, "Load");
        l.label(60, "Save");
    }
    // Rows of two sections: the first column runs down the first half of the table.
    for (int r = 0; r < kRowsPerColumn; ++r) {
        l.row(kRowHeight);
        for (int column = 0; column < 2; ++column) {
            const int s = r + column * kRowsPerColumn;
            if (s >= SetPreSet::kSectionCount) break;
            const auto section = static_cast<SetPreSet::Section>(s);
            l.label(230, SetPreSet::sectionTitle(section));
            p.loadBoxes[s] = l.checkBox(60, "", SetPreSet::loadBoxName(section));
            p.saveBoxes[s] = l.checkBox(60, "", SetPreSet::saveBoxName(section));
            using Setter = void (SetPreSet::*)(int);
            static constexpr Setter kPresets[3][2] = {
                {&SetPreSet::setAll, &SetPreSet::setAllSave},
                {&SetPreSet::setBrainDataOnly, &SetPreSet::setBrainDataOnlySave},
                {&SetPreSet::setPreferenceOnly, &SetPreSet::setPreferenceOnlySave},
            };
            for (SetPreSet::Side side : {SetPreSet::kLoad, SetPreSet::kSave}) {
                platform::Button* box = side == SetPreSet::kLoad ? p.loadBoxes[s] : p.saveBoxes[s];
                if (s < 3) {
                    const Setter preset = kPresets[s][side];
                    box->setAction([&p, preset](Control* c) { (p.*preset)(c ? c->intValue() : 0); });
                } else {
                    box->setAction([&p, side, section](Control* c) {
                        p.setSwitch(side, section, c ? c->intValue() : 0);
                    });
                }
            }
        }
    }
    // The set-up leaves the two sound set-up window boxes alone: they start as stored.
    p.loadBoxes[SetPreSet::kSoundSetupWindow]->setState(
        SetPreSet::switchValue(SetPreSet::kLoad, SetPreSet::kSoundSetupWindow));
    p.saveBoxes[SetPreSet::kSoundSetupWindow]->setState(
        SetPreSet::switchValue(SetPreSet::kSave, SetPreSet::kSoundSetupWindow));
    p.awakeFromNib();
    auto view = std::move(p.view);
    owner.hold(pane, std::move(view));
}

}  // namespace

namespace {
std::string& presetNib() {
    static std::string name = "SetPreSet";
    return name;
}
}  // namespace

const std::string& presetNibName() { return presetNib(); }
void setPresetNibName(std::string name) { presetNib() = std::move(name); }

void registerSetPreSetInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetPreSet", buildPreSetPane);
    if (presetNibName() != "SetPreSet")
        platform::InterfaceRegistry::shared().add<SubViewController>(presetNibName(), buildPreSetPane);
}
