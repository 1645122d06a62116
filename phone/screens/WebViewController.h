#pragma once
// The three web screens: one class and a table of their titles and start pages. Each shows
// a page under an address field; returning the field loads what was typed; a page that
// cannot be loaded shows a red error page. The start pages live under the main menu's web
// base address. Main thread only.
#include <iterator>
#include <memory>
#include <string>

#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/webview.h"

namespace pulvane {

enum class WebScreen { Xelo4, Download, Company };

struct WebScreenSpec {
    WebScreen screen;
    const char* className;
    const char* title;
    const char* startPage;  // a file in the web base address's folder
};

inline constexpr WebScreenSpec kWebScreens[] = {
    {WebScreen::Xelo4, "WebViewController", "Xelo4 web", "Xelo4.html"},
    {WebScreen::Download, "WebViewController2", "Mac Download", "DownLoad.html"},
    {WebScreen::Company, "WebViewController3", "Tandor Inc.", "Pulvane.html"},
};
static_assert(std::size(kWebScreens) == 3);

// The page shown when a load fails, with the error's text in it.
std::string errorPageHTML(const std::string& errorText);

class WebViewController : public phone::ViewController,
                          public phone::WebViewDelegate,
                          public phone::TextFieldDelegate {
  public:
    explicit WebViewController(WebScreen screen = WebScreen::Xelo4);
    ~WebViewController() override;

    const WebScreenSpec& spec() const;
    // The start page's full address.
    std::string startAddress() const;
    phone::WebView* myWebView() const { return myWebView_.get(); }
    phone::TextField* urlField() const { return urlField_.get(); }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(phone::InterfaceOrientation) override { return true; }

    bool textFieldShouldReturn(phone::TextField& field) override;
    void webViewDidStartLoad(phone::WebView&) override;
    void webViewDidFinishLoad(phone::WebView&) override;
    void webView_didFailLoadWithError(phone::WebView&, const std::string& error) override;

  private:
    WebScreen screen_;
    std::shared_ptr<phone::WebView> myWebView_;
    std::shared_ptr<phone::TextField> urlField_;
};

// The second and third web screens keep their own class names: one class, two start pages.
class WebViewController2 : public WebViewController {
  public:
    WebViewController2() : WebViewController(WebScreen::Download) {}
};
class WebViewController3 : public WebViewController {
  public:
    WebViewController3() : WebViewController(WebScreen::Company) {}
};

}  // namespace pulvane
