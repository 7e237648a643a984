// The in-app web page: a canvas above the menus with a dimmer, back, forward and close buttons, and
// a fresh web view for every page, so nothing of an earlier page survives. The web view service
// drives it when it opens the identity service's pages; the game's close button asks the service to
// close the view, and the back key goes to the view, which asks to be closed at its first page.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "online/identity/web_view_service.h"
#include "toolbox/core/singleton.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {

namespace ui {
class Image;
}

class WebViewController final : public Singleton<WebViewController>,
                                public IWebViewHost,
                                public IAndroidBackButtonListener {
 public:
  static constexpr float FADE_TIME = 0.3f;  // seconds of unscaled time
  using WebViewFactory = std::function<std::unique_ptr<WebView>()>;

  // Makes the page on its own root canvas, hidden, and hands it to the web view service.
  static Ref<WebViewController> Create(WebViewFactory factory);

  // Null without a controller or before the first view.
  static WebView* ActiveView();
  static void SetCanvasActiveStatic(bool active);

  // IWebViewHost
  WebView* CreateNewWebView() override;
  WebView* ActiveWebView() const override { return activeWebView.get(); }
  void SetCanvasActive(bool active) override;
  void ResetDimmer() override;
  void FadeInDimmer() override;
  void SetBusy(bool busy) override;

  // While the page is on screen the back key is the view's: back through its pages, then a request
  // to close it.
  std::string ListenerName() const override { return "WebViewPage"; }
  void OnBackKeyPressed() override;

  void OnClick_CloseWebView();
  void OnClick_NavigateBack();
  void OnClick_NavigateForward();

  void Update() override;
  void OnDestroy() override;

  bool CanvasActive() const;
  Ref<Object> BackButton() const { return buttonNavigateBack; }
  Ref<Object> ForwardButton() const { return buttonNavigateForward; }
  Color DimmerColor() const;

 private:
  void Build(ui::Node root);
  Task task_FadeInDimmer();

  WebViewFactory webViewPrototype;
  ui::Node webViewCanvas;
  Ref<Object> buttonNavigateBack, buttonNavigateForward;
  Ref<ui::Image> dimmer;
  Color dimmerColor;
  std::unique_ptr<WebView> activeWebView;
  TaskHandle fade;
  bool busy = false;
};

}  // namespace dravik
