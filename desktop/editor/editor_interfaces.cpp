// The brain-note editor's windows ("DrawWindow", "GridPanel", "ToolPalette"), a window for
// every brain note the document registry makes or opens, and the editor's menus.
#include "desktop/editor/editor_interfaces.h"

#include <map>

#include "desktop/document/registry.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/Xelo4GridPanelController.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/printing.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/runloop.h"

namespace {

using platform::Rect;

platform::TextField* addLabel(platform::View& content, Rect frame, const std::string& text, const char* id) {
    auto* label =
        static_cast<platform::TextField*>(content.addSubview(platform::TextField::label(frame, text)));
    label->setIdentifier(id);
    label->setFontSize(11);
    return label;
}

void buildDrawWindow(Xelo4DrawWindowController& owner) {
    auto window = std::make_unique<platform::Window>(Rect{{100, 500}, {483, 500}},
                                                     platform::NSStandardWindowMask, "Untitled");
    platform::View& content = window->contentView();
    const double top = content.frame().size.height - platform::Toolbar::kHeight;

    owner.popup = content.add<platform::PopUpButton>(Rect{{8, top - 30}, {250, 24}});
    owner.popup->setIdentifier("popup");
    owner.popup->setAction(&owner, &Xelo4DrawWindowController::select);
    owner.ShowFrequencyTimeButton =
        content.add<platform::CheckBox>(Rect{{268, top - 30}, {130, 24}}, "Spectrogram");
    owner.ShowFrequencyTimeButton->setIdentifier("ShowFrequencyTime");
    owner.ShowFrequencyTimeButton->setAction(&owner, &Xelo4DrawWindowController::ShowFrequencyTime);

    // Six read-outs in two rows, each after its companion label.
    struct Readout {
        const char* label;
        const char* labelId;
        const char* valueId;
        platform::TextField* Xelo4DrawWindowController::*labelField;
        platform::TextField* Xelo4DrawWindowController::*valueField;
    };
    static constexpr Readout kReadouts[] = {
        {"Time", "ploopField", "displayHereploop", &Xelo4DrawWindowController::ploopFieldLabel,
         &Xelo4DrawWindowController::displayHereploop},
        {"Length", "FPSField", "displayHereFPS", &Xelo4DrawWindowController::FPSFieldLabel,
         &Xelo4DrawWindowController::displayHereFPS},
        {"BS", "BSnumberField", "displayHereBSnumberField", &Xelo4DrawWindowController::BSnumberFieldLabel,
         &Xelo4DrawWindowController::displayHereBSnumberField},
        {"FFT", "FFTpointField", "displayHereFFTpoint", &Xelo4DrawWindowController::FFTpointFieldLabel,
         &Xelo4DrawWindowController::displayHereFFTpoint},
        {"Rate", "SampleSpeedField", "displayHereSampleSpeed",
         &Xelo4DrawWindowController::SampleSpeedFieldLabel,
         &Xelo4DrawWindowController::displayHereSampleSpeed},
        {"Hz/bin", "FezField", "displayHereFez", &Xelo4DrawWindowController::FezFieldLabel,
         &Xelo4DrawWindowController::displayHereFez},
    };
    for (size_t k = 0; k < std::size(kReadouts); ++k) {
        const Readout& r = kReadouts[k];
        const double x = 8 + 158.0 * static_cast<double>(k % 3);
        const double y = top - 54 - 20.0 * static_cast<double>(k / 3);
        owner.*r.labelField = addLabel(content, {{x, y}, {46, 18}}, r.label, r.labelId);
        owner.*r.valueField = addLabel(content, {{x + 48, y}, {104, 18}}, "", r.valueId);
    }

    // Where the note is kept: the file it was opened from or last saved to.
    owner.fileLine =
        addLabel(content, {{8, top - 96}, {467, 18}}, Xelo4DrawWindowController::kNotSavedYet, "fileLine");

    const double scrollTop = top - 100;
    owner.scrollView = content.add<platform::ScrollView>(Rect{{0, 0}, {483, scrollTop}});
    owner.scrollView->setIdentifier("scrollView");
    auto canvas = std::make_unique<Xelo4GraphicView>(Rect{{0, 0}, {468, 612}});
    canvas->setIdentifier("graphicView");
    owner.graphicView = static_cast<Xelo4GraphicView*>(owner.scrollView->setDocumentView(std::move(canvas)));

    // The brain-state field, which the toolbar takes as the view of its Search item.
    owner.searchFieldOutlet = content.add<platform::TextField>(Rect{{410, top - 30}, {64, 22}}, "0", false);
    owner.searchFieldOutlet->setIdentifier("searchFieldOutlet");
    owner.window_ = std::move(window);
}

void buildGridPanel(Xelo4GridPanelController& owner) {
    auto window = std::make_unique<platform::Window>(
        Rect{{20, 60}, {220, 230}},
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSUtilityWindowMask,
        "Grid");
    platform::View& content = window->contentView();
    owner.snapsToGridCheckbox = content.add<platform::CheckBox>(Rect{{10, 178}, {200, 22}}, "Snap to Grid");
    owner.snapsToGridCheckbox->setIdentifier("snapsToGridCheckbox");
    owner.snapsToGridCheckbox->setAction(&owner, &Xelo4GridPanelController::snapsToGridCheckboxAction);
    owner.showsGridCheckbox = content.add<platform::CheckBox>(Rect{{10, 154}, {200, 22}}, "Show Grid");
    owner.showsGridCheckbox->setIdentifier("showsGridCheckbox");
    owner.showsGridCheckbox->setAction(&owner, &Xelo4GridPanelController::showsGridCheckboxAction);
    addLabel(content, {{10, 128}, {60, 20}}, "Spacing", "spacingLabel");
    owner.gridSpacingSlider = content.add<platform::Slider>(Rect{{70, 128}, {140, 20}}, 2, 64, 8);
    owner.gridSpacingSlider->setIdentifier("gridSpacingSlider");
    owner.gridSpacingSlider->setContinuous(true);
    owner.gridSpacingSlider->setAction(&owner, &Xelo4GridPanelController::gridSpacingSliderAction);
    addLabel(content, {{10, 102}, {60, 20}}, "Color", "colorLabel");
    owner.gridColorWell =
        content.add<platform::ColorWell>(Rect{{70, 100}, {50, 24}}, platform::Color::lightGray());
    owner.gridColorWell->setIdentifier("gridColorWell");
    owner.gridColorWell->setAction(&owner, &Xelo4GridPanelController::gridColorWellAction);
    owner.gridView = content.add<Xelo4GridView>(Rect{{10, 8}, {200, 86}}, &owner);
    owner.gridView->setIdentifier("gridView");
    owner.window_ = std::move(window);
}

void buildToolPalette(Xelo4ToolPaletteController& owner) {
    auto window = std::make_unique<platform::Window>(
        Rect{{20, 300}, {42, 225}}, platform::NSTitledWindowMask | platform::NSUtilityWindowMask, "Tools");
    auto* matrix = window->contentView().add<platform::Matrix>(Rect{{0, 0}, {42, 200}},
                                                               Xelo4ToolPaletteController::kToolCount, 1,
                                                               platform::ButtonType::PushOnPushOff);
    static constexpr const char* kTitles[] = {"↖", "□", "○", "∕", "T"};
    static constexpr const char* kTips[] = {"Select", "Rectangle", "Oval", "Line", "Text"};
    static_assert(std::size(kTitles) == Xelo4ToolPaletteController::kToolCount);
    for (int row = 0; row < Xelo4ToolPaletteController::kToolCount; ++row) {
        platform::Button* cell = matrix->cellAtRow(row, 0);
        cell->setTitle(kTitles[row]);
        cell->setToolTip(kTips[row]);
        cell->setTag(row);
    }
    matrix->setIdentifier("toolButtons");
    matrix->setAction(&owner, &Xelo4ToolPaletteController::selectToolAction);
    owner.toolButtons = matrix;
    owner.window_ = std::move(window);
}

// The windows of the open brain notes, by document.
std::map<const Xelo4DrawDocument*, std::unique_ptr<Xelo4DrawWindowController>>& noteWindows() {
    static std::map<const Xelo4DrawDocument*, std::unique_ptr<Xelo4DrawWindowController>> windows;
    return windows;
}

void closeNoteWindow(const std::shared_ptr<Xelo4DrawDocument>& document) {
    auto it = noteWindows().find(document.get());
    if (it == noteWindows().end()) return;
    std::unique_ptr<Xelo4DrawWindowController> controller = std::move(it->second);
    noteWindows().erase(it);
    controller->close();
    // The window may be closing from its own close box: it goes after this turn.
    platform::RunLoop::main().perform(
        [c = std::shared_ptr<Xelo4DrawWindowController>(std::move(controller))] {});
}

void openNoteWindow(const std::shared_ptr<Xelo4DrawDocument>& document, const std::string& name) {
    auto controller = std::make_unique<Xelo4DrawWindowController>();
    controller->setDocument(document, name);
    if (!controller->window()) return;
    platform::Window* w = controller->window();
    w->shouldClose = [c = controller.get()](platform::Window&) { return c->shouldCloseDocument(); };
    // Closing the window closes its brain note.
    w->willClose = [doc = document.get(), c = controller.get()](platform::Window&) {
        if (c->graphicView) c->graphicView->windowWillClose();
        numX = 0;
        if (auto index = DocumentRegistry::shared().indexOf(doc)) {
            auto& links = DocumentRegistry::shared().windowLinks;
            auto closed = links.closed;
            links.closed = {};  // the window is closing already
            DocumentRegistry::shared().close(*index);
            links.closed = closed;
            auto it = noteWindows().find(doc);
            if (it != noteWindows().end()) {
                platform::RunLoop::main().perform(
                    [owned = std::shared_ptr<Xelo4DrawWindowController>(std::move(it->second))] {});
                noteWindows().erase(it);
            }
        }
    };
    controller->showWindow();
    noteWindows()[document.get()] = std::move(controller);
}

// Runs a command on the canvas of the main brain-note window.
platform::Action onCanvas(std::string action) {
    return [action](platform::Control* sender) {
        if (auto* c = Xelo4DrawWindowController::mainController(); c && c->graphicView)
            c->graphicView->performCommand(action, sender);
    };
}

}  // namespace

void registerEditorInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add<Xelo4DrawWindowController>("DrawWindow", buildDrawWindow);
    registry.add<Xelo4GridPanelController>("GridPanel", buildGridPanel);
    registry.add<Xelo4ToolPaletteController>("ToolPalette", buildToolPalette);
}

void installBrainNoteWindows() {
    registerEditorInterfaces();
    auto& links = DocumentRegistry::shared().windowLinks;
    links.opened = openNoteWindow;
    links.closed = closeNoteWindow;
    links.saved = [](const Xelo4DrawDocument& document, const std::string& name, const std::string& path) {
        if (auto* c = noteWindowController(&document)) c->documentFiled(name, path);
    };
    editorHooks().printDocument = [](Xelo4DrawWindowController& c) {
        if (c.document()) printDocument(*c.document(), c.window() ? c.window()->title() : "", c.window());
    };
}

Xelo4DrawWindowController* noteWindowController(const Xelo4DrawDocument* document) {
    auto it = noteWindows().find(document);
    return it == noteWindows().end() ? nullptr : it->second.get();
}

void installBrainNoteMenus(platform::Menu& bar) {
    // After the "File" menu (first when there is none).
    int at = 1;
    for (int k = 0; k < bar.numberOfItems(); ++k)
        if (bar.itemAtIndex(k)->title() == "File") at = k + 1;
    platform::Menu* edit = bar.insertItem(std::make_unique<platform::MenuItem>("Edit"), at)
                               ->setSubmenu(std::make_unique<platform::Menu>("Edit"));
    auto undoOf = [](bool redo) {
        return [redo](platform::Control*) {
            auto* c = Xelo4DrawWindowController::mainController();
            if (!c || !c->document()) return;
            auto& undo = c->document()->undoManager();
            redo ? undo.redo() : undo.undo();
        };
    };
    edit->addItem("Undo", undoOf(false), "z")->setIdentifier("undo:");
    edit->addItem("Redo", undoOf(true), "Z")->setIdentifier("redo:");
    edit->addSeparator();
    struct Command {
        const char* title;
        const char* action;
        const char* key;
    };
    static constexpr Command kEdit[] = {{"Cut", "cut:", "x"},
                                        {"Copy", "copy:", "c"},
                                        {"Paste", "paste:", "v"},
                                        {"Delete", "delete:", ""},
                                        {"Select All", "selectAll:", "a"},
                                        {"Deselect All", "deselectAll:", ""}};
    for (const Command& c : kEdit) edit->addItem(c.title, onCanvas(c.action), c.key)->setIdentifier(c.action);

    platform::Menu* arrange = bar.insertItem(std::make_unique<platform::MenuItem>("Arrange"), at + 1)
                                  ->setSubmenu(std::make_unique<platform::Menu>("Arrange"));
    static constexpr Command kArrange[] = {
        {"Bring To Front", "bringToFront:", ""},
        {"Send To Back", "sendToBack:", ""},
        {"", "", ""},
        {"Align Left Edges", "alignLeftEdges:", ""},
        {"Align Right Edges", "alignRightEdges:", ""},
        {"Align Top Edges", "alignTopEdges:", ""},
        {"Align Bottom Edges", "alignBottomEdges:", ""},
        {"Align Horizontal Centers", "alignHorizontalCenters:", ""},
        {"Align Vertical Centers", "alignVerticalCenters:", ""},
        {"Make Same Width", "makeSameWidth:", ""},
        {"Make Same Height", "makeSameHeight:", ""},
        {"Make Natural Size", "makeNaturalSize:", ""},
        {"", "", ""},
        {"Show Grid", "showsGridMenuAction:", ""},
        {"Snap to Grid", "snapsToGridMenuAction:", ""},
        {"Grid Selected Graphics", "gridSelectedGraphicsAction:", ""},
        {"Show Rulers", "toggleRuler:", ""},
    };
    for (const Command& c : kArrange) {
        if (!*c.title) {
            arrange->addSeparator();
            continue;
        }
        arrange->addItem(c.title, onCanvas(c.action), c.key)->setIdentifier(c.action);
    }
    arrange->addSeparator();
    arrange->addItem("Grid Panel", [](platform::Control* sender) {
        Xelo4GridPanelController::sharedGridPanelController().showWindow(sender);
    });
    arrange->addItem("Tool Palette", [](platform::Control* sender) {
        Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().showWindow(sender);
    });

    // Items follow the main brain note: enabled as its canvas answers, Undo and Redo named
    // after the step they take back or do again.
    auto validate = [](platform::Menu& menu) {
        auto* c = Xelo4DrawWindowController::mainController();
        for (const auto& item : menu.items()) {
            const std::string& action = item->identifier();
            if (action.empty()) continue;
            if (!c || !c->graphicView) {
                item->setEnabled(false);
                continue;
            }
            if (action == "undo:" || action == "redo:") {
                auto& undo = c->document()->undoManager();
                const bool redo = action == "redo:";
                const std::string name = redo ? undo.redoActionName() : undo.undoActionName();
                item->setTitle(std::string(redo ? "Redo" : "Undo") + (name.empty() ? "" : " " + name));
                item->setEnabled(redo ? undo.canRedo() : undo.canUndo());
                continue;
            }
            item->setEnabled(c->graphicView->validateMenuItem(*item));
        }
    };
    edit->needsUpdate = validate;
    arrange->needsUpdate = validate;

    // File > Print… prints the main brain note, as its toolbar's Print item does.
    for (int k = 0; k < bar.numberOfItems(); ++k) {
        platform::MenuItem* item = bar.itemAtIndex(k);
        if (item->title() != "File" || !item->submenu()) continue;
        platform::Menu* file = item->submenu();
        file->addSeparator();
        file->addItem(
                "Print…",
                [](platform::Control*) {
                    auto* c = Xelo4DrawWindowController::mainController();
                    if (c && c->document() && editorHooks().printDocument) editorHooks().printDocument(*c);
                },
                "p")
            ->setIdentifier("print:");
        file->needsUpdate = [previous = file->needsUpdate](platform::Menu& menu) {
            if (previous) previous(menu);
            auto* c = Xelo4DrawWindowController::mainController();
            for (const auto& i : menu.items())
                if (i->identifier() == "print:")
                    i->setEnabled(c && c->document() && editorHooks().printDocument != nullptr);
        };
        break;
    }
}
