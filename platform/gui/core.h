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

namespace platform::gui {

// Adds the GUI's font with every glyph of kGlyphBlocks (glyphs.h) that the face has to
// the current ImGui context's atlas; false, with ImGui's own ASCII font left in place,
// when the font file is missing.
bool loadGuiFont();
// The fixed-pitch face loadGuiFont added; null when it could not.
ImFont*& monoFont();

class GuiCore {
  public:
    GuiCore();
    ~GuiCore();
    GuiCore(const GuiCore&) = delete;
    GuiCore& operator=(const GuiCore&) = delete;

    // Renders the Quartz and OpenGL views that need it (OpenGL views in their own
    // contexts, between releaseHostContext and restoreHostContext) and uploads the
    // images as textures of the host context.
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
    void collectContentViews(View& view, std::vector<View*>& out);
    bool menuShortcut(const Event& e, Menu& menu);
    // Remembers the centre of the item ImGui drew last (menu titles and items), so
    // scripts driving the screen can click them.
    void noteCenter(const View& view);

    std::map<const View*, Texture> textures_;
    std::map<const ImageRGBA*, std::pair<std::shared_ptr<const ImageRGBA>, unsigned>> iconTextures_;
    std::map<const View*, ImageRGBA> pending_;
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
    std::vector<Event> keys_;
    Window* lastKey_ = nullptr;
    // A key window made during a frame and not drawn in it: taken as key after one more frame.
    Window* pendingKey_ = nullptr;
    // This frame's model windows as ImGui drew them, back to front, each with its drawers.
    struct Drawn {
        Window* window;
        ImGuiWindow* imgui;
        std::vector<ImGuiWindow*> drawers;
    };
    std::vector<Drawn> drawn_;
    std::set<int> shownLastFrame_;  // window numbers: a window not among them is showing anew
    uint64_t frame_ = 0;
    double screenHeight_ = 0;
    std::unique_ptr<Question> question_;
    std::vector<std::pair<double, double>> questionButtons_;
};

}  // namespace platform::gui
