/*
 * Runs the in-app web page: it shows and hides the canvas, owns the current web view, fades the
 * dimmer and passes button and back-key presses on. The web view service calls in through
 * IWebViewHost, and the close button goes out to that service instead of hiding the canvas itself.
 * Pointers to the view are borrowed: they end with the next CreateNewWebView or with OnDestroy.
 */
#include "frontend/pages/webview/web_view_controller.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/ui/sort_layers.h"
#include "platform/web_view.h"

namespace dravik {

Ref<WebViewController> WebViewController::Create(WebViewFactory factory) {
  auto root = ui::Node::Root("WebViewPage", GetSortOrder(SortId::WebView));
  auto controller = root.With<WebViewController>();
  controller->webViewPrototype = std::move(factory);
  controller->webViewCanvas = root;
  controller->Build(root);
  controller->ResetDimmer();
  root.Active(false);
  World::Get().Scenes().KeepAcrossLoads(root.Obj());
  // The page registers itself only if the service already exists, so the service has to be created
  // first.
  if (WebViewService::HasInstance()) WebViewService::Instance()->SetHost(Ref<IWebViewHost>(controller.Get()));
  return controller;
}

WebView* WebViewController::ActiveView() { return HasInstance() ? Instance()->ActiveWebView() : nullptr; }

void WebViewController::SetCanvasActiveStatic(bool active) {
  if (HasInstance()) Instance()->SetCanvasActive(active);
}

WebView* WebViewController::CreateNewWebView() {
  // The old view goes first: no page, history or listener of it outlives the next opening.
  activeWebView.reset();
  // Without a factory the result is null and no view is active.
  if (webViewPrototype) activeWebView = webViewPrototype();
  return activeWebView.get();
}

void WebViewController::SetCanvasActive(bool active) {
  if (webViewCanvas.Obj() && webViewCanvas.Obj()->ActiveSelf() != active) webViewCanvas.Active(active);
  // The back-key registration follows the flag even when the canvas already has the wanted state.
  if (active)
    AndroidBackListener::AddListener(this);
  else
    AndroidBackListener::RemoveListener(this);
}

void WebViewController::OnBackKeyPressed() {
  if (activeWebView && CanvasActive()) activeWebView->PressBack();
}

bool WebViewController::CanvasActive() const { return webViewCanvas.Obj() && webViewCanvas.Obj()->ActiveSelf(); }

void WebViewController::ResetDimmer() {
  fade.Stop();
  if (dimmer) dimmer->SetColor(Color(0, 0, 0, 0));
}

void WebViewController::FadeInDimmer() {
  // Stopping the earlier fade first keeps two tasks from writing the dimmer's colour in turn.
  fade.Stop();
  fade = StartTask(task_FadeInDimmer());
}

Color WebViewController::DimmerColor() const { return dimmer ? dimmer->GetColor() : Color(0, 0, 0, 0); }

Task WebViewController::task_FadeInDimmer() {
  if (!dimmer) co_return;
  dimmer->OwnerRef()->SetActive(true);
  dimmer->SetColor(Color(0, 0, 0, 0));
  // Unscaled time lets the fade run while the game's time is paused. All four channels grow
  // together: at 0.15 of 0.3 seconds k is 0.5 and each has half its final value.
  for (float t = 0; t < FADE_TIME; t += Time::UnscaledDelta()) {
    float k = std::clamp(t / FADE_TIME, 0.0f, 1.0f);
    dimmer->SetColor(Color(dimmerColor.r * k, dimmerColor.g * k, dimmerColor.b * k, dimmerColor.a * k));
    co_await EndOfFrame{};
  }
  // The loop ends before k is sure to have reached 1, so the exact colour is set here.
  dimmer->SetColor(dimmerColor);
}

void WebViewController::SetBusy(bool value) {
  // Passing on only real changes means that repeated calls switch the shared indicator once.
  if (busy == value) return;
  busy = value;
  FullscreenBusyIndicator::SetEnabled(value);
}

void WebViewController::OnClick_CloseWebView() { WebViewService::CloseFromGameUI(); }

void WebViewController::OnClick_NavigateBack() {
  if (activeWebView) activeWebView->GoBack();
}

void WebViewController::OnClick_NavigateForward() {
  if (activeWebView) activeWebView->GoForward();
}

void WebViewController::Update() {
  if (!CanvasActive() || !activeWebView) return;
  // The view's history can change at any time, so the buttons are compared with it on each update
  // and touched only when they differ.
  auto sync = [](const Ref<Object>& button, bool on) {
    if (button && button->ActiveSelf() != on) button->SetActive(on);
  };
  sync(buttonNavigateBack, activeWebView->CanGoBack());
  sync(buttonNavigateForward, activeWebView->CanGoForward());
}

void WebViewController::OnDestroy() {
  AndroidBackListener::RemoveListener(this);
  // The busy indicator lies outside this page and would stay on after it, so it is released here.
  SetBusy(false);
  activeWebView.reset();
  Singleton<WebViewController>::OnDestroy();
}

}  // namespace dravik
