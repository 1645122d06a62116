#include "desktop/editor/graphic_classes.h"

#include <iterator>

#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/shapes.h"
#include "desktop/editor/window_graphics.h"

namespace {

struct GraphicClass {
    const char* name;
    std::shared_ptr<Xelo4Graphic> (*make)();
};

template <class T>
std::shared_ptr<Xelo4Graphic> make() {
    return std::make_shared<T>();
}

constexpr GraphicClass kGraphicClasses[] = {
    {"Xelo4Graphic", make<Xelo4Graphic>},
    {"Xelo4Rectangle", make<Xelo4Rectangle>},
    {"Xelo4Circle", make<Xelo4Circle>},
    {"Xelo4Line", make<Xelo4Line>},
    {"Xelo4TextArea", make<Xelo4TextArea>},
    {"Xelo4Image", make<Xelo4Image>},
    {kWindowGraphicProfiles[0].className, make<Xelo4RawwaveWindow>},
    {kWindowGraphicProfiles[1].className, make<Xelo4BargraphWindow>},
    {kWindowGraphicProfiles[2].className, make<Xelo4WaterFallWindow>},
    {kWindowGraphicProfiles[3].className, make<Xelo4WaterFallBSWindow>},
};
static_assert(std::size(kGraphicClasses) == 6 + std::size(kWindowGraphicProfiles));

}  // namespace

std::shared_ptr<Xelo4Graphic> makeGraphicOfClass(std::string_view className) {
    for (const GraphicClass& c : kGraphicClasses)
        if (className == c.name) return c.make();
    return nullptr;
}

void registerGraphicClasses() {
    setGraphicFactory([](const platform::PlistValue& dictionary) -> GraphicPtr {
        return Xelo4Graphic::graphicWithPropertyListRepresentation(dictionary);
    });
    setGraphicsPainter(&Xelo4RenderingView::drawGraphics);
}
