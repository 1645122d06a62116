#include "desktop/editor/printing.h"

#include "desktop/document/graphic.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/print/print.h"
#include "platform/quartz/canvas2d.h"

platform::Data pageOfDocument(const Xelo4DrawDocument& document) {
    const PrintInfo& info = document.printInfo();
    auto canvas =
        platform::Canvas2D::pdfInMemory(info.paperWidth, info.paperHeight, platform::Origin::TopLeft);
    canvas->setFillColor(platform::Color::white());
    canvas->fillRect({{0, 0}, {info.paperWidth, info.paperHeight}});
    const auto [w, h] = document.documentSize();
    canvas->translate(info.leftMargin, info.topMargin);
    if (const GraphicsPainter& paint = graphicsPainter())
        paint(*canvas, document.graphics(), {0, 0, w, h}, true);
    return canvas->finishPDF();
}

bool printDocument(Xelo4DrawDocument& document, const std::string& title, platform::Window* window) {
    auto choice = platform::print::runPrintPanel(window);
    if (!choice) {
        platform::logf("Nothing printed: %s\n", platform::print::backend().destinations().empty()
                                                    ? "no printer is set up"
                                                    : "the print panel was cancelled");
        return false;
    }
    const platform::print::Result result = platform::print::backend().printPDF(
        choice->destination, pageOfDocument(document), choice->options, title);
    if (!result.printed) {
        platform::NSLog("Could not print %s on %s: %s", title.c_str(), choice->destination.name.c_str(),
                        result.error.c_str());
        platform::Alert alert;
        alert.messageText = "The document could not be printed.";
        alert.informativeText = result.error;
        alert.runModal();
        return false;
    }
    platform::logf("Printed %s on %s\n", title.c_str(), choice->destination.name.c_str());
    return true;
}
