#pragma once
// Printing a brain note: the page its rendering view draws (the graphics on white at the
// page's margins, the same drawing as the PDF export) sent as PDF through the print panel's
// choice. Main thread only.
#include <optional>

#include "desktop/document/document.h"
#include "platform/foundation/data.h"

namespace platform {
class Window;
}

// The page of paper size with the drawing inside its margins, as PDF.
platform::Data pageOfDocument(const Xelo4DrawDocument& document);
// Runs the print panel and prints; answers whether the page was printed. A failure is shown
// in an alert and logged, never reported as printed.
bool printDocument(Xelo4DrawDocument& document, const std::string& title, platform::Window* window);
