#include "desktop/document/document.h"
#include "platform/appkit/window.h"
#include "platform/quartz/canvas2d.h"

platform::Data Xelo4DrawDocument::pageForPrinting() const {
    const PrintInfo& info = printInfo();
    auto canvas =
        platform::Canvas2D::pdfInMemory(info.paperWidth, info.paperHeight, platform::Origin::TopLeft);
    canvas->setFillColor(platform::Color::white());
    canvas->fillRect({{0, 0}, {info.paperWidth, info.paperHeight}});
    const auto [w, h] = documentSize();
    canvas->translate(info.leftMargin, info.topMargin);
    if (const GraphicsPainter& paint = graphicsPainter()) paint(*canvas, graphics(), {0, 0, w, h}, true);
    return canvas->finishPDF();
}

std::unique_ptr<platform::print::PrintOperation> Xelo4DrawDocument::printOperationWithSettings(
    const std::map<std::string, std::string>& settings, std::string*) {
    auto operation = std::make_unique<platform::print::PrintOperation>(pageForPrinting(), "Untitled");
    operation->setCanSpawnSeparateThread(true);
    for (const auto& [key, value] : settings) operation->printInfoDictionary()[key] = value;
    return operation;
}

bool Xelo4DrawDocument::printShowingPrintPanel(bool showPanels) {
    auto operation = printOperationWithSettings({}, nullptr);
    operation->setShowsPrintPanel(showPanels);
    operation->setShowsProgressPanel(showPanels);
    // Document-modal on the document's window when it has one; the job is named after it.
    platform::Window* sheetParent = nullptr;
    const int number = appropriateWindowForDocModalOperations();
    for (platform::Window* w : platform::Application::shared().windows())
        if (number >= 0 && w->windowNumber() == number) sheetParent = w;
    if (sheetParent && !sheetParent->title().empty()) operation->setJobTitle(sheetParent->title());
    return operation->runOperationModalForWindow(sheetParent);
}
