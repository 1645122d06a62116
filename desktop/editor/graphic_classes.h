#pragma once
// The graphic classes by name, and their registration with the documents. Main thread only.
#include <memory>
#include <string_view>

class Xelo4Graphic;

// A new graphic of the class of that full name ("Xelo4Rectangle"); none for a name that is
// no graphic class.
std::shared_ptr<Xelo4Graphic> makeGraphicOfClass(std::string_view className);

// Lets every document read its drawing as graphics of these classes and draw them in its
// PDF and TIFF data. The program calls it at start; calling it again changes nothing.
void registerGraphicClasses();
