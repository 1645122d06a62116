#pragma once
// The part of the GUI both hosts share: turning the models into one ImGui frame.
// Internal to platform/gui. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"

struct ImVec2;
struct ImFont;
struct ImGuiWindow;

namespace platform::gl {
class RenderLanes;
}

namespace platform::gui {

// Adds the GUI's font with every glyph of kGlyphBlocks (glyphs.h) that the face has to the
// current ImGui context's atlas, its glyphs drawn for a screen of `scale` pixels a point;
// false, with ImGui's own ASCII font left in place, when the font file is missing.
bool loadGuiFont(float scale = 1);
// The fixed-pitch face loadGuiFont added; null when it could not.
ImFont*& monoFont();

class GuiCore {
  public:
    // How the windows reach the screen: all drawn into one surface (with their title bars and
    // one menu bar at the top), or each shown in a top-level window of its own, whose title
    // bar the window manager draws and whose top carries the menu bar when it is a regular
    // window. ImGui's coordinates are screen points (top-left origin) either way.
    enum class Surface { One, PerWindow };
    explicit GuiCore(Surface surface = Surface::One);
    ~GuiCore();
    GuiCore(const GuiCore&) = delete;
    GuiCore& operator=(const GuiCore&) = delete;

    // Renders the Quartz and OpenGL views that need it (OpenGL views in their own
    // contexts, between releaseHostContext and restoreHostContext) and uploads the
    // images as textures of the host context. OpenGL views of different lanes render side by
    // side on threads of their own (gl::OpenGLView::renderLane), unless only one lane has
    // work or gl::serialViews() says one after another.
    void renderContentViews(const std::function<void()>& releaseHostContext,
                            const std::function<void()>& restoreHostContext);
    // Builds the frame: main menu, windows, drawers and any modal question. Call between
    // ImGui::NewFrame and ImGui::Render.
    void build(double screenWidth, double screenHeight);
    // Ends the ImGui frame and stacks what it drew, back to front: the windows by their
    // levels and order (each window's drawers just below it), the menu bar, the open menus
    // and pop-ups, and any modal question above everything. Call instead of
    // ImGui::EndFrame, before ImGui::Render.
    void endFrame();
    // Runs what the frame triggered: actions, closes, events.
    void runDeferred();
    // A key from the host; delivered after the frame to the key window or a menu item.
    void queueKey(const Event& e);

    // Top-left screen position of a view's centre (or a menu item's), from the last
    // frame's layout.
    bool screenCenterOf(const View& view, double& x, double& y) const;
    double screenHeight() const { return screenHeight_; }
    // The screen's height in points, for the conversions before the first frame.
    void setScreenHeight(double height) { screenHeight_ = height; }
    Surface surface() const { return surface_; }
    // Whether a shown Quartz or OpenGL view asks to be drawn again.
    bool contentViewsNeedDisplay();
    // The window's close box, as the window manager's close button presses it: after the
    // frame, the window's own close path (closable windows only).
    void pressCloseBox(Window& w);

    // PerWindow: the client area a model window shows on the screen (top-left origin,
    // points): its menu bar, when it carries one, and its content; and back.
    Rect clientRectOf(const Window& w) const;
    Rect frameFromClient(const Window& w, const Rect& client) const;

    // This frame's model windows as ImGui drew them, back to front, each with its drawers.
    struct Drawn {
        Window* window;
        ImGuiWindow* imgui;
        std::vector<ImGuiWindow*> drawers;
    };
    const std::vector<Drawn>& drawn() const { return drawn_; }
    // The window of the question on screen, from the last frame that drew it.
    ImGuiWindow* questionWindow() const { return question_ ? questionWindow_ : nullptr; }
    // PerWindow: the question's top-left corner once its own window was moved on the screen.
    void setQuestionPosition(std::optional<std::pair<double, double>> at) { questionAt_ = at; }
    // A window run as a modal panel: the other windows take no input meanwhile.
    void setModalWindow(Window* w) { modalWindow_ = w; }
    Window* modalWindow() const { return modalWindow_; }
    // PerWindow, while no regular window is shown: the menu bar's window of its own, from the
    // last frame (null otherwise), and where its top-left corner went on the screen.
    ImGuiWindow* loneMenuBar() const { return loneMenuBar_; }
    void setLoneMenuBarPosition(double x, double y) { loneMenuBarAt_ = std::make_pair(x, y); }
    // PerWindow: the window whose menu bar the scripts point at, from the last frame.
    Window* menuWindow() const { return menuWindow_; }
    // The title under which a window too narrow for the whole menu bar keeps the menus that do
    // not fit; whether a menu's title is folded there in the scripts' window, and where it is.
    static constexpr const char* kFoldedMenusTitle = "\u00bb";
    bool isFolded(const MenuItem* title) const { return folded_.count(title) > 0; }
    bool foldedMenusCenter(double& x, double& y) const {
        if (folded_.empty()) return false;
        x = foldedCenter_.first;
        y = foldedCenter_.second;
        return true;
    }
    // The textures whose pictures changed in the last renderContentViews.
    const std::set<unsigned>& texturesChanged() const { return texturesChanged_; }
    // Files dragged from another program over the screen point (origin bottom left): the view
    // that would take them there shows it from the next frame. Nothing: no drag is over.
    void setDropHover(std::optional<Point> screenPoint) { dropHover_ = screenPoint; }
    // Called before a chosen menu item acts: the host lets go of the pointer its open menu
    // held, since the action may want it (a window pick) and blocks the frames that would.
    void setBeforeMenuAction(std::function<void()> fn) { beforeMenuAction_ = std::move(fn); }
    // Whether the last frame showed something that moves by itself (a busy indicator, a text
    // caret): the host keeps drawing frames then.
    bool animating() const { return animating_; }

    // Modal questions asked on screen (the host runs frames until answered).
    struct Question {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        bool filePanel = false;
        std::string path;
        std::optional<double> progress;  // a progress panel: no buttons, a bar
        int defaultButton = 0;           // Return and Enter press it
        int cancelButton = -1;           // Escape presses it (none when negative)
        std::optional<int> answer;
        double askedAt = 0;  // steady seconds
        bool drawn = false;
    };
    Question* question() { return question_.get(); }
    // The screen point (top-left origin) at the centre of the question's button, from the
    // last frame that drew it.
    bool questionButtonCenter(int button, double& x, double& y) const;
    void ask(std::unique_ptr<Question> q);
    std::unique_ptr<Question> takeQuestion() { return std::move(question_); }

  private:
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };
    void drawMenu(Menu& menu);
    // The main menu's titles, in the screen's bar or in a window's.
    void drawMenuBarItems();
    void drawLoneMenuBar();
    // Asks a menu for its items once a frame, however many bars show it.
    void updateOnce(Menu& menu);
    void drawWindow(Window& w);
    void drawDrawer(Window& w, Drawer& d, int index);
    void drawTree(View& view, const ImVec2& rootTopLeft, double rootHeight, Window* window);
    void drawView(View& view, const ImVec2& topLeft, const ImVec2& size, Window* window);
    void drawQuestion();
    // Return, Enter or Escape pressed while a question is up: its default or cancel button.
    void answerByKey(bool cancel);
    void drawTextSelection(TextView& t, const ImVec2& topLeft, const ImVec2& size);
    void drawTextStorage(TextStorage& storage, const ImVec2& size);
    void drawBrowser(Browser& b, const ImVec2& topLeft, const ImVec2& size);
    // The texture of a cell's icon, made on first use.
    unsigned iconTexture(const std::shared_ptr<const ImageRGBA>& image);
    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    // The modifier keys held now, as an event's flags.
    static unsigned heldModifierFlags();
    void collectContentViews(View& view, std::vector<View*>& out);
    // Renders the views into pending_, the lanes' at the same time when there are two or more.
    void renderViews(const std::vector<View*>& views);
    bool menuShortcut(const Event& e, Menu& menu);
    // Remembers the centre of the item ImGui drew last (menu titles and items), so
    // scripts driving the screen can click them.
    void noteCenter(const View& view);
    // The visible button titled Cancel in a view's tree.
    static Button* cancelButtonIn(View& view);
    // The centre of a menu's title ImGui just drew from `before` (in a bar or a menu).
    static std::pair<double, double> menuTitleCenter(const ImVec2& before, const char* label, bool open, bool inBar);

    std::map<const View*, Texture> textures_;
    std::map<const ImageRGBA*, std::pair<std::shared_ptr<const ImageRGBA>, unsigned>> iconTextures_;
    std::map<const View*, ImageRGBA> pending_;
    std::unique_ptr<gl::RenderLanes> lanes_;
    std::map<int, Rect> appliedFrames_;                // by window number: the frame last given to ImGui
    std::map<std::string, Rect> appliedDrawerFrames_;  // by drawer window name
    std::map<const View*, std::pair<double, double>> centers_;
    std::map<const View*, std::string> editBuffers_;
    struct TabSync {
        bool pending = true;  // the model's choice is being applied to ImGui
        int lastWant = -1;
    };
    std::map<const View*, TabSync> tabSync_;
    std::vector<std::function<void()>> deferred_;
    std::function<void()> beforeMenuAction_;
    std::vector<Event> keys_;
    Window* lastKey_ = nullptr;
    // A key window made during a frame and not drawn in it: taken as key after one more frame.
    Window* pendingKey_ = nullptr;
    std::vector<Drawn> drawn_;
    Surface surface_;
    // PerWindow: the window whose menu bar scripts point at (the key window when it carries
    // one, else the main window, else the frontmost that does).
    Window* menuWindow_ = nullptr;
    bool notingMenuCenters_ = true;
    std::set<Menu*> updatedMenus_;
    ImGuiWindow* loneMenuBar_ = nullptr;
    std::optional<std::pair<double, double>> loneMenuBarAt_;
    std::set<const MenuItem*> folded_;
    std::pair<double, double> foldedCenter_{0, 0};
    ImGuiWindow* questionWindow_ = nullptr;
    std::optional<std::pair<double, double>> questionAt_;
    Window* modalWindow_ = nullptr;
    std::set<unsigned> texturesChanged_;
    bool animating_ = false;
    std::optional<Point> dropHover_;
    const View* dropTarget_ = nullptr;
    std::set<int> shownLastFrame_;  // window numbers: a window not among them is showing anew
    uint64_t frame_ = 0;
    double screenHeight_ = 0;
    std::unique_ptr<Question> question_;
    std::vector<std::pair<double, double>> questionButtons_;
};

}  // namespace platform::gui
