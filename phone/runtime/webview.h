#pragma once
// The phone's web view over a URL loader, and the loader itself. Main thread only.
//
// A web view loads an address through its loader and shows the page as text: the words of
// the page in its paragraphs and line breaks, centred where the page centres them, in the
// colour and size its font tags give; scripts, styles and the head are left out. It tells
// its delegate when a load starts, finishes or fails. The default loader fetches http and
// https addresses (platform/net transfers, on their own threads, answering on the main
// run loop); an address is only ever handed to the loader as an address, never to a shell.
//
// Sections: loader, page text, WebView.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/text.h"
#include "phone/runtime/view.h"

namespace phone {

// ---- Loader -------------------------------------------------------------------------------

struct URLResponse {
    bool ok = false;
    std::string body;   // the page's bytes (ok)
    std::string error;  // what went wrong (not ok)
};

class URLLoader {
  public:
    virtual ~URLLoader() = default;
    // Starts loading; `done` runs once, later, on the main run loop. Dropping the handle
    // cancels the load: `done` never runs after that.
    virtual std::shared_ptr<void> load(const std::string& address, std::function<void(const URLResponse&)> done) = 0;
};

// The loader web views are made with; tests put a loader of their own here.
std::shared_ptr<URLLoader>& defaultURLLoader();
// The loader over HTTP(S); pages larger than `limit` bytes fail.
std::shared_ptr<URLLoader> makeHTTPLoader(size_t limit = 4 << 20);

// ---- Page text ----------------------------------------------------------------------------

struct PageLine {
    std::string text;
    Color color = Color::black();
    double size = 17;
    bool bold = false;
    bool centered = false;
};

// The lines an HTML text shows (before wrapping to a width).
std::vector<PageLine> pageLinesOfHTML(std::string_view html);

// ---- WebView ------------------------------------------------------------------------------

class WebView;

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webView_didFailLoadWithError(WebView&, const std::string& error) { (void)error; }
};

class WebView : public View {
  public:
    explicit WebView(Rect frame = {});
    ~WebView() override;
    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* d) { delegate_ = d; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool flag) { scalesPageToFit_ = flag; }
    void setLoader(std::shared_ptr<URLLoader> loader) { loader_ = std::move(loader); }

    // Loads the address (a load under way is dropped): the delegate hears the start now and
    // the end or the failure later. The page shown stays until the new one arrives.
    void loadRequest(const std::string& address);
    // Shows an HTML text at once (no delegate calls).
    void loadHTMLString(std::string_view html);
    void stopLoading();
    bool isLoading() const { return load_ != nullptr; }
    // The address of the last request.
    const std::string& requestAddress() const { return address_; }
    // What the page shows: its lines joined by line ends.
    std::string pageText() const;
    const std::vector<PageLine>& pageLines() const { return lines_; }

    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    void finished(const URLResponse& response);

    WebViewDelegate* delegate_ = nullptr;
    bool scalesPageToFit_ = false;
    std::shared_ptr<URLLoader> loader_;
    std::shared_ptr<void> load_;
    std::string address_;
    std::vector<PageLine> lines_;
};

}  // namespace phone
