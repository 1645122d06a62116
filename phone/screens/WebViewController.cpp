#include "phone/screens/WebViewController.h"

#include "phone/screens/MainViewController.h"
#include "phone/runtime/window.h"

namespace pulvane {

namespace {
// Error texts name what was typed; they go into the page as text, never as markup.
std::string escapeHTML(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

std::string errorPageHTML(const std::string& errorText) {
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + escapeHTML(errorText) +
           "</font></center></html>";
}

WebViewController::WebViewController(WebScreen screen) : screen_(screen) {
    setTitle(phone::NSLocalizedString(spec().title));
}

WebViewController::~WebViewController() {
    if (myWebView_) {
        myWebView_->setDelegate(nullptr);
        myWebView_->stopLoading();
    }
    if (urlField_ && urlField_->delegate() == this) urlField_->setDelegate(nullptr);
}

const WebScreenSpec& WebViewController::spec() const {
    for (const auto& s : kWebScreens)
        if (s.screen == screen_) return s;
    return kWebScreens[0];
}

std::string WebViewController::startAddress() const { return MainViewController::webBaseAddress() + spec().startPage; }

void WebViewController::loadView() {
    const phone::Rect app = phone::Screen::main().applicationFrame();
    auto view = phone::make<phone::View>(app);
    view->setBackgroundColor(phone::Color::white());
    setView(view);

    phone::Rect webFrame = app;
    webFrame.origin.y += 25;
    webFrame.size.height -= 40;
    myWebView_ = phone::make<phone::WebView>(webFrame);
    myWebView_->setBackgroundColor(phone::Color::white());
    myWebView_->setScalesPageToFit(true);
    myWebView_->setDelegate(this);
    view->addSubview(myWebView_);

    urlField_ = phone::make<phone::TextField>(phone::CGRectMake(20, 10, view->bounds().size.width - 40, 30));
    urlField_->setBorderStyle(phone::TextBorderStyle::Bezel);
    urlField_->setTextColor(phone::Color::black());
    urlField_->setBackgroundColor(phone::Color::white());
    urlField_->setPlaceholder("<enter a URL>");
    urlField_->setText(startAddress());
    urlField_->setReturnKeyType(phone::ReturnKeyType::Go);
    urlField_->setKeyboardType(phone::KeyboardType::URL);
    urlField_->setAutocorrectionType(phone::TextAutocorrectionType::No);
    urlField_->setClearButtonMode(phone::TextFieldViewMode::Always);
    urlField_->setDelegate(this);
    view->addSubview(urlField_);

    myWebView_->loadRequest(startAddress());
}

bool WebViewController::textFieldShouldReturn(phone::TextField& field) {
    field.resignFirstResponder();
    // What was typed goes to the loader as an address and nothing else.
    myWebView_->loadRequest(field.text());
    return true;
}

void WebViewController::webViewDidStartLoad(phone::WebView&) {
    phone::Screen::main().setNetworkActivityIndicatorVisible(true);
}

void WebViewController::webViewDidFinishLoad(phone::WebView&) {
    phone::Screen::main().setNetworkActivityIndicatorVisible(false);
}

void WebViewController::webView_didFailLoadWithError(phone::WebView& web, const std::string& error) {
    phone::Screen::main().setNetworkActivityIndicatorVisible(false);
    web.loadHTMLString(errorPageHTML(error));
}

}  // namespace pulvane
