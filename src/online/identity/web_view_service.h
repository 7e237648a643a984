// Shows one identity-service page at a time in the in-app web view: a fresh view for every page, its
// navigations to the game's own schemes turned into messages for the caller, and word when the view
// is closed. The page that hosts the view (its canvas, dimmer, buttons and busy indicator) is the
// screens' part, reached through IWebViewHost.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class WebView;

struct WebViewMessage {
  std::string scheme;
  std::map<std::string, std::string> arguments;
};

// The screen that hosts the web view.
class IWebViewHost {
 public:
  virtual ~IWebViewHost() = default;
  // Destroys the current view and makes a fresh one; null when none can be made.
  virtual WebView* CreateNewWebView() = 0;
  virtual WebView* ActiveWebView() const = 0;
  virtual void SetCanvasActive(bool active) = 0;
  virtual void ResetDimmer() = 0;
  virtual void FadeInDimmer() = 0;
  virtual void SetBusy(bool busy) = 0;
};

class WebViewService : public Singleton<WebViewService> {
 public:
  static constexpr float FADE_SECONDS = 0.3f;

  void SetHost(Ref<IWebViewHost> value) { host = value; }

  // An empty address does nothing (false); so does a missing service or host.
  static bool OpenWebView(const std::string& url, Callback<> onViewClosed, Callback<const WebViewMessage&> onMessage,
                          bool closeOnMessageReceived);
  bool OpenWebView_Impl(const std::string& url, Callback<> onViewClosed, Callback<const WebViewMessage&> onMessage,
                        bool closeOnMessageReceived);
  // The game's own close button.
  static void CloseFromGameUI();
  void CloseFromGameUI_Impl();
  // The platform's own close request (the back key on the view).
  void OnShouldClose();
  // The page's work ended elsewhere (its answer came by deep link, or the player came back without
  // one): the view goes without raising onViewClosed.
  static void Dismiss();

  bool ContextActive() const { return webviewContextActive; }

 private:
  Task task_OpenWebView(std::string url);
  void OnPageFinished(const std::string& url);
  Task task_FadeInView(int generation);
  void OnPageError(const std::string& reason);
  void OnMessage(const std::string& link);
  void HideView();

  Ref<IWebViewHost> host;
  bool closeOnMessageReceived = false;
  bool webviewContextActive = false;
  bool busy = false;
  TaskHandle fade;
  Callback<> onViewClosed;
  Callback<const WebViewMessage&> onMessageReceived;
  std::shared_ptr<int> viewGeneration = std::make_shared<int>(0);
};

// "scheme://host?a=1&b=2" as its scheme and its percent-decoded query arguments.
WebViewMessage ParseWebViewMessage(const std::string& link);

}  // namespace dravik
