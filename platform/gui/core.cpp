// Sections: content views and textures, frame building, windows and drawers, views by
// kind, menus and shortcuts, modal questions, deferred work.
#include "platform/gui/core.h"

#include <GL/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/foundation/log.h"
#include "platform/gl/opengl_view.h"
#include "platform/gui/draw_lists.h"
#include "platform/gui/glyphs.h"
#include "platform/paths/paths.h"

#include "platform/foundation/utf8.h"

namespace platform::gui {

namespace {

ImU32 toColor(Color c, double alpha = 1) {
    return ImGui::GetColorU32(ImVec4(static_cast<float>(c.red), static_cast<float>(c.green),
                                     static_cast<float>(c.blue), static_cast<float>(c.alpha * alpha)));
}

bool stillOpen(const Window* w) {
    for (Window* o : Application::shared().windows())
        if (o == w) return true;
    return false;
}

// A root view (content or drawer) placed on the screen.
struct Place {
    ImVec2 rootTopLeft;
    double rootHeight;
    Window* window;
};

}  // namespace

bool loadGuiFont(float scale) {
    const std::filesystem::path file = paths::fontFile(kGuiFontFile);
    if (file.empty()) {
        NSLog("GUI: %s not found; only ASCII can be drawn", kGuiFontFile);
        return false;
    }
    // The atlas reads the ranges when it is built, after this returns.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    ImFontGlyphRangesBuilder builder;
    for (const GlyphBlock& block : kGlyphBlocks)
        for (char32_t c = block.first; c <= block.last; ++c) builder.AddChar(static_cast<ImWchar>(c));
    builder.BuildRanges(&ranges);
    const bool loaded = ImGui::GetIO().Fonts->AddFontFromFileTTF(file.c_str(), kGuiFontSize * scale, nullptr,
                                                                 ranges.Data) != nullptr;
    // The fixed-pitch face for texts laid out in columns (dumps).
    const std::filesystem::path mono = paths::fontFile(kGuiMonoFontFile);
    monoFont() = mono.empty() || !loaded ? nullptr
                                         : ImGui::GetIO().Fonts->AddFontFromFileTTF(
                                               mono.c_str(), kGuiMonoFontSize * scale, nullptr, ranges.Data);
    return loaded;
}

ImFont*& monoFont() {
    static ImFont* font = nullptr;
    return font;
}

GuiCore::GuiCore(Surface surface) : surface_(surface) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    loadGuiFont();
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    // Title bars and controls 22 pixels high, as the original's windows are laid out.
    style.FramePadding = ImVec2(6, 4.5f);
    style.WindowRounding = 0;
    style.WindowMinSize = ImVec2(16, 16);
    // A modal question has a window of its own on the screen: nothing dims the others.
    if (surface_ == Surface::PerWindow) style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);
}

GuiCore::~GuiCore() {
    for (auto& [view, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
    for (auto& [image, tex] : iconTextures_) glDeleteTextures(1, &tex.second);
    ImGui::DestroyContext();
}

// ---- Content views and textures --------------------------------------------------------

void GuiCore::collectContentViews(View& view, std::vector<View*>& out) {
    if (view.isHidden()) return;
    if (view.drawsContent()) out.push_back(&view);
    for (auto& sub : view.subviews()) collectContentViews(*sub, out);
}

bool GuiCore::contentViewsNeedDisplay() {
    std::vector<View*> views;
    for (Window* w : Application::shared().visibleWindows()) {
        collectContentViews(w->contentView(), views);
        for (auto& d : w->drawers())
            if (d->isOpen()) collectContentViews(d->contentView(), views);
    }
    return std::any_of(views.begin(), views.end(), [](View* v) { return v->needsDisplay(); });
}

void GuiCore::renderViews(const std::vector<View*>& views) {
    auto render = [this](View& v) {
        ImageRGBA img;
        if (v.renderContent(img) && !img.empty()) pending_[&v] = std::move(img);
    };
    struct Lane {
        const void* key;
        std::vector<gl::OpenGLView*> views;
        std::vector<ImageRGBA> images;
    };
    std::vector<Lane> lanes;
    std::vector<View*> onMain;
    if (!gl::serialViews())
        for (View* v : views) {
            auto* g = dynamic_cast<gl::OpenGLView*>(v);
            const void* key = g ? g->renderLane() : nullptr;
            if (!key) {
                onMain.push_back(v);
                continue;
            }
            auto lane = std::find_if(lanes.begin(), lanes.end(), [key](const Lane& l) { return l.key == key; });
            if (lane == lanes.end()) lane = lanes.insert(lanes.end(), Lane{key, {}, {}});
            lane->views.push_back(g);
        }
    // One lane gains nothing from a thread: everything in order on this one.
    if (lanes.size() < 2) {
        for (View* v : views) render(*v);
        return;
    }
    for (Lane& l : lanes) {
        l.images.resize(l.views.size());
        for (gl::OpenGLView* v : l.views) v->prepareContent();
    }
    // A context is current on one thread at a time: none stays current here.
    gl::OffscreenContext::clearCurrent();
    std::vector<std::function<void()>> jobs;
    jobs.reserve(lanes.size());
    for (Lane& l : lanes)
        jobs.emplace_back([&l] {
            for (size_t i = 0; i < l.views.size(); ++i) l.views[i]->renderPrepared(l.images[i]);
        });
    if (!lanes_) lanes_ = std::make_unique<gl::RenderLanes>();
    lanes_->run(jobs);
    for (Lane& l : lanes)
        for (size_t i = 0; i < l.views.size(); ++i)
            if (!l.images[i].empty()) pending_[l.views[i]] = std::move(l.images[i]);
    for (View* v : onMain) render(*v);
}

void GuiCore::pressCloseBox(Window& w) {
    Window* raw = &w;
    defer([raw] {
        if (stillOpen(raw) && (raw->styleMask() & NSClosableWindowMask)) raw->performClose();
    });
}

void GuiCore::renderContentViews(const std::function<void()>& releaseHostContext,
                                 const std::function<void()>& restoreHostContext) {
    ++frame_;
    texturesChanged_.clear();
    std::vector<View*> views, due;
    for (Window* w : Application::shared().visibleWindows()) {
        collectContentViews(w->contentView(), views);
        for (auto& d : w->drawers())
            if (d->isOpen()) collectContentViews(d->contentView(), views);
    }
    for (View* v : views) {
        auto it = textures_.find(v);
        if (it != textures_.end()) it->second.lastFrame = frame_;
        if (v->needsDisplay() || it == textures_.end()) due.push_back(v);
    }
    if (!due.empty()) {
        if (releaseHostContext) releaseHostContext();
        renderViews(due);
        if (restoreHostContext) restoreHostContext();
    }
    for (auto& [view, img] : pending_) {
        Texture& t = textures_[view];
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.pixels.data());
        t.width = img.width;
        t.height = img.height;
        t.lastFrame = frame_;
        texturesChanged_.insert(t.id);
    }
    pending_.clear();
    // Views not shown for a while give their textures back.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastFrame + 120 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Frame building --------------------------------------------------------------------

void GuiCore::drawMenuBarItems() {
    Menu& main = Application::shared().mainMenu();
    // A window's bar shows the titles that fit its width; the others are the submenus of a
    // last title, "»", so every menu stays one click away however narrow the window.
    const bool inWindow = surface_ == Surface::PerWindow;
    const ImGuiStyle& style = ImGui::GetStyle();
    auto titleWidth = [&](const std::string& t) {
        return ImGui::CalcTextSize(t.c_str()).x + style.FramePadding.x * 2 + style.ItemSpacing.x;
    };
    const float chevron = titleWidth(kFoldedMenusTitle);
    float room = ImGui::GetWindowWidth() - ImGui::GetCursorPosX() - style.ItemSpacing.x;
    float needed = 0;
    for (auto& item : main.items())
        if (!item->isHidden()) needed += titleWidth(item->title());
    const bool folding = inWindow && needed > room;
    bool foldedOpen = false, inFolded = false;
    for (auto& item : main.items()) {
        if (item->isHidden()) continue;
        if (folding && !inFolded) {
            room -= titleWidth(item->title());
            if (room < chevron) {
                inFolded = true;
                const ImVec2 before = ImGui::GetCursorScreenPos();
                foldedOpen = ImGui::BeginMenu(kFoldedMenusTitle);
                if (notingMenuCenters_) foldedCenter_ = menuTitleCenter(before, kFoldedMenusTitle, foldedOpen, true);
            }
        }
        if (inFolded) {
            if (notingMenuCenters_) folded_.insert(item.get());
            if (!foldedOpen) continue;
        }
        if (item->submenu()) {
            updateOnce(*item->submenu());
            const ImVec2 before = ImGui::GetCursorScreenPos();
            const bool open = ImGui::BeginMenu(item->title().c_str(), item->isEnabled());
            if (notingMenuCenters_) centers_[item.get()] = menuTitleCenter(before, item->title().c_str(), open, !inFolded);
            if (open) {
                drawMenu(*item->submenu());
                ImGui::EndMenu();
            }
        } else if (ImGui::MenuItem(item->title().c_str(), nullptr, item->state() == NSOnState,
                                   item->isEnabled())) {
            MenuItem* raw = item.get();
            defer([raw] { raw->sendAction(); });
        }
    }
    if (foldedOpen) ImGui::EndMenu();
}

void GuiCore::drawLoneMenuBar() {
    Menu& main = Application::shared().mainMenu();
    const ImGuiStyle& style = ImGui::GetStyle();
    float width = style.ItemSpacing.x * 2;
    for (auto& item : main.items())
        if (!item->isHidden())
            width +=
                ImGui::CalcTextSize(item->title().c_str()).x + style.FramePadding.x * 2 + style.ItemSpacing.x;
    const Rect screen = Application::shared().screens().front().visibleFrame;
    width = std::min(width, static_cast<float>(screen.size.width) - 2);
    if (!loneMenuBarAt_) {
        // At the top left of the primary monitor, below the window manager's title bar.
        const WindowDecoration d = Application::shared().windowDecoration();
        loneMenuBarAt_ = std::make_pair(screen.minX() + d.left, screenHeight_ - screen.maxY() + d.top);
    }
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(loneMenuBarAt_->first), static_cast<float>(loneMenuBarAt_->second)));
    ImGui::SetNextWindowSize(ImVec2(width, static_cast<float>(kMenuBarHeight)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_MenuBar |
                                   ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("###menubar", nullptr, flags)) {
        loneMenuBar_ = ImGui::GetCurrentWindow();
        if (ImGui::BeginMenuBar()) {
            notingMenuCenters_ = true;
            drawMenuBarItems();
            ImGui::EndMenuBar();
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void GuiCore::updateOnce(Menu& menu) {
    if (updatedMenus_.insert(&menu).second) menu.update();
}

void GuiCore::build(double screenWidth, double screenHeight) {
    (void)screenWidth;
    screenHeight_ = screenHeight;
    centers_.clear();
    drawn_.clear();
    updatedMenus_.clear();
    folded_.clear();
    animating_ = false;
    dropTarget_ = dropHover_ ? fileDropDestinationAt(*dropHover_) : nullptr;
    Menu& main = Application::shared().mainMenu();
    if (surface_ == Surface::One) {
        notingMenuCenters_ = true;
        if (main.numberOfItems() > 0 && ImGui::BeginMainMenuBar()) {
            drawMenuBarItems();
            ImGui::EndMainMenuBar();
        }
    } else {
        // Every regular window shows the bar; scripts point at the one a user would use.
        menuWindow_ = nullptr;
        auto candidate = [](Window* w) {
            return w && w->isVisible() && !w->isMiniaturized() && w->showsMenuBar();
        };
        if (candidate(Application::shared().keyWindow()))
            menuWindow_ = Application::shared().keyWindow();
        else if (candidate(Application::shared().mainWindow()))
            menuWindow_ = Application::shared().mainWindow();
        else
            for (Window* w : Application::shared().visibleWindows())
                if (candidate(w)) {
                    menuWindow_ = w;
                    break;
                }
        // With no regular window shown, the menu bar has a window of its own.
        loneMenuBar_ = nullptr;
        if (!menuWindow_ && main.numberOfItems() > 0) drawLoneMenuBar();
    }
    // Back to front, so a new window starts above the older ones.
    std::vector<Window*> windows = Application::shared().visibleWindows();
    std::set<int> shown;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // A titled window showing anew opens with its title bar on the screen and clear of
        // the windows in front of it (floating panels), moved the least that takes.
        Window& w = **it;
        shown.insert(w.windowNumber());
        if (!shownLastFrame_.count(w.windowNumber()) && !w.isBorderless() && !w.sheetParent()) {
            const Rect placed = clearPlacement(w);
            if (placed != w.frame()) w.setFrame(placed);
        }
        drawWindow(**it);
        int index = 0;
        for (auto& d : (*it)->drawers()) {
            // A slide takes one frame.
            d->settle();
            if (d->isOpen()) drawDrawer(**it, *d, index);
            ++index;
        }
    }
    shownLastFrame_ = std::move(shown);
    // A key window not drawn yet (made during this frame) is taken as key once it has been
    // given the focus, or after one more frame whatever happened.
    Window* key = Application::shared().keyWindow();
    if (!key || shownLastFrame_.count(key->windowNumber()) || key == pendingKey_) {
        lastKey_ = key;
        pendingKey_ = nullptr;
    } else {
        pendingKey_ = key;
    }
    drawQuestion();
}

namespace {

// ImGui keeps each window's child windows right after it (ImGui::EndFrame sorts them so);
// after the roots have moved, the same order again.
void addWithChildren(ImVector<ImGuiWindow*>& out, ImGuiWindow* window) {
    out.push_back(window);
    if (!window->Active) return;
    for (ImGuiWindow* child : window->DC.ChildWindows)
        if (child->Active) addWithChildren(out, child);
}

}  // namespace

void GuiCore::endFrame() {
    ImGui::EndFrame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // A press on a window focused it in ImGui just now: it becomes the model's key window
    // at once, so it is stacked where the model puts it from this frame on.
    if (g.NavWindow && !question_)
        for (const Drawn& d : drawn_)
            if (d.imgui == g.NavWindow->RootWindow && !d.window->isKeyWindow() && stillOpen(d.window)) {
                d.window->makeKeyAndOrderFront();
                lastKey_ = d.window;
                break;
            }
    // The model's order, back to front: levels first, then the order windows came forward.
    std::vector<Window*> order = Application::shared().visibleWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (const Drawn& d : drawn_) {
            if (d.window != *it) continue;
            for (ImGuiWindow* drawer : d.drawers) ImGui::BringWindowToDisplayFront(drawer);
            ImGui::BringWindowToDisplayFront(d.imgui);
        }
    // Over every window: the menu bar, then the open menus and pop-ups in the order they
    // opened (a modal question is the last of them), then tooltips.
    if (ImGuiWindow* bar = ImGui::FindWindowByName("##MainMenuBar"); bar && bar->Active)
        ImGui::BringWindowToDisplayFront(bar);
    for (const ImGuiPopupData& popup : g.OpenPopupStack)
        if (popup.Window) ImGui::BringWindowToDisplayFront(popup.Window);
    std::vector<ImGuiWindow*> tips;
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_Tooltip)) tips.push_back(w);
    for (ImGuiWindow* w : tips) ImGui::BringWindowToDisplayFront(w);
    ImVector<ImGuiWindow*> sorted;
    sorted.reserve(g.Windows.Size);
    for (ImGuiWindow* w : g.Windows)
        if (!(w->Active && (w->Flags & ImGuiWindowFlags_ChildWindow))) addWithChildren(sorted, w);
    if (sorted.Size == g.Windows.Size) g.Windows.swap(sorted);
}

// ---- Windows and drawers ---------------------------------------------------------------

Rect GuiCore::clientRectOf(const Window& w) const {
    const Rect f = w.frame();
    const double strip = w.isBorderless() ? 0 : kTitleBarHeight;
    const double menu = w.showsMenuBar() ? kMenuBarHeight : 0;
    return {{f.minX(), screenHeight_ - f.maxY() + strip - menu},
            {f.size.width, f.size.height - strip + menu}};
}

Rect GuiCore::frameFromClient(const Window& w, const Rect& client) const {
    const double strip = w.isBorderless() ? 0 : kTitleBarHeight;
    const double menu = w.showsMenuBar() ? kMenuBarHeight : 0;
    const double height = client.size.height - menu + strip;
    const double top = screenHeight_ - (client.origin.y + menu - strip);
    return {{client.origin.x, top - height}, {client.size.width, height}};
}

void GuiCore::drawWindow(Window& w) {
    const bool own = surface_ == Surface::PerWindow;
    const double H = screenHeight_;
    const Rect f = w.frame();
    // Where ImGui keeps the window: the whole frame on one surface, the client area on a
    // window of its own (the window manager draws the title bar).
    const Rect place = own ? clientRectOf(w) : Rect{{f.origin.x, H - f.maxY()}, f.size};
    auto applied = appliedFrames_.find(w.windowNumber());
    if (applied == appliedFrames_.end() || applied->second != place) {
        ImGui::SetNextWindowPos(
            ImVec2(static_cast<float>(place.origin.x), static_cast<float>(place.origin.y)));
        ImGui::SetNextWindowSize(
            ImVec2(static_cast<float>(place.size.width), static_cast<float>(place.size.height)));
    }
    if (w.isKeyWindow() && lastKey_ != &w) ImGui::SetNextWindowFocus();

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    bool borderless = w.isBorderless();
    if (borderless || own) flags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize;
    if (!(w.styleMask() & NSResizableWindowMask)) flags |= ImGuiWindowFlags_NoResize;
    if (w.ignoresMouseEvents()) flags |= ImGuiWindowFlags_NoInputs;
    // A window of its own moves with the window manager, but for a borderless one that the
    // user drags by its content.
    if ((borderless || own) && !(borderless && w.isMovableByWindowBackground()))
        flags |= ImGuiWindowFlags_NoMove;
    const bool menuBar = own && w.showsMenuBar();
    if (menuBar) flags |= ImGuiWindowFlags_MenuBar;
    // While a window runs as a modal panel, the others (but its sheets) take no input.
    if (modalWindow_ && modalWindow_ != &w && w.sheetParent() != modalWindow_ && stillOpen(modalWindow_))
        flags |= ImGuiWindowFlags_NoInputs;

    Color bg = w.backgroundColor();
    if (!w.isOpaque() && bg.alpha <= 0) flags |= ImGuiWindowFlags_NoBackground;
    // On a window of its own the window system applies the window's opacity.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, own ? 1.0f : static_cast<float>(w.alphaValue()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, borderless || own ? 0.0f : 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          ImVec4(static_cast<float>(bg.red), static_cast<float>(bg.green),
                                 static_cast<float>(bg.blue), static_cast<float>(bg.alpha)));
    bool open = true;
    bool closable = !borderless && !own && (w.styleMask() & NSClosableWindowMask);
    std::string name = w.title() + "###window" + std::to_string(w.windowNumber());
    // Controls sit at their frames; menus and pop-ups opened inside keep their padding.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool shown = ImGui::Begin(name.c_str(), closable ? &open : nullptr, flags);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    drawn_.push_back({&w, ImGui::GetCurrentWindow(), {}});

    ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
    const Rect nowPlace{{p.x, p.y}, {s.x, s.y}};
    auto differs = [](double a, double b) { return std::fabs(a - b) > 0.5; };
    if (differs(nowPlace.origin.x, place.origin.x) || differs(nowPlace.origin.y, place.origin.y) ||
        differs(nowPlace.size.width, place.size.width) || differs(nowPlace.size.height, place.size.height))
        // The user moved or resized it.
        w.setFrame(own ? frameFromClient(w, nowPlace) : Rect{{p.x, H - p.y - s.y}, {s.x, s.y}});
    appliedFrames_[w.windowNumber()] =
        own ? clientRectOf(w) : Rect{{w.frame().origin.x, H - w.frame().maxY()}, w.frame().size};

    // A click on a window brings it to the front and makes it the key window, in the
    // model as on the screen.
    // A window the program made key since the last frame (one a click opened) keeps that:
    // the window clicked still holding the focus is no new click.
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !w.isKeyWindow() &&
        Application::shared().keyWindow() == lastKey_)
        w.makeKeyAndOrderFront();

    if (menuBar && ImGui::BeginMenuBar()) {
        notingMenuCenters_ = &w == menuWindow_;
        drawMenuBarItems();
        notingMenuCenters_ = true;
        ImGui::EndMenuBar();
    }
    if (shown) {
        float title = borderless ? 0.0f : ImGui::GetFrameHeight();
        if (own) title = menuBar ? ImGui::GetCurrentWindow()->MenuBarHeight() : 0.0f;
        Place at{ImVec2(p.x, p.y + title), s.y - title, &w};
        drawTree(w.contentView(), at.rootTopLeft, at.rootHeight, &w);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    if (!open) {
        Window* raw = &w;
        defer([raw] {
            if (stillOpen(raw)) raw->performClose();
        });
    }
}

void GuiCore::drawDrawer(Window& w, Drawer& d, int index) {
    Rect f = d.frameOnScreen();
    std::string name = "###drawer" + std::to_string(w.windowNumber()) + "_" + std::to_string(index);
    // Placed by the model unless the user is resizing it; then the new size goes back
    // through the drawer's own resizing (delegate and limits).
    auto applied = appliedDrawerFrames_.find(name);
    if (applied == appliedDrawerFrames_.end() || applied->second != f) {
        ImGui::SetNextWindowPos(
            ImVec2(static_cast<float>(f.origin.x), static_cast<float>(screenHeight_ - f.maxY())));
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(f.size.width), static_cast<float>(f.size.height)));
    }
    bool sideways = d.edge() == RectEdge::MinX || d.edge() == RectEdge::MaxX;
    bool resizable = sideways ? d.minContentSize().width < d.maxContentSize().width
                              : d.minContentSize().height < d.maxContentSize().height;
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar;
    if (!resizable) flags |= ImGuiWindowFlags_NoResize;
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, static_cast<float>(w.alphaValue()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool shown = ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    if (!drawn_.empty() && drawn_.back().window == &w) drawn_.back().drawers.push_back(ImGui::GetCurrentWindow());
    ImVec2 size = ImGui::GetWindowSize();
    if (applied != appliedDrawerFrames_.end() && applied->second == f) {
        double along = sideways ? size.x : size.y;
        double now = sideways ? f.size.width : f.size.height;
        if (std::fabs(along - now) > 0.5) {
            Size asked = d.contentSize();
            (sideways ? asked.width : asked.height) = along;
            Drawer* raw = &d;
            Window* parent = &w;
            defer([raw, parent, asked] {
                if (stillOpen(parent)) raw->resizeContent(asked);
            });
        }
    }
    appliedDrawerFrames_[name] = f;
    if (shown) {
        d.contentView().setFrameSize(f.size);
        ImVec2 p = ImGui::GetWindowPos();
        drawTree(d.contentView(), p, f.size.height, &w);
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

void GuiCore::drawTree(View& view, const ImVec2& rootTopLeft, double rootHeight, Window* window) {
    if (view.isHidden()) return;
    Rect r = view.frameInWindow();
    ImVec2 topLeft(rootTopLeft.x + static_cast<float>(r.origin.x),
                   rootTopLeft.y + static_cast<float>(rootHeight - r.maxY()));
    ImVec2 size(static_cast<float>(r.size.width), static_cast<float>(r.size.height));
    centers_[&view] = {topLeft.x + size.x / 2, topLeft.y + size.y / 2};
    ImGui::PushID(&view);
    Control* control = dynamic_cast<Control*>(&view);
    bool disabled = control && !control->isEnabled();
    if (disabled) ImGui::BeginDisabled();
    if (view.drawsContent()) {
        // Mouse events go to the view through its window, in window coordinates.
        ImGui::SetCursorScreenPos(topLeft);
        ImGui::InvisibleButton("##content", ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                   ImGuiButtonFlags_MouseButtonMiddle);
        auto it = textures_.find(&view);
        ImDrawList* list = ImGui::GetWindowDrawList();
        ImVec2 bottomRight(topLeft.x + size.x, topLeft.y + size.y);
        if (it != textures_.end() && it->second.id)
            // White tinted by the window's alpha, so translucent windows show their images so.
            list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(it->second.id)), topLeft,
                           bottomRight, ImVec2(0, 0), ImVec2(1, 1), ImGui::GetColorU32(ImVec4(1, 1, 1, 1)));
        else
            list->AddRectFilled(topLeft, bottomRight, IM_COL32(60, 60, 60, 255));
        if (window) {
            ImVec2 m = ImGui::GetIO().MousePos;
            Point at{m.x - rootTopLeft.x, rootHeight - (m.y - rootTopLeft.y)};
            auto send = [this, window, at](EventType type, int clicks) {
                Event e = Event::mouse(type, at, heldModifierFlags(), clicks);
                defer([window, e] {
                    if (stillOpen(window)) window->sendEvent(e);
                });
            };
            // Press, drag and release of each button, as the view's own events.
            struct ButtonEvents {
                int button;
                EventType down, dragged, up;
            };
            static constexpr ButtonEvents kButtons[] = {
                {0, EventType::LeftMouseDown, EventType::LeftMouseDragged, EventType::LeftMouseUp},
                {1, EventType::RightMouseDown, EventType::RightMouseDragged, EventType::RightMouseUp},
                {2, EventType::OtherMouseDown, EventType::OtherMouseDragged, EventType::OtherMouseUp},
            };
            const bool moved = ImGui::GetIO().MouseDelta.x != 0 || ImGui::GetIO().MouseDelta.y != 0;
            for (const ButtonEvents& b : kButtons) {
                if (ImGui::IsItemActivated() && ImGui::IsMouseClicked(b.button))
                    send(b.down, ImGui::IsMouseDoubleClicked(b.button) ? 2 : 1);
                else if (ImGui::IsItemActive() && ImGui::IsMouseDragging(b.button, 0.0f) && moved)
                    send(b.dragged, 1);
                if (ImGui::IsItemDeactivated() && ImGui::IsMouseReleased(b.button)) send(b.up, 1);
            }
            if (ImGui::IsItemHovered() && ImGui::GetIO().MouseWheel != 0) {
                Event e = Event::mouse(EventType::ScrollWheel, at);
                e.deltaY = ImGui::GetIO().MouseWheel;
                defer([window, e] {
                    if (stillOpen(window)) window->sendEvent(e);
                });
            }
        }
    } else {
        drawView(view, topLeft, size, window);
    }
    if (disabled) ImGui::EndDisabled();
    // Files dragged over a view that takes them: it says so with a ring.
    if (&view == dropTarget_)
        ImGui::GetWindowDrawList()->AddRect(topLeft, ImVec2(topLeft.x + size.x, topLeft.y + size.y),
                                            IM_COL32(60, 120, 230, 255), 0.0f, 0, 3.0f);
    // A scroll view shows its document only inside its content rectangle; what lies outside
    // is neither drawn nor clickable.
    const bool clips = view.kind() == ViewKind::ScrollView;
    if (clips) {
        Rect c = static_cast<ScrollView&>(view).contentRect();
        ImVec2 min(topLeft.x + static_cast<float>(c.origin.x),
                   topLeft.y + static_cast<float>(r.size.height - c.maxY()));
        ImGui::PushClipRect(
            min, ImVec2(min.x + static_cast<float>(c.size.width), min.y + static_cast<float>(c.size.height)),
            true);
    }
    // Matrices and tables draw their own cells.
    if (view.kind() != ViewKind::Matrix && view.kind() != ViewKind::TableView)
        for (auto& sub : view.subviews()) drawTree(*sub, rootTopLeft, rootHeight, window);
    if (clips) ImGui::PopClipRect();
    ImGui::PopID();
}

// The model's selection over a text view that is not being edited (ImGui shows only its
// own selection while editing), and the scroll the model asked for. Lines are not wrapped.
void GuiCore::drawTextSelection(TextView& t, const ImVec2& topLeft, const ImVec2& size) {
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    if (parent->DC.ChildWindows.empty()) return;
    ImGuiWindow* child = parent->DC.ChildWindows.back();
    const std::string& text = t.string();
    const float lineHeight = ImGui::GetTextLineHeight();
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    // Line and column start of a character position.
    auto place = [&](size_t chars, float& x, float& y) {
        const size_t byte = utf8::byteOffset(text, chars);
        const size_t lineStart = text.rfind('\n', byte == 0 ? std::string::npos : byte - 1);
        const size_t from = lineStart == std::string::npos || byte == 0 ? 0 : lineStart + 1;
        y = static_cast<float>(std::count(text.begin(), text.begin() + static_cast<long>(from), '\n')) *
            lineHeight;
        x = ImGui::CalcTextSize(text.data() + from, text.data() + byte).x;
    };
    if (auto request = t.takeScrollRequest()) {
        float x, y;
        place(request->location, x, y);
        const float visible = size.y - 2 * pad.y;
        if (y < child->Scroll.y || y + lineHeight > child->Scroll.y + visible)
            ImGui::SetScrollY(child, std::max(0.0f, y - visible / 2));
    }
    const TextRange sel = t.selectedRange();
    if (sel.length == 0) return;
    float x0, y0, x1, y1;
    place(sel.location, x0, y0);
    place(sel.end(), x1, y1);
    if (y0 != y1) x1 = x0 + ImGui::CalcTextSize(" ").x;  // several lines: mark the start
    const ImVec2 origin(topLeft.x + pad.x - child->Scroll.x, topLeft.y + pad.y - child->Scroll.y);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(topLeft, ImVec2(topLeft.x + size.x, topLeft.y + size.y), true);
    list->AddRectFilled(ImVec2(origin.x + x0, origin.y + y0),
                        ImVec2(origin.x + x1, origin.y + y0 + lineHeight), IM_COL32(70, 130, 230, 90));
    list->PopClipRect();
}

// ---- Views by kind ---------------------------------------------------------------------

void GuiCore::drawView(View& view, const ImVec2& topLeft, const ImVec2& size, Window* window) {
    (void)window;
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImVec2 bottomRight(topLeft.x + size.x, topLeft.y + size.y);
    ImGui::SetCursorScreenPos(topLeft);
    switch (view.kind()) {
        case ViewKind::Plain:
        case ViewKind::Custom:
        case ViewKind::MenuItem: break;

        case ViewKind::Box: {
            auto& box = static_cast<Box&>(view);
            float half = ImGui::GetFontSize() / 2;
            list->AddRect(ImVec2(topLeft.x, topLeft.y + half), bottomRight, IM_COL32(150, 150, 150, 255));
            if (!box.title().empty()) {
                ImVec2 at(topLeft.x + 8, topLeft.y);
                ImVec2 ts = ImGui::CalcTextSize(box.title().c_str());
                list->AddRectFilled(at, ImVec2(at.x + ts.x + 4, at.y + ts.y),
                                    ImGui::GetColorU32(ImGuiCol_WindowBg));
                list->AddText(ImVec2(at.x + 2, at.y), ImGui::GetColorU32(ImGuiCol_Text), box.title().c_str());
            }
            break;
        }

        case ViewKind::Button: {
            auto& b = static_cast<Button&>(view);
            bool clicked = false;
            if (b.buttonType() == ButtonType::Switch) {
                bool on = b.state() == NSOnState;
                clicked = ImGui::Checkbox(b.title().c_str(), &on);
            } else if (b.buttonType() == ButtonType::Radio) {
                clicked = ImGui::RadioButton(b.title().c_str(), b.state() == NSOnState);
            } else {
                bool lit = b.hasState() && b.state() == NSOnState;
                if (lit)
                    ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
                const std::string& title =
                    (lit && !b.alternateTitle().empty()) ? b.shownAlternateTitle() : b.shownTitle();
                clicked = ImGui::Button(title.c_str(), size);
                if (lit) ImGui::PopStyleColor();
            }
            if (clicked) {
                Button* raw = &b;
                defer([raw] { raw->performClick(); });
            }
            break;
        }

        case ViewKind::PopUpButton: {
            auto& pop = static_cast<PopUpButton&>(view);
            ImGui::SetNextItemWidth(size.x);
            std::string preview = pop.pullsDown() ? pop.itemTitleAtIndex(0) : pop.titleOfSelectedItem();
            if (ImGui::BeginCombo("##popup", preview.c_str())) {
                for (int i = 0; i < pop.numberOfItems(); ++i) {
                    MenuItem* item = pop.itemAtIndex(i);
                    if (pop.pullsDown() && i == 0) continue;
                    if (item->isSeparatorItem()) {
                        ImGui::Separator();
                        continue;
                    }
                    if (item->isHidden()) continue;
                    ImGui::PushID(i);
                    if (ImGui::Selectable(item->title().c_str(), i == pop.indexOfSelectedItem(),
                                          item->isEnabled() ? 0 : ImGuiSelectableFlags_Disabled)) {
                        PopUpButton* raw = &pop;
                        defer([raw, i] { raw->clickItemAtIndex(i); });
                    }
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            break;
        }

        case ViewKind::Slider: {
            auto& s = static_cast<Slider&>(view);
            double v = s.doubleValue(), lo = s.minValue(), hi = s.maxValue();
            // A slider shows no number, as the window system's do: the field beside it
            // shows the value the way its owner formats it.
            bool changed =
                s.isVertical()
                    ? ImGui::VSliderScalar("##slider", size, ImGuiDataType_Double, &v, &lo, &hi, "")
                    : (ImGui::SetNextItemWidth(size.x),
                       ImGui::SliderScalar("##slider", ImGuiDataType_Double, &v, &lo, &hi, ""));
            if (changed) s.setDoubleValue(v);
            Slider* raw = &s;
            if ((changed && s.isContinuous()) || (!s.isContinuous() && ImGui::IsItemDeactivatedAfterEdit()))
                defer([this, raw] {
                    if (beforeMenuAction_) beforeMenuAction_();
                    raw->sendAction();
                });
            break;
        }

        case ViewKind::TextField: {
            auto& t = static_cast<TextField&>(view);
            if (t.isEditable()) {
                std::string& buffer = editBuffers_[&view];
                ImGui::SetNextItemWidth(size.x);
                ImGuiInputTextFlags flags = t.isSecure() ? ImGuiInputTextFlags_Password : 0;
                bool enter =
                    ImGui::InputText("##text", &buffer, flags | ImGuiInputTextFlags_EnterReturnsTrue);
                bool active = ImGui::IsItemActive();
                if (enter || ImGui::IsItemDeactivatedAfterEdit()) {
                    TextField* raw = &t;
                    std::string text = buffer;
                    defer([raw, text] { raw->userEdit(text); });
                } else if (!active) {
                    buffer = t.stringValue();
                }
            } else {
                if (t.drawsBackground())
                    list->AddRectFilled(topLeft, bottomRight, toColor(t.backgroundColor()));
                if (t.isBordered()) list->AddRect(topLeft, bottomRight, IM_COL32(150, 150, 150, 255));
                std::string text = t.stringValue();
                ImVec2 ts = ImGui::CalcTextSize(text.c_str());
                float x = topLeft.x + 2;
                if (t.alignment() == Control::Alignment::Center) x = topLeft.x + (size.x - ts.x) / 2;
                if (t.alignment() == Control::Alignment::Right) x = bottomRight.x - ts.x - 2;
                list->PushClipRect(topLeft, bottomRight, true);
                list->AddText(ImVec2(x, topLeft.y + std::max(0.0f, (size.y - ts.y) / 2)),
                              toColor(t.textColor()), text.c_str());
                list->PopClipRect();
            }
            break;
        }

        case ViewKind::TextView: {
            auto& t = static_cast<TextView&>(view);
            if (TextStorage* storage = t.textStorage()) {
                drawTextStorage(*storage, size);
                break;
            }
            std::string& buffer = editBuffers_[&view];
            bool active = false;
            ImGuiInputTextFlags flags = t.isEditable() ? 0 : ImGuiInputTextFlags_ReadOnly;
            // The user's selection (byte offsets while editing) goes back to the model.
            std::pair<int, int> picked{-1, -1};
            ImGui::InputTextMultiline(
                "##textview", &buffer, size, flags | ImGuiInputTextFlags_CallbackAlways,
                [](ImGuiInputTextCallbackData* data) {
                    *static_cast<std::pair<int, int>*>(data->UserData) = {
                        std::min(data->SelectionStart, data->SelectionEnd),
                        std::max(data->SelectionStart, data->SelectionEnd)};
                    return 0;
                },
                &picked);
            active = ImGui::IsItemActive();
            if (active && picked.first >= 0) {
                const std::string_view b(buffer);
                const size_t from = utf8::length(b.substr(0, static_cast<size_t>(picked.first)));
                const size_t to = utf8::length(b.substr(0, static_cast<size_t>(picked.second)));
                const TextRange range{from, to - from};
                if (range != t.selectedRange()) {
                    TextView* raw = &t;
                    defer([raw, range] { raw->userSelect(range); });
                }
            }
            if (t.isEditable() && ImGui::IsItemDeactivatedAfterEdit()) {
                TextView* raw = &t;
                std::string text = buffer;
                defer([raw, text] { raw->userEdit(text); });
            } else if (!active) {
                buffer = t.string();
                drawTextSelection(t, topLeft, size);
            }
            break;
        }

        case ViewKind::SplitView: {
            auto& split = static_cast<SplitView&>(view);
            const int dividers = static_cast<int>(split.subviews().size()) - 1;
            for (int d = 0; d < dividers; ++d) {
                const float at = static_cast<float>(split.positionOfDivider(d));
                const float thick = static_cast<float>(split.dividerThickness());
                ImVec2 a = split.isVertical() ? ImVec2(topLeft.x + at, topLeft.y)
                                              : ImVec2(topLeft.x, topLeft.y + at);
                ImVec2 b = split.isVertical() ? ImVec2(a.x + thick, bottomRight.y)
                                              : ImVec2(bottomRight.x, a.y + thick);
                list->AddRectFilled(a, b, IM_COL32(200, 200, 200, 255));
                const ImVec2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
                list->AddCircleFilled(mid, 2.0f, IM_COL32(120, 120, 120, 255));
                ImGui::SetCursorScreenPos(a);
                ImGui::PushID(d);
                ImGui::InvisibleButton("##divider",
                                       ImVec2(std::max(b.x - a.x, 1.0f), std::max(b.y - a.y, 1.0f)));
                if (ImGui::IsItemActive() && ImGui::IsMouseDragging(0, 0.0f)) {
                    const ImVec2 m = ImGui::GetIO().MousePos;
                    const double position = split.isVertical() ? m.x - topLeft.x : m.y - topLeft.y;
                    SplitView* raw = &split;
                    defer([raw, position, d] { raw->setPosition(position, d); });
                }
                if (ImGui::IsItemHovered() || ImGui::IsItemActive())
                    ImGui::SetMouseCursor(split.isVertical() ? ImGuiMouseCursor_ResizeEW
                                                             : ImGuiMouseCursor_ResizeNS);
                ImGui::PopID();
            }
            break;
        }

        case ViewKind::Matrix: {
            auto& m = static_cast<Matrix&>(view);
            if (m.numberOfRows() == 0 || m.numberOfColumns() == 0) break;
            float cw = size.x / m.numberOfColumns(), ch = size.y / m.numberOfRows();
            for (int r = 0; r < m.numberOfRows(); ++r)
                for (int c = 0; c < m.numberOfColumns(); ++c) {
                    Button* cell = m.cellAtRow(r, c);
                    ImGui::PushID(r * m.numberOfColumns() + c);
                    ImGui::SetCursorScreenPos(ImVec2(topLeft.x + c * cw, topLeft.y + r * ch));
                    bool clicked = false;
                    if (cell->buttonType() == ButtonType::Radio) {
                        clicked = ImGui::RadioButton(cell->title().c_str(), cell->state() == NSOnState);
                    } else if (cell->buttonType() == ButtonType::Switch) {
                        bool on = cell->state() == NSOnState;
                        clicked = ImGui::Checkbox(cell->title().c_str(), &on);
                    } else {
                        // A cell that is on shows pressed.
                        const bool on = cell->state() == NSOnState;
                        if (on)
                            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_ButtonActive));
                        clicked = ImGui::Button(cell->title().c_str(), ImVec2(cw - 2, ch - 2));
                        if (on) ImGui::PopStyleColor();
                    }
                    if (clicked) {
                        Matrix* raw = &m;
                        defer([raw, r, c] { raw->clickCellAtRow(r, c); });
                    }
                    ImGui::PopID();
                }
            break;
        }

        case ViewKind::Stepper: {
            auto& s = static_cast<Stepper&>(view);
            Stepper* raw = &s;
            float h = std::max(size.y / 2, 8.0f);
            // The halves are too small for text: each carries a triangle pointing its way.
            auto arrow = [list](bool up) {
                const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                const float cx = (a.x + b.x) / 2, half = std::min(b.x - a.x, b.y - a.y) * 0.3f;
                const float top = (a.y + b.y) / 2 - half / 2, bottom = top + half;
                const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
                if (up)
                    list->AddTriangleFilled(ImVec2(cx, top), ImVec2(cx + half, bottom),
                                            ImVec2(cx - half, bottom), color);
                else
                    list->AddTriangleFilled(ImVec2(cx - half, top), ImVec2(cx + half, top),
                                            ImVec2(cx, bottom), color);
            };
            ImGui::SetCursorScreenPos(topLeft);
            if (ImGui::Button("##up", ImVec2(size.x, h))) defer([raw] { raw->clickUp(); });
            arrow(true);
            ImGui::SetCursorScreenPos(ImVec2(topLeft.x, topLeft.y + h));
            if (ImGui::Button("##down", ImVec2(size.x, h))) defer([raw] { raw->clickDown(); });
            arrow(false);
            break;
        }

        case ViewKind::LevelIndicator: {
            auto& l = static_cast<LevelIndicator&>(view);
            double span = l.maxValue() - l.minValue();
            double fraction = span != 0 ? (l.doubleValue() - l.minValue()) / span : 0;
            ImU32 color = IM_COL32(60, 180, 60, 255);
            if (l.criticalValue() > 0 && l.doubleValue() >= l.criticalValue())
                color = IM_COL32(210, 50, 40, 255);
            else if (l.warningValue() > 0 && l.doubleValue() >= l.warningValue())
                color = IM_COL32(230, 190, 40, 255);
            list->AddRectFilled(topLeft, bottomRight, IM_COL32(220, 220, 220, 255));
            list->AddRectFilled(
                topLeft, ImVec2(topLeft.x + static_cast<float>(size.x * fraction), bottomRight.y), color);
            list->AddRect(topLeft, bottomRight, IM_COL32(140, 140, 140, 255));
            break;
        }

        case ViewKind::ProgressIndicator: {
            auto& p = static_cast<ProgressIndicator&>(view);
            double span = p.maxValue() - p.minValue();
            float fraction = span != 0 ? static_cast<float>((p.doubleValue() - p.minValue()) / span) : 0.0f;
            if (p.isIndeterminate()) {
                animating_ = true;
                float t = static_cast<float>(std::fmod(ImGui::GetTime(), 1.0));
                list->AddRectFilled(topLeft, bottomRight, IM_COL32(220, 220, 220, 255));
                float x = topLeft.x + t * size.x * 0.75f;
                list->AddRectFilled(ImVec2(x, topLeft.y), ImVec2(x + size.x * 0.25f, bottomRight.y),
                                    IM_COL32(80, 130, 220, 255));
            } else {
                ImGui::ProgressBar(fraction, size, "");
            }
            break;
        }

        case ViewKind::TabView: {
            auto& tabs = static_cast<TabView&>(view);
            // ImGui changes the selected tab one frame after it is asked to; while the
            // model's choice is being applied, differences are not user clicks.
            TabSync& state = tabSync_[&view];
            int want = tabs.indexOfSelectedTabViewItem();
            if (want != state.lastWant) state.pending = true;  // changed by code (or first seen)
            state.lastWant = want;
            bool& sync = state.pending;
            int current = -1;
            if (ImGui::BeginTabBar("##tabs")) {
                for (int i = 0; i < tabs.numberOfTabViewItems(); ++i) {
                    const TabViewItem* item = tabs.tabViewItemAtIndex(i);
                    ImGuiTabItemFlags flags = (sync && i == want) ? ImGuiTabItemFlags_SetSelected : 0;
                    std::string label = item->label + "###tab" + std::to_string(i);
                    if (ImGui::BeginTabItem(label.c_str(), nullptr, flags)) {
                        current = i;
                        ImGui::EndTabItem();
                    }
                }
                ImGui::EndTabBar();
            }
            if (current == want || current < 0) {
                sync = false;
            } else if (!sync) {
                TabView* raw = &tabs;
                // The click reaches the tab view as every other click reaches its view, with
                // the keys held (a shift-click on some tabs plays their change slowly).
                const ImVec2 m = ImGui::GetIO().MousePos;
                const Rect inWindow = tabs.frameInWindow();
                const Event click = Event::mouse(
                    EventType::LeftMouseDown,
                    Point{inWindow.origin.x + (m.x - topLeft.x), inWindow.origin.y + (size.y - (m.y - topLeft.y))},
                    heldModifierFlags());
                defer([raw, current, click] {
                    raw->mouseDown(click);
                    raw->clickTabAtIndex(current);
                });
                sync = true;
            }
            break;
        }

        case ViewKind::ComboBox: {
            auto& box = static_cast<ComboBox&>(view);
            std::string& buffer = editBuffers_[&view];
            const float arrow = ImGui::GetFrameHeight();
            ImGui::SetNextItemWidth(std::max(1.0f, size.x - arrow));
            const bool enter = ImGui::InputText("##combotext", &buffer, ImGuiInputTextFlags_EnterReturnsTrue);
            const bool active = ImGui::IsItemActive();
            if (enter || ImGui::IsItemDeactivatedAfterEdit()) {
                ComboBox* raw = &box;
                std::string text = buffer;
                defer([raw, text] { raw->userEdit(text); });
            } else if (!active) {
                buffer = box.stringValue();
            }
            ImGui::SameLine(0, 0);
            if (ImGui::BeginCombo("##comboitems", nullptr, ImGuiComboFlags_NoPreview)) {
                for (int i = 0; i < box.numberOfItems(); ++i) {
                    ImGui::PushID(i);
                    if (ImGui::Selectable(box.items()[static_cast<size_t>(i)].c_str(),
                                          i == box.indexOfSelectedItem())) {
                        ComboBox* raw = &box;
                        defer([raw, i] { raw->userSelectItem(i); });
                    }
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            break;
        }

        case ViewKind::Browser: drawBrowser(static_cast<Browser&>(view), topLeft, size); break;

        case ViewKind::ColorWell: {
            auto& well = static_cast<ColorWell&>(view);
            Color c = well.color();
            ImVec4 col(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                       static_cast<float>(c.alpha));
            ImGuiColorEditFlags flags = ImGuiColorEditFlags_AlphaPreviewHalf | ImGuiColorEditFlags_AlphaBar;
            if (!well.isBordered()) flags |= ImGuiColorEditFlags_NoBorder;
            if (ImGui::ColorButton("##well", col, flags, size)) ImGui::OpenPopup("##picker");
            if (ImGui::BeginPopup("##picker")) {
                float rgba[4] = {col.x, col.y, col.z, col.w};
                if (ImGui::ColorPicker4("##pick", rgba, ImGuiColorEditFlags_AlphaBar)) {
                    ColorWell* raw = &well;
                    Color picked{rgba[0], rgba[1], rgba[2], rgba[3]};
                    defer([raw, picked] { raw->userPick(picked); });
                }
                ImGui::EndPopup();
            }
            break;
        }

        case ViewKind::ScrollView: {
            auto& scroll = static_cast<ScrollView&>(view);
            View* doc = scroll.documentView();
            if (!doc) break;
            ScrollView* raw = &scroll;
            const Rect content = scroll.contentRect();
            const Rect seen = scroll.documentVisibleRect();
            const Size whole = doc->frame().size;
            if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
                ImGui::IsMouseHoveringRect(topLeft, bottomRight)) {
                float wheel = ImGui::GetIO().MouseWheel, wheelH = ImGui::GetIO().MouseWheelH;
                if (wheel != 0 || wheelH != 0)
                    defer([raw, wheel, wheelH] { raw->scrollByLines(-wheelH, wheel); });
            }
            // One scroller per direction the document overflows: a track and a thumb the
            // size of the visible share, dragged by the mouse.
            auto scroller = [&](bool vertical) {
                const float w = static_cast<float>(ScrollView::kScrollerWidth);
                const float length = vertical ? static_cast<float>(content.size.height)
                                              : static_cast<float>(content.size.width);
                const double span = vertical ? whole.height : whole.width;
                const double shown = vertical ? seen.size.height : seen.size.width;
                if (length <= 0 || span <= shown) return;
                ImVec2 track =
                    vertical ? ImVec2(bottomRight.x - w, topLeft.y) : ImVec2(topLeft.x, bottomRight.y - w);
                ImVec2 trackSize = vertical ? ImVec2(w, length) : ImVec2(length, w);
                ImGui::SetCursorScreenPos(track);
                ImGui::InvisibleButton(vertical ? "##vscroll" : "##hscroll", trackSize);
                const float thumb = std::max(16.0f, static_cast<float>(length * shown / span));
                // Vertical: the thumb's top follows the visible part's top (y grows upwards).
                const double fromStart = vertical ? span - (seen.origin.y + shown) : seen.origin.x;
                const float at = static_cast<float>((length - thumb) * fromStart / (span - shown));
                ImVec2 a = vertical ? ImVec2(track.x + 3, track.y + at) : ImVec2(track.x + at, track.y + 3);
                ImVec2 b =
                    vertical ? ImVec2(track.x + w - 3, a.y + thumb) : ImVec2(a.x + thumb, track.y + w - 3);
                list->AddRectFilled(track, ImVec2(track.x + trackSize.x, track.y + trackSize.y),
                                    ImGui::GetColorU32(ImGuiCol_ScrollbarBg));
                list->AddRectFilled(a, b,
                                    ImGui::GetColorU32(ImGui::IsItemActive() ? ImGuiCol_ScrollbarGrabActive
                                                                             : ImGuiCol_ScrollbarGrab),
                                    4.0f);
                if (ImGui::IsItemActive()) {
                    ImVec2 m = ImGui::GetIO().MousePos;
                    float along = vertical ? m.y - track.y : m.x - track.x;
                    double share =
                        std::clamp((along - thumb / 2) / std::max(1.0f, length - thumb), 0.0f, 1.0f);
                    double offset = share * (span - shown);
                    Point to =
                        vertical ? Point{seen.origin.x, span - shown - offset} : Point{offset, seen.origin.y};
                    defer([raw, to] { raw->scrollToPoint(to); });
                }
            };
            if (scroll.hasVerticalScroller()) scroller(true);
            if (scroll.hasHorizontalScroller()) scroller(false);
            // Rulers: ticks every 10 points of the document, numbers every 50, and the
            // lines a client echoes on them.
            const double hThick = scroll.horizontalRulerThickness(), vThick = scroll.verticalRulerThickness();
            const ImU32 rulerBg = IM_COL32(236, 236, 236, 255), tick = IM_COL32(90, 90, 90, 255);
            const ImU32 echo = IM_COL32(220, 40, 40, 255);
            const double docHeight = whole.height;
            const double visibleTop = docHeight - (seen.origin.y + seen.size.height);
            if (const RulerView* ruler = scroll.horizontalRulerView(); ruler && hThick > 0) {
                const ImVec2 a(topLeft.x + static_cast<float>(vThick), topLeft.y);
                const ImVec2 b(bottomRight.x, topLeft.y + static_cast<float>(hThick));
                list->AddRectFilled(a, b, rulerBg);
                list->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), tick);
                list->PushClipRect(a, b, true);
                for (double v = std::floor(seen.origin.x / 10) * 10; v <= seen.origin.x + seen.size.width;
                     v += 10) {
                    const float x = a.x + static_cast<float>(v - seen.origin.x);
                    const bool major = std::fmod(v, 50.0) == 0;
                    list->AddLine(ImVec2(x, b.y - (major ? 9.0f : 4.0f)), ImVec2(x, b.y), tick);
                    if (major && std::fmod(v, 100.0) == 0)
                        list->AddText(ImVec2(x + 2, a.y), tick, std::to_string(static_cast<int>(v)).c_str());
                }
                for (double at : ruler->rulerlines())
                    list->AddLine(ImVec2(a.x + static_cast<float>(at), a.y),
                                  ImVec2(a.x + static_cast<float>(at), b.y), echo);
                list->PopClipRect();
            }
            if (const RulerView* ruler = scroll.verticalRulerView(); ruler && vThick > 0) {
                const ImVec2 a(topLeft.x, topLeft.y + static_cast<float>(hThick));
                const ImVec2 b(topLeft.x + static_cast<float>(vThick), bottomRight.y);
                list->AddRectFilled(a, b, rulerBg);
                list->AddLine(ImVec2(b.x - 1, a.y), ImVec2(b.x - 1, b.y), tick);
                list->PushClipRect(a, b, true);
                for (double v = std::floor(visibleTop / 10) * 10; v <= visibleTop + seen.size.height;
                     v += 10) {
                    const float y = a.y + static_cast<float>(v - visibleTop);
                    const bool major = std::fmod(v, 50.0) == 0;
                    list->AddLine(ImVec2(b.x - (major ? 9.0f : 4.0f), y), ImVec2(b.x, y), tick);
                    if (major && std::fmod(v, 100.0) == 0)
                        list->AddText(ImVec2(a.x + 1, y + 1), tick,
                                      std::to_string(static_cast<int>(v)).c_str());
                }
                for (double at : ruler->rulerlines())
                    list->AddLine(ImVec2(a.x, a.y + static_cast<float>(at)),
                                  ImVec2(b.x, a.y + static_cast<float>(at)), echo);
                list->PopClipRect();
            }
            // The document's cursor: a cross drawn at the pointer over the document.
            if (scroll.documentCursor()) {
                const ImVec2 m = ImGui::GetIO().MousePos;
                const ImVec2 c0(topLeft.x + static_cast<float>(content.origin.x),
                                topLeft.y + size.y - static_cast<float>(content.maxY()));
                const ImVec2 c1(c0.x + static_cast<float>(content.size.width),
                                c0.y + static_cast<float>(content.size.height));
                if (m.x >= c0.x && m.x < c1.x && m.y >= c0.y && m.y < c1.y &&
                    ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
                    ImGui::SetMouseCursor(ImGuiMouseCursor_None);
                    ImDrawList* front = ImGui::GetForegroundDrawList();
                    front->AddLine(ImVec2(m.x - 8, m.y), ImVec2(m.x + 9, m.y), IM_COL32(0, 0, 0, 255), 1.0f);
                    front->AddLine(ImVec2(m.x, m.y - 8), ImVec2(m.x, m.y + 9), IM_COL32(0, 0, 0, 255), 1.0f);
                }
            }
            break;
        }

        case ViewKind::TableView: {
            auto& table = static_cast<TableView&>(view);
            int columns = static_cast<int>(table.tableColumns().size());
            if (columns == 0) break;
            ImGuiTableFlags flags =
                ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY | ImGuiTableFlags_Resizable;
            // Alternating rows: white and a light blue, where the table asks for them.
            if (table.usesAlternatingRowBackgroundColors()) flags |= ImGuiTableFlags_RowBg;
            ImGui::PushStyleColor(ImGuiCol_TableRowBg, IM_COL32(255, 255, 255, 255));
            ImGui::PushStyleColor(ImGuiCol_TableRowBgAlt, IM_COL32(237, 243, 254, 255));
            if (ImGui::BeginTable("##table", columns, flags, size)) {
                for (const TableColumn& c : table.tableColumns())
                    ImGui::TableSetupColumn(c.title.c_str(), ImGuiTableColumnFlags_WidthFixed,
                                            static_cast<float>(c.width));
                ImGui::TableSetupScrollFreeze(0, 1);
                // The header row as TableHeadersRow draws it, each header telling of its clicks.
                ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
                for (int c = 0; c < columns; ++c) {
                    ImGui::TableSetColumnIndex(c);
                    ImGui::PushID(c);
                    ImGui::TableHeader(table.tableColumns()[static_cast<size_t>(c)].title.c_str());
                    if (ImGui::IsItemClicked()) {
                        TableView* raw = &table;
                        defer([raw, c] { raw->clickHeader(c); });
                    }
                    ImGui::PopID();
                }
                int rows = table.numberOfRows();
                ImGuiListClipper clipper;
                clipper.Begin(rows);
                while (clipper.Step())
                    for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
                        ImGui::TableNextRow();
                        for (int c = 0; c < columns; ++c) {
                            ImGui::TableSetColumnIndex(c);
                            std::string text = table.textAt(c, r);
                            if (c == 0) {
                                ImGui::PushID(r);
                                bool selected = table.selectedRowIndexes().count(r) > 0;
                                if (ImGui::Selectable(text.c_str(), selected,
                                                      ImGuiSelectableFlags_SpanAllColumns |
                                                          ImGuiSelectableFlags_AllowDoubleClick)) {
                                    TableView* raw = &table;
                                    bool twice = ImGui::IsMouseDoubleClicked(0);
                                    // The row spans every column: the one under the pointer
                                    // is the clicked column (cells that act as buttons).
                                    int column = 0;
                                    const float padding = ImGui::GetStyle().CellPadding.x * 2 + 1;
                                    float x = ImGui::GetMousePos().x - ImGui::GetItemRectMin().x;
                                    for (int k = 0; k < columns - 1; ++k) {
                                        x -= static_cast<float>(table.tableColumns()[static_cast<size_t>(k)].width) +
                                             padding;
                                        if (x < 0) break;
                                        column = k + 1;
                                    }
                                    defer([raw, r, twice, column] {
                                        twice ? raw->doubleClickRow(r, column) : raw->clickRow(r, column);
                                    });
                                }
                                ImGui::PopID();
                            } else {
                                ImGui::TextUnformatted(text.c_str());
                            }
                        }
                    }
                ImGui::EndTable();
            }
            ImGui::PopStyleColor(2);
            break;
        }
    }
}

// A storage's text, read-only: with lines of one length only the lines in sight are read.
void GuiCore::drawTextStorage(TextStorage& storage, const ImVec2& size) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(255, 255, 255, 255));
    ImGui::BeginChild("##storage", size, true, ImGuiWindowFlags_HorizontalScrollbar);
    TextRange run;
    const bool fixed = storage.length() > 0 && storage.attributesAtIndex(0, &run).fixedPitch;
    if (fixed && monoFont()) ImGui::PushFont(monoFont());
    const size_t lineLength = storage.fixedLineLength();
    if (lineLength > 1) {
        const size_t lines = storage.length() / lineLength;
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(std::min<size_t>(lines, INT32_MAX)));
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const std::string line =
                    storage.substring({static_cast<size_t>(i) * lineLength, lineLength - 1});
                ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
            }
    } else {
        const std::string text = storage.substring({0, storage.length()});
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    }
    if (fixed && monoFont()) ImGui::PopFont();
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

unsigned GuiCore::iconTexture(const std::shared_ptr<const ImageRGBA>& image) {
    if (!image || image->empty()) return 0;
    auto it = iconTextures_.find(image.get());
    if (it != iconTextures_.end()) return it->second.second;
    const unsigned id = uploadRGBATexture(image->pixels.data(), image->width, image->height);
    // Kept with the picture, so a freed picture's address is never taken for another.
    iconTextures_.emplace(image.get(), std::make_pair(image, id));
    return id;
}

// Columns side by side, each a list of 20-point rows: icon, then the title cut to fit;
// a bar below moves along the columns when there are more than fit.
void GuiCore::drawBrowser(Browser& b, const ImVec2& topLeft, const ImVec2& size) {
    const int count = b.maxVisibleColumns();
    const bool scrolls = b.lastColumn() + 1 > count;
    const float barHeight = scrolls ? ImGui::GetFrameHeight() : 0;
    const float width = size.x / static_cast<float>(count);
    const float height = std::max(1.0f, size.y - barHeight);
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (int i = 0; i < count; ++i) {
        const int c = b.firstVisibleColumn() + i;
        const ImVec2 at(topLeft.x + width * static_cast<float>(i), topLeft.y);
        ImGui::SetCursorScreenPos(at);
        ImGui::PushID(c);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(255, 255, 255, 255));
        ImGui::BeginChild("##column",
                          ImVec2(std::max(1.0f, width - (b.separatesColumns() ? 2.0f : 0.0f)), height), true);
        // Rows touch: one row every kRowHeight points.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
        ImGuiListClipper clipper;
        clipper.Begin(b.numberOfRowsInLoadedColumn(c), static_cast<float>(Browser::kRowHeight));
        ImDrawList* cl = ImGui::GetWindowDrawList();
        const bool extend = ImGui::GetIO().KeyCtrl || ImGui::GetIO().KeyShift;
        while (clipper.Step())
            for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
                BrowserCell* cell = b.loadedCellAtRow(r, c);
                ImGui::PushID(r);
                const ImVec2 row = ImGui::GetCursorScreenPos();
                const float rowWidth = ImGui::GetContentRegionAvail().x;
                if (ImGui::Selectable("##row", cell->isHighlighted(),
                                      ImGuiSelectableFlags_AllowDoubleClick |
                                          (cell->isEnabled() ? 0 : ImGuiSelectableFlags_Disabled),
                                      ImVec2(rowWidth, static_cast<float>(Browser::kRowHeight)))) {
                    Browser* raw = &b;
                    const bool twice = ImGui::IsMouseDoubleClicked(0);
                    defer([raw, r, c, twice, extend] {
                        twice ? raw->doubleClickRow(r, c) : raw->clickRow(r, c, extend);
                    });
                }
                float x = row.x;
                if (unsigned tex = iconTexture(cell->image())) {
                    const float iw = static_cast<float>(cell->image()->width);
                    const float ih = static_cast<float>(cell->image()->height);
                    const float iy = row.y + std::ceil((static_cast<float>(Browser::kRowHeight) - ih) / 2);
                    cl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), ImVec2(x + 4, iy),
                                 ImVec2(x + 4 + iw, iy + ih));
                }
                x += static_cast<float>(cell->iconStripWidth());
                const float room = std::max(0.0f, row.x + rowWidth - x - 2);
                const std::string title =
                    cell->truncatesMiddle()
                        ? truncateMiddle(cell->title(), room,
                                         [](std::string_view t) {
                                             return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
                                         })
                        : cell->title();
                const float ty =
                    row.y + (static_cast<float>(Browser::kRowHeight) - ImGui::GetTextLineHeight()) / 2;
                const ImU32 ink = cell->isEnabled() ? IM_COL32(0, 0, 0, 255) : IM_COL32(140, 140, 140, 255);
                cl->AddText(ImVec2(x, ty), ink, title.c_str());
                if (cell->isUnderlined()) {
                    const float tw = ImGui::CalcTextSize(title.c_str()).x;
                    const float uy = ty + ImGui::GetTextLineHeight() - 1;
                    cl->AddLine(ImVec2(x, uy), ImVec2(x + tw, uy), ink);
                }
                ImGui::PopID();
            }
        ImGui::PopStyleVar();
        ImGui::EndChild();
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
    if (scrolls) {
        ImGui::SetCursorScreenPos(ImVec2(topLeft.x, topLeft.y + height));
        ImGui::SetNextItemWidth(size.x);
        int first = b.firstVisibleColumn();
        if (ImGui::SliderInt("##columns", &first, 0, b.lastColumn() + 1 - count, "")) {
            Browser* raw = &b;
            defer([raw, first] { raw->setFirstVisibleColumn(first); });
        }
    }
    (void)list;
}

// ---- Menus and shortcuts ---------------------------------------------------------------

namespace {
std::string shortcutText(const MenuItem& item) {
    if (item.keyEquivalent().empty()) return {};
    std::string out;
    unsigned m = item.keyEquivalentModifierMask();
    if (m & NSControlKeyMask) out += "Ctrl+";
    if (m & NSAlternateKeyMask) out += "Alt+";
    if (m & NSCommandKeyMask) out += "Ctrl+";
    std::string key = item.keyEquivalent();
    if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]))) out += "Shift+";
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out + key;
}
}  // namespace

void GuiCore::drawMenu(Menu& menu) {
    for (auto& item : menu.items()) {
        if (item->isHidden()) continue;
        if (item->isSeparatorItem()) {
            ImGui::Separator();
            continue;
        }
        ImGui::PushID(item.get());
        if (item->submenu()) {
            updateOnce(*item->submenu());
            const ImVec2 before = ImGui::GetCursorScreenPos();
            const bool open = ImGui::BeginMenu(item->title().c_str(), item->isEnabled());
            if (notingMenuCenters_) centers_[item.get()] = menuTitleCenter(before, item->title().c_str(), open, false);
            if (open) {
                drawMenu(*item->submenu());
                ImGui::EndMenu();
            }
        } else {
            std::string shortcut = shortcutText(*item);
            std::string label = (item->state() == NSMixedState ? "- " : "") + item->title();
            const bool chosen = ImGui::MenuItem(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(),
                                                item->state() == NSOnState, item->isEnabled());
            if (notingMenuCenters_) noteCenter(*item);
            if (chosen) {
                MenuItem* raw = item.get();
                // The log tells which item a click chose (the screen tests read it).
                NSLog("GUI: chose %s", raw->title().c_str());
                defer([this, raw] {
                    if (beforeMenuAction_) beforeMenuAction_();
                    raw->sendAction();
                });
            }
        }
        ImGui::PopID();
    }
}

std::pair<double, double> GuiCore::menuTitleCenter(const ImVec2& before, const char* label, bool open, bool inBar) {
    // Once its menu has opened, ImGui's last item is the menu's, not the title's: the title's
    // place follows from where it began.
    if (!open) {
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        return {(min.x + max.x) / 2, (min.y + max.y) / 2};
    }
    const ImVec2 size = ImGui::CalcTextSize(label);
    const float lead = inBar ? ImGui::GetStyle().ItemSpacing.x * 0.5f : 0.0f;
    return {before.x + lead + size.x / 2, before.y + size.y / 2};
}

void GuiCore::noteCenter(const View& view) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    centers_[&view] = {(min.x + max.x) / 2, (min.y + max.y) / 2};
}

bool GuiCore::menuShortcut(const Event& e, Menu& menu) {
    if (e.charactersIgnoringModifiers.empty()) return false;
    menu.update();
    for (auto& item : menu.items()) {
        if (item->submenu()) {
            if (menuShortcut(e, *item->submenu())) return true;
            continue;
        }
        const std::string& key = item->keyEquivalent();
        if (key.size() != 1 || !item->isEnabled()) continue;
        bool wantsShift = std::isupper(static_cast<unsigned char>(key[0]));
        bool shift = (e.modifierFlags & NSShiftKeyMask) != 0;
        char pressed =
            static_cast<char>(std::tolower(static_cast<unsigned char>(e.charactersIgnoringModifiers[0])));
        if (pressed == std::tolower(static_cast<unsigned char>(key[0])) && wantsShift == shift) {
            item->sendAction();
            return true;
        }
    }
    return false;
}

void GuiCore::queueKey(const Event& e) { keys_.push_back(e); }

// ---- Modal questions -------------------------------------------------------------------

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void GuiCore::ask(std::unique_ptr<Question> q) {
    if (q) q->askedAt = steadySeconds();
    question_ = std::move(q);
}

void GuiCore::drawQuestion() {
    if (!question_ || question_->answer) return;
    questionButtons_.clear();
    if (!ImGui::IsPopupOpen("###question")) ImGui::OpenPopup("###question");
    if (surface_ == Surface::One) {
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                                ImVec2(0.5f, 0.5f));
    } else if (questionAt_) {
        ImGui::SetNextWindowPos(
            ImVec2(static_cast<float>(questionAt_->first), static_cast<float>(questionAt_->second)));
    } else {
        // Over the window it is asked for, in the upper part, as a dialog of that window.
        Window* parent = Application::shared().keyWindow();
        const Rect r = parent ? parent->outerFrame() : Application::shared().visibleScreenFrame();
        const float x = static_cast<float>(r.midX());
        const float y = static_cast<float>(screenHeight_ - r.maxY() + std::min(r.size.height / 3, 160.0));
        ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Appearing, ImVec2(0.5f, 0.0f));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 12));
    // A title bar holds one line: the lines after the first of a title are shown above the
    // message instead of running out of the bar.
    std::string heading = question_->title.empty() ? std::string("Xelo") : question_->title;
    std::string moreTitle;
    if (const size_t newline = heading.find('\n'); newline != std::string::npos) {
        moreTitle = heading.substr(newline + 1);
        heading.erase(newline);
    }
    const std::string title = heading + "###question";
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
    // Its own window carries the title and moves with the window manager.
    if (surface_ == Surface::PerWindow) flags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove;
    questionWindow_ = nullptr;
    if (ImGui::BeginPopupModal(title.c_str(), nullptr, flags)) {
        questionWindow_ = ImGui::GetCurrentWindow();
        if (!question_->drawn) {
            // The log tells how long the question waited for the screen (the walk test reads it).
            question_->drawn = true;
            NSLog("GUI: question %s drawn after %.0f ms", question_->title.c_str(),
                  (steadySeconds() - question_->askedAt) * 1000);
        }
        if (!moreTitle.empty()) {
            ImGui::PushTextWrapPos(420);
            ImGui::TextUnformatted(moreTitle.c_str());
            ImGui::PopTextWrapPos();
        }
        if (!question_->message.empty()) {
            ImGui::PushTextWrapPos(420);
            ImGui::TextUnformatted(question_->message.c_str());
            ImGui::PopTextWrapPos();
        }
        if (question_->filePanel) {
            // The path takes the keyboard when the panel opens: a name can be typed at once.
            if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
            ImGui::SetNextItemWidth(420);
            // Return in the path (which keeps the key from the panel) presses its default button.
            if (ImGui::InputText("##path", &question_->path, ImGuiInputTextFlags_EnterReturnsTrue))
                answerByKey(false);
        }
        if (question_->progress) ImGui::ProgressBar(static_cast<float>(*question_->progress), ImVec2(420, 0));
        for (size_t i = 0; i < question_->buttons.size(); ++i) {
            if (i > 0) ImGui::SameLine();
            // The default button stands out, as Return presses it.
            const bool isDefault = static_cast<int>(i) == question_->defaultButton;
            if (isDefault) {
                ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(70, 130, 220, 255));
                ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
            }
            if (ImGui::Button(question_->buttons[i].c_str(), ImVec2(90, 0))) question_->answer = static_cast<int>(i);
            if (isDefault) ImGui::PopStyleColor(2);
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            questionButtons_.emplace_back((min.x + max.x) / 2, (min.y + max.y) / 2);
        }
        // Keys ImGui took itself (the file panel's path field has the keyboard); the others
        // come through queueKey.
        if (!ImGui::IsWindowAppearing() && !question_->answer) {
            auto pressed = [](ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); };
            if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter))
                answerByKey(false);
            else if (pressed(ImGuiKey_Escape))
                answerByKey(true);
        }
        if (question_->answer) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();
}

bool GuiCore::questionButtonCenter(int button, double& x, double& y) const {
    if (!question_ || button < 0 || button >= static_cast<int>(questionButtons_.size())) return false;
    x = questionButtons_[static_cast<size_t>(button)].first;
    y = questionButtons_[static_cast<size_t>(button)].second;
    return true;
}

void GuiCore::answerByKey(bool cancel) {
    if (!question_ || question_->answer || question_->buttons.empty()) return;
    const int count = static_cast<int>(question_->buttons.size());
    const int button = cancel ? question_->cancelButton : question_->defaultButton;
    if (button >= 0 && button < count) question_->answer = button;
}

// ---- Deferred work ---------------------------------------------------------------------

void GuiCore::runDeferred() {
    std::vector<std::function<void()>> work;
    work.swap(deferred_);
    for (auto& fn : work) fn();
    std::vector<Event> keys;
    keys.swap(keys_);
    // A question on screen has the keyboard: Return and Enter press its default button,
    // Escape its cancel button, and no other key reaches a window or a menu meanwhile. A
    // progress panel stands for a step still running below this frame: no shortcut or key
    // may start another meanwhile.
    if (question_) {
        for (const Event& e : keys)
            if (e.type == EventType::KeyDown && !e.isARepeat) {
                if (e.keyCode == kVK_Return || e.keyCode == kVK_ANSI_KeypadEnter)
                    answerByKey(false);
                else if (e.keyCode == kVK_Escape)
                    answerByKey(true);
            }
        keys.clear();
    }
    for (const Event& e : keys) {
        if (e.type == EventType::KeyDown && (e.modifierFlags & (NSCommandKeyMask | NSControlKeyMask)) &&
            menuShortcut(e, Application::shared().mainMenu()))
            continue;
        Window* key = Application::shared().keyWindow();
        if (!key) continue;
        // Escape in a modal panel or a sheet presses its Cancel button, as in a question.
        if (e.type == EventType::KeyDown && e.keyCode == kVK_Escape && !e.isARepeat &&
            (key == modalWindow_ || key->sheetParent()))
            if (Button* cancel = cancelButtonIn(key->contentView()); cancel && cancel->isEnabled()) {
                cancel->performClick();
                continue;
            }
        key->sendEvent(e);
    }
}

unsigned GuiCore::heldModifierFlags() {
    const ImGuiIO& io = ImGui::GetIO();
    return (io.KeyShift ? NSShiftKeyMask : 0u) | (io.KeyCtrl ? NSControlKeyMask : 0u) |
           (io.KeyAlt ? NSAlternateKeyMask : 0u) | (io.KeySuper ? NSCommandKeyMask : 0u);
}

Button* GuiCore::cancelButtonIn(View& view) {
    if (auto* b = dynamic_cast<Button*>(&view);
        b && !b->isHidden() && b->buttonType() != ButtonType::Switch && b->buttonType() != ButtonType::Radio &&
        b->title() == "Cancel")
        return b;
    for (auto& sub : view.subviews())
        if (Button* found = cancelButtonIn(*sub)) return found;
    return nullptr;
}

bool GuiCore::screenCenterOf(const View& view, double& x, double& y) const {
    auto it = centers_.find(&view);
    if (it == centers_.end()) return false;
    x = it->second.first;
    y = it->second.second;
    return true;
}

}  // namespace platform::gui
