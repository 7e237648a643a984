// The in-app web page that login and policy pages open in: it loads a page, goes back and forward,
// and hands links with the game's own schemes (and messages from the page) back to the game. The
// desktop cannot embed a browser; its stand-in records what it was given, offers each page to the
// system browser through the URL opener, and says that messages cannot arrive, so callers fall back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "platform/url_opener.h"

namespace dravik {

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
  // Whether onMessage can ever be raised by this view.
  virtual bool SupportsMessages() const = 0;

  // The whole link, for a link with one of the added schemes or a message posted by the page.
  Event<const std::string&> onMessage;
};

class DesktopWebView final : public WebView {
 public:
  explicit DesktopWebView(UrlOpener& opener) : opener(opener) {}

  // Records the page and offers it to the system browser; true when the browser took it.
  bool Load(const std::string& url) override;
  // The pages live in the system browser, which keeps their history.
  bool CanGoBack() const override { return false; }
  bool CanGoForward() const override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  void AddUrlScheme(const std::string& scheme) override { schemes.push_back(scheme); }
  bool SupportsMessages() const override { return false; }

  // What it was given, in order, for tests and the development menu.
  const std::vector<std::string>& LoadedUrls() const { return loaded; }
  const std::vector<std::string>& UrlSchemes() const { return schemes; }

 private:
  UrlOpener& opener;
  std::vector<std::string> loaded;
  std::vector<std::string> schemes;
};

}  // namespace dravik
