#pragma once
// What the 3D view needs of its window controller: the requests it hands on, the element
// check boxes a selection pushes, the colour well. The shared window controller installs
// itself; until one does, a pushed element row is written straight back through the view
// (as the check boxes' setters would). Main thread only.
#include <functional>

#include "platform/appkit/geometry.h"

struct DisplayArgs3D;

class WaterfallBSControls {
  public:
    virtual ~WaterfallBSControls() = default;
    virtual void setDemoNumberAto3DBSC(int selection) = 0;
    virtual void setDemoNumberBto3DBSC(int index) = 0;
    // The element check box of `column` (0..11): box state, state field and the column
    // written back through the active view.
    virtual void setElementColumn(int column, int state) = 0;
    virtual void setBackgroundColorWellA(platform::Color colour) = 0;
};

// The installed controls, or null.
WaterfallBSControls* waterfallBSControls();
void setWaterfallBSControls(WaterfallBSControls* controls);

// Pictures loaded as textures of the 3D window (the image browser's count; the filled
// slots of the window's sprite set), at least 1.
int getMaxOpen();

// While set, stands in for the scene's display routine in every view's pass (tests of the
// frame); it answers the next image as the routine does.
std::function<int(const DisplayArgs3D&)>& sceneDrawStandIn();
