// The URL loader window ("URLLoader"): address, loading method, cache switch, status log,
// the request-message editor and the proxy panel.
#include "desktop/network/URLController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"

using platform::NSMakeRect;

namespace {
std::unique_ptr<URLController>& slot() {
    static std::unique_ptr<URLController> controller;
    return controller;
}

platform::TextField* label(platform::View& v, double x, double y, double w, const char* text) {
    return static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(NSMakeRect(x, y, w, 22), text)));
}

template <class T, class... Args>
T* named(platform::View& v, const char* identifier, Args&&... args) {
    T* t = v.add<T>(std::forward<Args>(args)...);
    t->setIdentifier(identifier);
    return t;
}

platform::Matrix* radios(platform::View& v, const char* identifier, double x, double y, double w,
                         std::initializer_list<std::pair<const char*, int>> cells) {
    auto* m =
        named<platform::Matrix>(v, identifier, NSMakeRect(x, y, w, 22), 1, static_cast<int>(cells.size()));
    int column = 0;
    for (auto [title, tag] : cells) {
        m->cellAtRow(0, column)->setTitle(title);
        m->cellAtRow(0, column)->setTag(tag);
        ++column;
    }
    m->selectCellAtRow(0, 0);
    return m;
}

void buildURLLoader(URLController& c) {
    c.window = std::make_unique<platform::Window>(
        NSMakeRect(120, 120, 700, 560),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        "URL Loader");
    auto& v = c.window->contentView();
    label(v, 20, 500, 60, "Address:");
    c.urlTextField = named<platform::TextField>(v, "url", NSMakeRect(90, 500, 590, 22), "http://", true);
    c.sourceRadio = radios(v, "method", 20, 466, 220, {{"CFStream", 0}, {"URLAccess", 1}});
    c.cacheCheckbox = named<platform::Button>(v, "cache", NSMakeRect(250, 466, 110, 22), "Use cache",
                                              platform::ButtonType::Switch);
    auto button = [&](const char* id, double x, const char* title,
                      void (URLController::*action)(platform::Control*)) {
        auto* b = named<platform::Button>(v, id, NSMakeRect(x, 462, 74, 28), title);
        b->setAction(&c, action);
        return b;
    };
    button("go", 370, "Go", &URLController::go);
    button("save", 448, "Save", &URLController::save);
    c.saveXelo4Button = button("saveXelo4", 526, "Xelo4", &URLController::saveXelo4);
    button("clear", 604, "Clear", &URLController::clear);
    c.statusTextView = named<platform::TextView>(v, "status", NSMakeRect(20, 300, 660, 150));
    c.statusTextView->setEditable(false);

    // The request message.
    c.ownMessageController = std::make_unique<MessageController>();
    MessageController& m = *c.ownMessageController;
    c.msgController = &m;
    label(v, 20, 266, 60, "Method:");
    m.requestTextField =
        named<platform::TextField>(v, "requestMethod", NSMakeRect(90, 266, 80, 22), "GET", true);
    m.httpVersionMatrix = radios(v, "httpVersion", 190, 266, 180, {{"HTTP/1.0", 0}, {"HTTP/1.1", 1}});
    m.httpVersionMatrix->selectCellAtRow(0, 1);
    m.headerTable = named<platform::TableView>(v, "headers", NSMakeRect(20, 120, 420, 136));
    m.headerTable->addTableColumn("Header", "Header", 200, true);
    m.headerTable->addTableColumn("Value", "Value", 200, true);
    auto* add = named<platform::Button>(v, "addHeader", NSMakeRect(450, 228, 110, 28), "Add header");
    add->setAction(&m, &MessageController::addHeader);
    auto* remove = named<platform::Button>(v, "removeHeader", NSMakeRect(570, 228, 110, 28), "Remove");
    remove->setAction(&m, &MessageController::removeHeader);
    label(v, 450, 190, 60, "Body file:");
    m.payloadPathTextField =
        named<platform::TextField>(v, "payload", NSMakeRect(450, 164, 230, 22), "", true);
    auto* choose = named<platform::Button>(v, "choosePayload", NSMakeRect(570, 126, 110, 28), "Choose...");
    choose->setAction(&m, &MessageController::setPayloadFile);
    m.awakeFromNib();

    // The proxy.
    c.ownProxyController = std::make_unique<ProxyController>();
    ProxyController& p = *c.ownProxyController;
    c.proxyController = &p;
    label(v, 20, 80, 50, "Proxy:");
    p.proxyRadio = radios(v, "proxyType", 80, 80, 300, {{"None", 0}, {"HTTP", 1}, {"SOCKS", 2}});
    label(v, 20, 46, 40, "Host:");
    p.hostField = named<platform::TextField>(v, "proxyHost", NSMakeRect(60, 46, 200, 22), "", true);
    label(v, 270, 46, 40, "Port:");
    p.portField = named<platform::TextField>(v, "proxyPort", NSMakeRect(310, 46, 70, 22), "", true);
    label(v, 20, 14, 40, "User:");
    p.userField = named<platform::TextField>(v, "proxyUser", NSMakeRect(60, 14, 200, 22), "", true);
    label(v, 270, 14, 70, "Password:");
    p.passwordField = named<platform::TextField>(v, "proxyPassword", NSMakeRect(340, 14, 150, 22), "", true);
    p.passwordField->setSecure(true);
    c.window->makeKeyAndOrderFront();
}
}  // namespace

void URLController::registerInterface() {
    platform::InterfaceRegistry::shared().add("URLLoader", [] {
        auto controller = std::make_unique<URLController>();
        buildURLLoader(*controller);
        auto old = std::move(slot());
        slot() = std::move(controller);
        if (old && old->window) old->window->close();
        if (old) platform::RunLoop::main().perform([o = std::shared_ptr<URLController>(std::move(old))] {});
    });
}

URLController* URLController::showURLLoader() {
    if (!platform::loadNibNamed("URLLoader")) return nullptr;
    return slot().get();
}
