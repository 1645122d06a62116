#pragma once
// A clean editor state for each test: the editor's globals at their start values, the
// graphic classes registered with the documents, every notification recorded, trace
// lines captured, and a canvas of our own to create, draw and edit graphics in.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "desktop/document/document.h"
#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/graphic_canvas.h"
#include "platform/appkit/event.h"
#include "platform/appkit/view.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/plist.h"

// A flipped view of 600 x 600 standing for the brain-note canvas; events are given in its
// flipped coordinates.
class TestCanvas : public GraphicCanvas {
  public:
    TestCanvas();
    platform::View& view() override { return *root_; }
    bool snapsToGrid() const override { return snaps; }
    double gridSpacing() const override { return spacing; }
    std::optional<platform::Event> nextTrackingEvent() override;
    const Xelo4Graphic* creatingGraphic() const override { return creating; }

    // A mouse event at a point of the canvas (flipped coordinates).
    static platform::Event mouse(platform::EventType type, double x, double y);
    // Queues the drags and the mouse-up that follow a mouse-down.
    void dragTo(double x, double y) { events.push_back(mouse(platform::EventType::LeftMouseDragged, x, y)); }
    void releaseAt(double x, double y) { events.push_back(mouse(platform::EventType::LeftMouseUp, x, y)); }

    bool snaps = false;
    double spacing = 8;
    const Xelo4Graphic* creating = nullptr;
    std::deque<platform::Event> events;

  private:
    std::unique_ptr<platform::View> root_;
};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // How often a notification was posted since the test began (or since clearPosted).
    int posted(const std::string& name) const;
    void clearPosted() { notifications.clear(); }
    // A graphic of a class made through the class table, in a shared pointer.
    template <class T>
    static std::shared_ptr<T> make() {
        return std::make_shared<T>();
    }
    static platform::PlistValue::Dictionary dictionaryOf(const Xelo4Graphic& g) {
        return *g.propertyListRepresentation().dictionary();
    }

    std::vector<std::string> notifications;
    platform::LogCapture log;
};

// A picture of w x h whose pixels tell their place: red rises to the right, green downwards.
platform::ImageRGBA gradientPicture(int w, int h);
