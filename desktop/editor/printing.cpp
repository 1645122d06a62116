#include "desktop/editor/printing.h"

#include "platform/print/print.h"

platform::Data pageOfDocument(const Xelo4DrawDocument& document) { return document.pageForPrinting(); }

bool printDocument(Xelo4DrawDocument& document, const std::string& title, platform::Window* window) {
    auto operation = document.printOperationWithSettings({}, nullptr);
    if (!title.empty()) operation->setJobTitle(title);
    return operation->runOperationModalForWindow(window);
}
