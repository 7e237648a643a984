// The in-app web page as the web view service drives it, and links in rich text.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "frontend/pages/webview/custom_link_handler.h"
#include "frontend/pages/webview/web_view_controller.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "online/identity/web_view_service.h"
#include "platform/url_opener.h"
#include "platform/web_view.h"
#include "support/ui_fixture.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {
namespace {

// A view that says what it was asked and lets the test play the page.
class ScriptedView final : public WebView {
 public:
  explicit ScriptedView(std::vector<std::string>* loads) : loads(loads) {}
  bool Load(const std::string& url) override {
    loads->push_back(url);
    return url.find("unreachable") == std::string::npos;
  }
  bool CanGoBack() const override { return back; }
  bool CanGoForward() const override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  void AddUrlScheme(const std::string&) override {}
  bool SupportsMessages() const override { return true; }
  void SetVisible(bool v) override { visible = v; }
  bool Visible() const override { return visible; }
  void SetAlpha(float a) override { alpha = a; }
  void StopLoading() override { ++stops; }
  void ClearCookies() override { calls.push_back("cookies"); }
  void CleanCache() override { calls.push_back("cache"); }
  void SetLoadingSpinner(bool show) override { calls.push_back(show ? "spinner" : "no spinner"); }

  std::vector<std::string>* loads;
  std::vector<std::string> calls;
  bool back = false, visible = false;
  float alpha = 1;
  int stops = 0;
};

class WebViewPageTest : public UiTest {
 protected:
  WebViewPageTest() {
    FullscreenBusyIndicator::Create();
    service = Object::Create("Online")->Add<WebViewService>();
    controller = WebViewController::Create([this] {
      ++made;
      return std::make_unique<ScriptedView>(&loads);
    });
  }
  ScriptedView& View() { return static_cast<ScriptedView&>(*WebViewController::ActiveView()); }
  bool Open(const std::string& url) {
    return WebViewService::OpenWebView(url, Callback<>([this] { ++closed; }),
                                       Callback<const WebViewMessage&>([this](const WebViewMessage& m) {
                                         messages.push_back(m.scheme);
                                       }),
                                       true);
  }

  Ref<WebViewService> service;
  Ref<WebViewController> controller;
  std::vector<std::string> loads, messages;
  int made = 0, closed = 0;
};

TEST_F(WebViewPageTest, EachPageGetsAFreshViewThatFadesInAndClosesFromTheGame) {
  EXPECT_FALSE(controller->CanvasActive());
  ASSERT_TRUE(Open("http://host/validate?application=a"));
  Step(2);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(loads, (std::vector<std::string>{"http://host/validate?application=a"}));
  EXPECT_TRUE(controller->CanvasActive());
  EXPECT_TRUE(FullscreenBusyIndicator::Enabled());  // until the page has loaded

  // Loaded: the dimmer and the view fade in over 0.3 s of unscaled time.
  View().onLoaded("http://host/validate?application=a");
  EXPECT_TRUE(View().visible);
  EXPECT_EQ(View().alpha, 0);
  EXPECT_FALSE(FullscreenBusyIndicator::Enabled());
  Step(1, 0.1);
  EXPECT_GT(controller->DimmerColor().a, 0);
  EXPECT_LT(controller->DimmerColor().a, theme::palette::DIMMER.a);
  EXPECT_GT(View().alpha, 0);
  EXPECT_LT(View().alpha, 1);
  Step(5, 0.1);
  EXPECT_FLOAT_EQ(controller->DimmerColor().a, theme::palette::DIMMER.a);
  EXPECT_FLOAT_EQ(View().alpha, 1);

  // The back button follows the view's history.
  Step();
  EXPECT_FALSE(controller->BackButton()->ActiveSelf());
  View().back = true;
  Step();
  EXPECT_TRUE(controller->BackButton()->ActiveSelf());

  EXPECT_EQ(View().stops, 0);
  controller->OnClick_CloseWebView();
  EXPECT_FALSE(controller->CanvasActive());
  EXPECT_FALSE(View().visible);
  EXPECT_EQ(View().stops, 1);  // the game's close stops the page
  EXPECT_EQ(closed, 1);

  ASSERT_TRUE(Open("http://host/other"));
  Step(2);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(View().back);  // nothing of the earlier view survives
}

TEST_F(WebViewPageTest, AViewClosedWhileItFadesInIsHiddenAndStoppedWhenTheFadeEnds) {
  ASSERT_TRUE(Open("http://host/validate?application=a"));
  Step(2);
  View().onLoaded("http://host/validate?application=a");
  Step(1, 0.1);
  View().onMessage("dlvelmoradravik://login?velmoraUser=x");  // closes on its message
  ASSERT_EQ(messages.size(), 1u);
  View().visible = true;  // as a platform view still drawing its fade would be
  Step(5, 0.1);
  EXPECT_FALSE(View().visible);
  EXPECT_EQ(View().stops, 1);
}

TEST_F(WebViewPageTest, APageThatCannotLoadClosesTheViewForItsWaiter) {
  ASSERT_TRUE(Open("http://unreachable/page"));
  Step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(controller->CanvasActive());
  EXPECT_FALSE(FullscreenBusyIndicator::Enabled());
}

TEST_F(WebViewPageTest, AnAnswerByDeepLinkDismissesTheViewWithoutReportingItClosed) {
  ASSERT_TRUE(Open("http://host/social?provider=x"));
  Step(2);
  View().onLoaded("http://host/social?provider=x");
  WebViewService::Dismiss();
  EXPECT_FALSE(controller->CanvasActive());
  EXPECT_FALSE(View().visible);
  EXPECT_EQ(closed, 0);
  // A late message of the dismissed view is not heard.
  View().onMessage("dlvelmoradravik://login?velmoraUser=x");
  EXPECT_TRUE(messages.empty());
}

TEST_F(WebViewPageTest, EachOpeningForgetsCookiesAndCacheAndTheBackKeyAtTheFirstPageClosesIt) {
  Object::Create("BackKey")->Add<AndroidBackListener>();
  ASSERT_TRUE(Open("http://host/social?provider=x"));
  Step(2);
  // Cookies and cache go before the page is wired, and the cache once more before it loads, under
  // the platform's spinner.
  EXPECT_EQ(View().calls, (std::vector<std::string>{"cookies", "cache", "spinner", "cache"}));
  EXPECT_TRUE(FullscreenBusyIndicator::Enabled());
  // While the page still loads, the back key is the view's: with no page to go back to, it asks to
  // close, and the service closes it, reports it closed and gives the screen back.
  View().back = false;
  Key(dravik::Key::Back);
  Step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(controller->CanvasActive());
  EXPECT_FALSE(View().visible);
  EXPECT_FALSE(FullscreenBusyIndicator::Enabled());
  // A page that finishes loading after that does not bring the view back.
  View().onLoaded("http://host/social?provider=x");
  EXPECT_FALSE(View().visible);
}

TEST(WebViewPageWithoutController, StaticOperationsDoNothing) {
  EXPECT_EQ(WebViewController::ActiveView(), nullptr);
  WebViewController::SetCanvasActiveStatic(true);
  WebViewService::Dismiss();
  EXPECT_FALSE(WebViewService::OpenWebView("http://host/page", {}, {}, true));
}

class RecordingOpener final : public UrlOpener {
 public:
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(UiTest, LinksOpenTheirMappedAddressesOnly) {
  RecordingOpener opener;
  CustomLinkHandler::PlugUrlOpener(&opener);
  auto label = ui::Node(root).Literal("Policy", "Read the <link=terms>terms</link> and <link=gone>this</link>.");
  auto handler = label->OwnerRef()->Add<CustomLinkHandler>();
  handler->Initialize({{"terms", "https://example.invalid/terms"}});
  EXPECT_TRUE(label->OwnerRef()->Get<ui::TextLinks>());
  EXPECT_TRUE(handler->OpenLink("terms"));
  EXPECT_FALSE(handler->OpenLink("gone"));
  EXPECT_FALSE(handler->OpenLink(""));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.invalid/terms"}));
  CustomLinkHandler::PlugUrlOpener(nullptr);
}

}  // namespace
}  // namespace dravik::testing
