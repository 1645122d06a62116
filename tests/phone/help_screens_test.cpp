// The web screens against a local HTTP server, the text screen's hand-over to the link,
// the help text screen, and the main menu entries that open them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "phone/screens/ControlsViewController.h"
#include "phone/screens/ImagesTestViewController.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviWiViewController.h"
#include "phone/screens/TextViewController.h"
#include "phone/screens/WebViewController.h"
#include "phone/screens/cells.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/webview.h"
#include "tests/phone/fixture.h"
#include "tests/support/http_test_server.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
using phone::CGRectMake;

class HelpScreensTest : public PhoneTest {
  protected:
    void TearDown() override {
        if (!oldBase_.empty())
            setenv("PULVANE_WEB_BASE", oldBase_.c_str(), 1);
        else
            unsetenv("PULVANE_WEB_BASE");
        nav_.reset();
        window_.reset();
        PhoneTest::TearDown();
    }
    // The screen on top of a navigation controller in a window, as the main menu shows it.
    template <class Screen>
    std::shared_ptr<Screen> showScreen(std::shared_ptr<Screen> screen) {
        auto root = std::make_shared<phone::ViewController>();
        root->setTitle("Pulvane");
        nav_ = std::make_shared<phone::NavigationController>(root);
        window_ = phone::make<phone::Window>(phone::Screen::main().bounds());
        window_->addSubview(nav_->viewShared());
        window_->makeKeyAndVisible();
        nav_->pushViewController(screen, false);
        return screen;
    }
    void useWebBase(const std::string& base) {
        const char* old = std::getenv("PULVANE_WEB_BASE");
        oldBase_ = old ? old : "";
        setenv("PULVANE_WEB_BASE", base.c_str(), 1);
    }
    // Turns the main run loop in real time (the transfers answer from their threads).
    static bool pump(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            platform::RunLoop::main().advance(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Taps the field, types the address and returns it.
    static void enter(phone::TextField* field, const std::string& text) {
        ASSERT_TRUE(field->becomeFirstResponder());
        field->setText("");
        phone::Screen::main().typeText(text);
        phone::Screen::main().pressReturn();
    }

    std::string oldBase_;
    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

// ---- Web screens ------------------------------------------------------------------------------

TEST_F(HelpScreensTest, EachWebScreenLoadsItsStartPageFromTheWebBaseAndShowsItsText) {
    phone::defaultURLLoader() = phone::makeHTTPLoader();
    HttpTestServer server([](const HttpTestServer::Request& r) {
        HttpTestServer::Response answer;
        const std::string page = r.requestLine.substr(4, r.requestLine.find(' ', 4) - 4);
        answer.headers = {"Content-Type: text/html"};
        answer.pieces = {"<html><head><title>not shown</title><style>p{}</style></head><body><h1>Page ",
                         page + "</h1><p>Fish &amp; chips<br>second line</p><script>x()</script></body></html>"};
        answer.pause = 0.01;
        return answer;
    });
    useWebBase(server.url("/site"));
    const struct {
        std::shared_ptr<WebViewController> screen;
        std::string title, page;
    } cases[] = {
        {std::make_shared<WebViewController>(), "Xelo4 web", "/site/Xelo4.html"},
        {std::make_shared<WebViewController2>(), "Mac Download", "/site/DownLoad.html"},
        {std::make_shared<WebViewController3>(), "Tandor Inc.", "/site/Pulvane.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.screen->title(), c.title);
        showScreen(c.screen);
        auto* web = c.screen->myWebView();
        auto* field = c.screen->urlField();
        EXPECT_EQ(web->frame(), CGRectMake(0, 45, 320, 420));
        EXPECT_EQ(field->frame(), CGRectMake(20, 10, 280, 30));
        EXPECT_EQ(field->placeholder(), "<enter a URL>");
        EXPECT_EQ(field->text(), server.url(c.page));
        EXPECT_EQ(field->returnKeyType(), phone::ReturnKeyType::Go);
        EXPECT_EQ(field->keyboardType(), phone::KeyboardType::URL);
        EXPECT_EQ(field->clearButtonMode(), phone::TextFieldViewMode::Always);
        EXPECT_EQ(web->requestAddress(), server.url(c.page));
        EXPECT_TRUE(phone::Screen::main().isNetworkActivityIndicatorVisible()) << "on while the page loads";
        ASSERT_TRUE(pump([&] { return !web->isLoading(); }));
        EXPECT_FALSE(phone::Screen::main().isNetworkActivityIndicatorVisible());
        EXPECT_EQ(web->pageText(), "Page " + c.page + "\nFish & chips\nsecond line");
        if (c.title == "Xelo4 web") {
            EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "web-page.png"), 2.0));
        }
    }
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(HelpScreensTest, AnAddressThatCannotBeLoadedShowsTheRedErrorPageAndStaysInTheField) {
    phone::defaultURLLoader() = phone::makeHTTPLoader();
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response answer;
        answer.pieces = {"<p>start</p>"};
        return answer;
    });
    useWebBase(server.url("/"));
    auto screen = showScreen(std::make_shared<WebViewController3>());
    auto* web = screen->myWebView();
    ASSERT_TRUE(pump([&] { return !web->isLoading(); }));
    ASSERT_EQ(web->pageText(), "start");
    // Port 1 listens nowhere; an address without a scheme is tried as the loader reads it;
    // a file address is an address the loader refuses, never a file shown.
    const std::string typed[] = {"http://127.0.0.1:1/nothing", "127.0.0.1:1/no-scheme", "file:///etc/hostname"};
    for (const std::string& address : typed) {
        SCOPED_TRACE(address);
        enter(screen->urlField(), address);
        EXPECT_FALSE(screen->urlField()->isEditing()) << "the keyboard went away";
        EXPECT_EQ(web->requestAddress(), address);
        ASSERT_TRUE(pump([&] { return !web->isLoading(); }));
        ASSERT_GE(web->pageLines().size(), 2u);
        const auto& first = web->pageLines()[0];
        EXPECT_EQ(first.text, "An error occurred:");
        EXPECT_TRUE(first.centered);
        EXPECT_EQ(first.color, (phone::Color{1, 0, 0, 1}));
        EXPECT_EQ(first.size, 36);
        EXPECT_FALSE(web->pageLines()[1].text.empty()) << "the error's text";
        EXPECT_EQ(screen->urlField()->text(), address);
        EXPECT_FALSE(phone::Screen::main().isNetworkActivityIndicatorVisible());
    }
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "web-error.png"), 2.0));
}

TEST_F(HelpScreensTest, PageTextFollowsTheMarkupAndKeepsErrorTextsAsText) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"a<br>b<br><br>c", "a\nb\n\nc"},
        {"  many\n\t spaces   here ", "many spaces here"},
        {"&lt;tag&gt; &amp; &#65;&#x42; &unknown;", "<tag> & AB &unknown;"},
        {"<!-- hidden --><script>no()</script><style>x{}</style>seen", "seen"},
        {"bad \xff byte", "bad ? byte"},
        {"<b>unclosed", "unclosed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        phone::WebView web;
        web.loadHTMLString(c.html);
        EXPECT_EQ(web.pageText(), c.text);
    }
    // An error text naming markup shows as that text.
    phone::WebView web;
    web.loadHTMLString(errorPageHTML("<b>host</b> & more"));
    ASSERT_EQ(web.pageLines().size(), 2u);
    EXPECT_EQ(web.pageLines()[1].text, "<b>host</b> & more");
    EXPECT_EQ(web.pageLines()[1].color, (phone::Color{1, 0, 0, 1}));
}

TEST_F(HelpScreensTest, ALoadReplacedOrAScreenGoneHearsNoLateAnswer) {
    // The offline loader answers on the next turn: a second request drops the first.
    auto screen = showScreen(std::make_shared<WebViewController>());
    auto* web = screen->myWebView();
    web->loadRequest("http://first.test/");
    web->loadRequest("http://second.test/");
    platform::RunLoop::main().advance(0);
    ASSERT_GE(web->pageLines().size(), 2u);
    EXPECT_EQ(web->pageLines()[1].text, "offline: http://second.test/");
    // A screen released while loading is never called back.
    {
        auto gone = std::make_shared<WebViewController2>();
        gone->view();
        EXPECT_TRUE(gone->myWebView()->isLoading());
    }
    platform::RunLoop::main().advance(0);
}

// ---- Text screen --------------------------------------------------------------------------------

TEST_F(HelpScreensTest, TheTextScreenHandsTheReturnedTextToTheLinkCutTo255Bytes) {
    CapturingLinkOutput out;
    useWifiONX = 0;  // the launch without the link still sends texts to the link output
    auto delegate = AppDelegate::loadMainInterface();
    delegate->setLinkOutput(&out);
    phone::Application::shared().finishLaunching();
    auto screen = showScreen(std::make_shared<ImagesTestViewController>());
    EXPECT_EQ(screen->title(), "Pulvane Type");
    MyViewController* panel = screen->myViewController();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(screen->view(), panel->view());
    EXPECT_EQ(panel->label()->text(), MyViewController::kPlaceholder);
    EXPECT_EQ(panel->textField()->clearButtonMode(), phone::TextFieldViewMode::WhileEditing);
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Black);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::BlackOpaque);

    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "needsendTextNotification", [&](const platform::Notification&) { ++posted; });
    const std::string accent = std::string(254, 'a') + "\u00e9";  // é spans bytes 254 and 255
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"hello", "hello"},
        {"", ""},
        {std::string(300, 'x'), std::string(255, 'x')},
        {accent, std::string(254, 'a')},
        {"caf\xe9!", "caf?!"},  // a byte that is no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        const int before = posted;
        const size_t records = out.records.size();
        enter(panel->textField(), c.typed);
        EXPECT_EQ(posted, before + 1);
        EXPECT_EQ(panel->string(), c.typed);
        EXPECT_EQ(panel->label()->text(), c.typed);
        EXPECT_EQ(std::string(outCHARX), c.kept);
        EXPECT_EQ(length, static_cast<int>(c.kept.size()));
        EXPECT_EQ(std::string(CstrA), c.kept);
        EXPECT_FALSE(panel->textField()->isEditing());
        EXPECT_EQ(out.records.size(), records + 1);
    }
    // The text record of the first case, "hello".
    ASSERT_FALSE(out.records.empty());
    const auto& hello = out.records[0];
    EXPECT_EQ(hello[1], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hello.data() + 4), 5), "hello");
    EXPECT_EQ(hello[67], 5);

    // Edited but not returned: a touch outside the field puts the last text back, sends nothing.
    enter(panel->textField(), "kept");
    ASSERT_TRUE(panel->textField()->becomeFirstResponder());
    phone::Screen::main().typeText(" more");
    const int before = posted;
    phone::Screen::main().tap(panel->view()->convertToScreen({160, 300}));
    EXPECT_FALSE(panel->textField()->isEditing());
    EXPECT_EQ(panel->textField()->text(), "kept");
    EXPECT_EQ(posted, before);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "text-screen.png"), 2.0));

    nav_->popViewControllerAnimated(false);
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Default);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::Default);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Help text ----------------------------------------------------------------------------------

TEST_F(HelpScreensTest, TheHelpTextScreenShowsItsTwoRowsAndDoneEndsTheEditing) {
    auto screen = showScreen(std::make_shared<TextViewController>());
    EXPECT_EQ(screen->title(), "Operetion Help");
    auto* table = dynamic_cast<phone::TableView*>(screen->view());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->style(), phone::TableViewStyle::Grouped);
    EXPECT_FALSE(table->isScrollEnabled());
    ASSERT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 300);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).size.height, 22);
    auto* textCell = dynamic_cast<CellTextView*>(table->cellForRowAtIndexPath({0, 0}));
    auto* source = dynamic_cast<SourceCell*>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(textCell && source);
    EXPECT_EQ(textCell->reuseIdentifier(), kCellTextView_ID);
    EXPECT_EQ(source->sourceLabel()->text(), "Help for PulvaneTouch");
    phone::TextView* text = textCell->view();
    ASSERT_EQ(text, screen->textView());
    EXPECT_EQ(text->text(), kPulvaneHelpText);
    EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '.'), 4);
    EXPECT_EQ(text->font().size, 18);

    // A tap on a row selects nothing; one in the text starts editing and shows Done.
    table->tapRow({0, 1});
    EXPECT_FALSE(table->indexPathForSelectedRow());
    ASSERT_TRUE(text->becomeFirstResponder());
    ASSERT_TRUE(screen->navigationItem().rightBarButtonItem);
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem->title(), "Done");
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "help-text.png"), 2.0));
    const phone::Rect done = nav_->navigationBar()->rightItemFrame();
    phone::Screen::main().tap(nav_->navigationBar()->convertToScreen({done.midX(), done.midY()}));
    EXPECT_FALSE(text->isEditing());
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem);
}

// ---- The menu's entries ---------------------------------------------------------------------------

TEST_F(HelpScreensTest, TheMainMenuOpensTheWebTextLinkAndSetupScreens) {
    registerMainMenu();
    auto delegate = AppDelegate::loadMainInterface();
    auto menu = std::dynamic_pointer_cast<MainViewController>(delegate->navigationController->viewControllers().front());
    ASSERT_NE(menu, nullptr);
    auto entry = [&](int i) { return menu->menuList()[static_cast<size_t>(i)].viewController.get(); };
    auto web = [&](int i) { return dynamic_cast<WebViewController*>(entry(i)); };
    ASSERT_TRUE(web(1) && web(2) && web(3) && web(4));
    EXPECT_EQ(web(1)->spec().startPage, std::string("Pulvane.html"));
    EXPECT_EQ(web(2)->spec().startPage, std::string("DownLoad.html"));
    EXPECT_EQ(web(3)->spec().startPage, std::string("Xelo4.html"));
    EXPECT_EQ(web(4)->spec().startPage, std::string("Pulvane.html"));
    EXPECT_NE(web(1), web(4)) << "two instances of the same page";
    EXPECT_TRUE(dynamic_cast<PulviWiViewController*>(entry(5)));
    EXPECT_TRUE(dynamic_cast<ImagesTestViewController*>(entry(11)));
    auto* setup = dynamic_cast<ControlsViewController*>(entry(14));
    ASSERT_TRUE(setup);
    EXPECT_NE(setup, &ControlsViewController::sharedControlsViewController()) << "an instance of its own";
    // Made, not loaded: no page is fetched until a screen is opened.
    for (int i : {1, 2, 3, 4}) EXPECT_FALSE(entry(i)->isViewLoaded());
}
