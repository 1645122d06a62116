#include <GL/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>

#include "platform/gl/offscreen.h"
#include "platform/gui/core.h"
#include "platform/gui/gui.h"

namespace platform::gui {

struct OffscreenGui::State {
    std::unique_ptr<gl::OffscreenContext> context;
    std::unique_ptr<GuiCore> core;
    int width = 0, height = 0;
    double mouseX = -1, mouseY = -1;
    bool down = false;
    unsigned modifiers = 0;
};

std::unique_ptr<OffscreenGui> OffscreenGui::create(int width, int height) {
    auto context = gl::OffscreenContext::create(width, height);
    if (!context) return nullptr;
    std::unique_ptr<OffscreenGui> gui(new OffscreenGui());
    gui->state_ = std::make_unique<State>();
    State& s = *gui->state_;
    s.context = std::move(context);
    s.width = width;
    s.height = height;
    s.core = std::make_unique<GuiCore>();
    ImGui_ImplOpenGL2_Init();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    return gui;
}

OffscreenGui::~OffscreenGui() {
    if (!state_) return;
    state_->context->makeCurrent();
    ImGui_ImplOpenGL2_Shutdown();
    state_->core.reset();
    state_->context.reset();
}

void OffscreenGui::frame() {
    State& s = *state_;
    s.core->renderContentViews(nullptr, [&] { s.context->makeCurrent(); });
    s.context->makeCurrent();
    ImGui_ImplOpenGL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(s.width), static_cast<float>(s.height));
    io.DeltaTime = 1.0f / 60;
    io.MousePos = ImVec2(static_cast<float>(s.mouseX), static_cast<float>(s.mouseY));
    io.MouseDown[0] = s.down;
    io.KeyShift = s.modifiers & NSShiftKeyMask;
    io.KeyCtrl = s.modifiers & NSControlKeyMask;
    io.KeyAlt = s.modifiers & NSAlternateKeyMask;
    io.KeySuper = s.modifiers & NSCommandKeyMask;
    ImGui::NewFrame();
    s.core->build(s.width, s.height);
    s.core->endFrame();
    ImGui::Render();
    glViewport(0, 0, s.width, s.height);
    glClearColor(0.35f, 0.42f, 0.52f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    s.core->runDeferred();
}

void OffscreenGui::moveMouse(double x, double y) {
    state_->mouseX = x;
    state_->mouseY = y;
}

void OffscreenGui::setMouseDown(bool down) { state_->down = down; }
void OffscreenGui::setModifierFlags(unsigned flags) { state_->modifiers = flags; }

void OffscreenGui::click(double x, double y) {
    moveMouse(x, y);
    frame();
    setMouseDown(true);
    frame();
    setMouseDown(false);
    frame();
}

void OffscreenGui::key(const Event& e) { state_->core->queueKey(e); }

bool OffscreenGui::screenCenterOf(const View& view, double& x, double& y) const {
    return state_->core->screenCenterOf(view, x, y);
}

void OffscreenGui::ask(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons, int defaultButton, int cancelButton) {
    auto q = std::make_unique<GuiCore::Question>();
    q->title = title;
    q->message = message;
    q->buttons = buttons;
    q->defaultButton = defaultButton;
    q->cancelButton = cancelButton;
    state_->core->ask(std::move(q));
}

std::optional<int> OffscreenGui::answer() {
    GuiCore::Question* q = state_->core->question();
    if (!q || !q->answer) return std::nullopt;
    return state_->core->takeQuestion()->answer;
}

bool OffscreenGui::questionButtonCenter(int button, double& x, double& y) const {
    return state_->core->questionButtonCenter(button, x, y);
}

ImageRGBA OffscreenGui::screenshot() {
    state_->context->makeCurrent();
    ImageRGBA img = state_->context->readPixels();
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace platform::gui
