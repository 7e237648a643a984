// The in-app web page that login, policy and consent pages open in: it loads a page, goes back and
// forward, runs page functions, sits between margins on the screen, and hands links with the game's own
// schemes (and messages from the page) back to the game.
//
// The desktop cannot embed a browser. Its stand-in records what it was given and offers web pages to
// the system browser through the URL opener. The game's own local pages (the consent pages, "file://")
// it draws itself with canvas widgets from the page's data file, and it speaks for them: the page's
// location and its commands arrive as messages a frame later, as they would from a real page; that it
// has bound its data is told at once, before a touch can reach what it drew.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "platform/url_opener.h"

namespace dravik {

class LocalPageView;

class WebView {
 public:
  virtual ~WebView() = default;

  // Shows the page; false when it can't be shown at all.
  virtual bool Load(const std::string& url) = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  // A link with this scheme (lower case, no colon) is not followed but raised as onMessage.
  virtual void AddUrlScheme(const std::string& scheme) = 0;
  // Whether onMessage can ever be raised by a web page (the game's local pages always can).
  virtual bool SupportsMessages() const = 0;

  // Runs a page function, such as "doDataBinding()".
  virtual void EvaluateJS(const std::string& script) { (void)script; }
  // Asks the page to post "ua=" and its user agent.
  virtual void RequestUserAgent() {}
  // Where the view sits, in screen units of ScreenHeight() measured in from each edge.
  virtual void SetMargins(int left, int top, int right, int bottom) { (void)left, (void)top, (void)right, (void)bottom; }
  virtual int ScreenHeight() const { return 1920; }
  virtual void SetVisible(bool visible) { (void)visible; }
  virtual bool Visible() const { return false; }
  // How opaque the view is drawn, 0 to 1 (for fading it in).
  virtual void SetAlpha(float alpha) { (void)alpha; }
  // Stops a page that is still loading.
  virtual void StopLoading() {}
  // Forgets cached pages and loads the current one again.
  virtual void ClearCacheAndReload() {}
  // Forgets every cookie of the in-app web views (one store that they all share).
  virtual void ClearCookies() {}
  // Forgets this view's cached pages and data.
  virtual void CleanCache() {}
  // Whether the platform's own spinner shows while a page loads.
  virtual void SetLoadingSpinner(bool show) { (void)show; }
  // The back key over the view: back through its history when it can, else it asks to be closed.
  virtual void PressBack() {
    if (CanGoBack())
      GoBack();
    else
      onShouldClose();
  }
  virtual std::string Describe() const { return "web view"; }

  // The whole link, for a link with one of the added schemes or a message posted by the page.
  Event<const std::string&> onMessage;
  // A page finished loading (its URL); a page could not be loaded (a reason).
  Event<const std::string&> onLoaded;
  Event<const std::string&> onError;
  // The platform's own close request (its back key at the first page).
  Event<> onShouldClose;
};

class DesktopWebView final : public WebView {
 public:
  explicit DesktopWebView(UrlOpener& opener);
  ~DesktopWebView() override;

  // A local page ("file://") is drawn here; any other page is recorded and offered to the system
  // browser (true when the browser took it).
  bool Load(const std::string& url) override;
  // Web pages live in the system browser, which keeps their history; local pages keep theirs here.
  bool CanGoBack() const override { return history.size() > 1; }
  bool CanGoForward() const override { return !forward.empty(); }
  void GoBack() override;
  void GoForward() override;
  void AddUrlScheme(const std::string& scheme) override { schemes.push_back(scheme); }
  bool SupportsMessages() const override { return false; }

  void EvaluateJS(const std::string& script) override;
  void RequestUserAgent() override;
  void SetMargins(int left, int top, int right, int bottom) override;
  int ScreenHeight() const override { return SCREEN_HEIGHT; }
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible; }
  void SetAlpha(float alpha) override;
  float Alpha() const { return alpha; }
  // Pages load at once here; a stop is only counted.
  void StopLoading() override { ++loadStops; }
  int LoadStops() const { return loadStops; }
  void ClearCacheAndReload() override;
  void ClearCookies() override { ++cookieClears; }
  void CleanCache() override { ++cacheCleans; }
  void SetLoadingSpinner(bool show) override { loadingSpinner = show; }
  std::string Describe() const override;

  // What it was given, in order, for tests and the development menu.
  const std::vector<std::string>& LoadedUrls() const { return loaded; }
  const std::vector<std::string>& UrlSchemes() const { return schemes; }
  const std::vector<std::string>& PageCalls() const { return pageCalls; }
  int TopMargin() const { return top; }
  int CookieClears() const { return cookieClears; }
  int CacheCleans() const { return cacheCleans; }
  bool LoadingSpinner() const { return loadingSpinner; }
  // The canvas the local pages are drawn on; none before the first.
  Ref<Object> PageRoot() const;
  // The local page on screen now, or empty.
  std::string CurrentPage() const { return history.empty() ? std::string() : history.back(); }

  static constexpr int SCREEN_HEIGHT = 1920;
  static constexpr const char* USER_AGENT = "DravikDesktopWebView/1";

 private:
  friend class LocalPageView;
  void ShowLocal(const std::string& url);
  // Delivers a message from the page a frame later, unless the view has gone.
  void Post(std::string message);

  UrlOpener& opener;
  std::unique_ptr<LocalPageView> pages;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::vector<std::string> loaded;
  std::vector<std::string> schemes;
  std::vector<std::string> pageCalls;
  std::vector<std::string> history;
  std::vector<std::string> forward;
  int top = 0;
  int cookieClears = 0, cacheCleans = 0, loadStops = 0;
  float alpha = 1;
  bool loadingSpinner = false;
  bool visible = false;
};

}  // namespace dravik
