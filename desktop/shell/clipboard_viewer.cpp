// Sections: [dump] the dump string, [storage] its text storage, [controller] the window
// controller, [interface] the interface "MainMenuCL".
#include "desktop/shell/clipboard_viewer.h"

#include <algorithm>
#include <cstdio>

#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/shell/open_controllers.h"
#include "desktop/shell/window_placement.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

int OpenDataViwer = 0;

// ---- [dump] -----------------------------------------------------------------------------------

size_t LazyDataString::length() const {
    const size_t n = bytesPerLine_;
    return (data_.length() + n - 1) / n * lineLength();
}

char16_t LazyDataString::characterAtIndex(size_t index) const {
    char16_t c = 0;
    getCharacters(&c, {index, 1});
    return c;
}

void LazyDataString::makeLine(size_t line, char16_t* out) const {
    static constexpr char kHex[] = "0123456789abcdef";
    const size_t n = bytesPerLine_;
    const size_t first = line * n;
    const size_t count = std::min(n, data_.length() - first);
    const uint8_t* bytes = data_.bytes() + first;
    // The offset has room for eight digits; past 99,999,999 it keeps its last eight so
    // every line stays as long as the others.
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08zu: ", first % 100000000);
    char16_t* o = out;
    for (const char* p = offset; *p; ++p) *o++ = static_cast<char16_t>(*p);
    for (size_t i = 0; i < n; ++i) {
        *o++ = u' ';
        *o++ = i < count ? static_cast<char16_t>(kHex[bytes[i] >> 4]) : u' ';
        *o++ = i < count ? static_cast<char16_t>(kHex[bytes[i] & 15]) : u' ';
    }
    *o++ = u' ';
    *o++ = u' ';
    for (size_t i = 0; i < n; ++i) {
        if (i >= count) {
            *o++ = u' ';
            continue;
        }
        const uint8_t b = bytes[i];
        *o++ = (b >= 32 && b <= 126) || (b >= 160 && b <= 254) ? static_cast<char16_t>(b) : u'.';
    }
    *o = u'\n';
}

void LazyDataString::getCharacters(char16_t* out, platform::TextRange range) const {
    const size_t L = lineLength(), n = bytesPerLine_;
    const size_t endByte = std::min((range.end() + L - 1) / L * n, data_.length());
    char16_t scratch[4 * 64 + 13];
    std::u16string wide;  // for an unusually long line
    char16_t* line = L <= std::size(scratch) ? scratch : (wide.resize(L), wide.data());
    size_t written = 0;
    for (size_t l = range.location / L; l * n < endByte; ++l) {
        makeLine(l, line);
        // The part of this line inside the requested range.
        const size_t from = std::max(range.location, l * L), to = std::min(range.end(), (l + 1) * L);
        if (to <= from) continue;
        std::copy(line + (from - l * L), line + (to - l * L), out + written);
        written += to - from;
    }
}

// ---- [storage] --------------------------------------------------------------------------------

void LazyDataTextStorage::setString(std::shared_ptr<const LazyDataString> string) {
    if (!string || string == myString) return;
    const size_t oldLength = myString->length();
    myString = std::move(string);
    edited(platform::NSTextStorageEditedCharacters, {0, oldLength},
           static_cast<long>(myString->length()) - static_cast<long>(oldLength));
}

void LazyDataTextStorage::setAttributes(const platform::StorageAttributes& attributes) {
    if (attributes == myAttributes) return;
    myAttributes = attributes;
    edited(platform::NSTextStorageEditedAttributes, {0, length()}, 0);
}

const platform::StorageAttributes& LazyDataTextStorage::attributesAtIndex(
    size_t, platform::TextRange* effectiveRange) const {
    if (effectiveRange) *effectiveRange = {0, length()};
    return myAttributes;
}

void LazyDataTextStorage::replaceCharactersInRange(platform::TextRange, std::u16string_view) {
    platform::NSLog("Attempt to edit characters!");
}

void LazyDataTextStorage::setAttributes(const platform::StorageAttributes&, platform::TextRange) {
    platform::NSLog("Attempt to edit attributes!");
}

// ---- [controller] -----------------------------------------------------------------------------

namespace {
OpenControllers<Controller>& viewers() { return OpenControllers<Controller>::shared(); }
}  // namespace

Controller::~Controller() {
    platform::logf("dealloc Controller\n");
    OpenDataViwer = 0;
}

LazyDataTextStorage* Controller::storage() const {
    return dataView ? dynamic_cast<LazyDataTextStorage*>(dataView->textStorage()) : nullptr;
}

void Controller::awakeFromNib() {
    platform::NotificationCenter::defaultCenter().post(startDataViwerToMakeCopyNotification, this);
    OpenDataViwer = 1;
    if (dataView && !storage()) {
        auto lazy = std::make_shared<LazyDataTextStorage>();
        lazy->setAttributes(platform::StorageAttributes{"Monospace", 10, true});
        dataView->replaceTextStorage(std::move(lazy));
    }
    // On the next pass, so the list shows what the editor has just copied.
    platform::RunLoop::main().perform([this] {
        if (viewers().contains(this)) updateTypesList();
    });
    showTheWindow(Window.get());
}

platform::Pasteboard& Controller::pasteboard() {
    return pasteboardName ? platform::Pasteboard::pasteboardWithName(*pasteboardName)
                          : platform::Pasteboard::generalPasteboard();
}

void Controller::updateTypesList() {
    platform::Pasteboard& board = pasteboard();
    // The count first: a change in between then shows as a change at the next click.
    lastChangeCount = board.changeCount();
    lastTypes = board.types();
    if (typeMatrix) {
        const int rows = static_cast<int>(lastTypes.size());
        typeMatrix->renewRows(rows, 1);
        for (int r = 0; r < rows; ++r)
            typeMatrix->cellAtRow(r, 0)->setTitle(humanVisibleNameForType(lastTypes[static_cast<size_t>(r)]));
        // One 20-point row a type, at the top of its scroll view.
        const platform::Rect f = typeMatrix->frame();
        const double height = std::max(20.0 * rows, 1.0);
        typeMatrix->setFrame({{f.origin.x, f.origin.y + f.size.height - height}, {f.size.width, height}});
    }
    clearContents();
}

void Controller::clearContents() {
    if (typeInfoField) typeInfoField->setStringValue("No type selected");
    if (LazyDataTextStorage* s = storage()) s->setData(platform::Data());
    if (saveButton) saveButton->setEnabled(false);
}

void Controller::showContents(platform::Control*) {
    platform::Pasteboard& board = pasteboard();
    const bool unchanged = board.changeCount() == lastChangeCount;
    const int row = typeMatrix ? typeMatrix->selectedRow() : -1;
    if (unchanged && row >= 0 && row < static_cast<int>(lastTypes.size())) {
        const std::string& type = lastTypes[static_cast<size_t>(row)];
        const auto types = board.types();
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            if (auto data = board.dataForType(type)) {
                char status[64];
                std::snprintf(status, sizeof status, "%d bytes: ", static_cast<int>(data->length()));
                if (typeInfoField) typeInfoField->setStringValue(status + type);
                if (LazyDataTextStorage* s = storage()) s->setData(*data);
                if (saveButton) saveButton->setEnabled(true);
                return;
            }
        }
    }
    updateTypesList();
    if (typeInfoField) typeInfoField->setStringValue("Clipboard contents changed");
    platform::NSBeep();
}

void Controller::setPasteboard(platform::Control* sender) {
    auto* box = dynamic_cast<platform::ComboBox*>(sender);
    if (!box) return;
    pasteboardName.reset();
    const int index = box->indexOfSelectedItem();
    if (index >= 0 && box->stringValue() == box->itemObjectValueAtIndex(index)) {
        static constexpr const char* kStandard[] = {platform::NSGeneralPboard, platform::NSFontPboard,
                                                    platform::NSRulerPboard, platform::NSFindPboard,
                                                    platform::NSDragPboard};
        pasteboardName = kStandard[index >= 1 && index <= 4 ? index : 0];
    } else {
        pasteboardName = box->stringValue();
    }
    updateTypesList();
}

void Controller::save(platform::Control*) {
    platform::SavePanel sheet;
    sheet.beginSheetForDirectory(
        "", "", dataView ? dataView->window() : Window.get(),
        [this](platform::SavePanel& panel, int code) { didEndSaveSheet(panel, code); });
}

void Controller::didEndSaveSheet(platform::SavePanel& sheet, int returnCode) {
    if (returnCode != platform::NSOKButton) return;
    const platform::Data bytes = storage() ? storage()->data() : platform::Data();
    if (!platform::writeFileAtomically(sheet.filename(), bytes).empty()) platform::NSBeep();
}

void Controller::showTheWindow(platform::Window* window) {
    OpenDataViwer = 1;
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void Controller::windowWillClose() {
    platform::NotificationCenter::defaultCenter().post(closeForReLoadNotification, this);
    viewers().releaseAfterClose(this);
}

std::vector<Controller*> openClipboardViewers() { return viewers().list(); }

// ---- [interface] ------------------------------------------------------------------------------

namespace {

void buildClipboardViewer() {
    using platform::NSMakeRect;
    auto controller = std::make_unique<Controller>();
    Controller* c = controller.get();
    const double w = 640, h = 420;
    c->Window = makeToolWindowAtTopLeft(w, h, 60, "Clipboard Viewer");
    platform::View& v = c->Window->contentView();

    v.addSubview(platform::TextField::label(NSMakeRect(12, h - 34, 80, 22), "Pasteboard:"));
    auto* box =
        v.add<platform::ComboBox>(NSMakeRect(96, h - 34, 220, 22),
                                  std::vector<std::string>{"General", "Font", "Ruler", "Find", "Drag"});
    box->setIdentifier("pasteboard");
    box->selectItemAtIndex(0);
    box->setAction(c, &Controller::setPasteboard);

    v.addSubview(platform::TextField::label(NSMakeRect(12, h - 62, 180, 20), "Types"));
    auto* types = v.add<platform::ScrollView>(NSMakeRect(12, 52, 180, h - 116));
    auto matrix = std::make_unique<platform::Matrix>(NSMakeRect(0, 0, 165, 20), 0, 1,
                                                     platform::ButtonType::PushOnPushOff);
    c->typeMatrix = matrix.get();
    c->typeMatrix->setIdentifier("types");
    c->typeMatrix->setAction(c, &Controller::showContents);
    types->setDocumentView(std::move(matrix));

    c->dataView = v.add<platform::TextView>(NSMakeRect(204, 52, w - 216, h - 96));
    c->dataView->setIdentifier("dump");
    c->dataView->setEditable(false);

    c->typeInfoField = v.add<platform::TextField>(NSMakeRect(12, 14, w - 140, 22), "", false);
    c->typeInfoField->setIdentifier("status");
    c->typeInfoField->setBordered(false);
    c->typeInfoField->setDrawsBackground(false);
    c->saveButton = v.add<platform::Button>(NSMakeRect(w - 112, 10, 100, 28), "Save…");
    c->saveButton->setIdentifier("save");
    c->saveButton->setAction(c, &Controller::save);

    c->Window->willClose = [c](platform::Window&) { c->windowWillClose(); };
    viewers().add(std::move(controller));
    c->awakeFromNib();
}

}  // namespace

void registerClipboardViewerInterface() {
    platform::InterfaceRegistry::shared().add("MainMenuCL", buildClipboardViewer);
}
