#include "online/identity/web_view_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "online/identity/login_link.h"
#include "platform/url_opener.h"
#include "platform/web_view.h"
#include "toolbox/core/data_constants.h"

namespace dravik {

namespace {
constexpr std::string_view LOG = "identity";
constexpr std::string_view SCHEMES[] = {DataConstants::URL_SCHEME_DEEPLINK, DataConstants::URL_SCHEME_VELMORA};
}  // namespace

WebViewMessage ParseWebViewMessage(const std::string& link) {
  return {.scheme = UrlScheme(link), .arguments = LoginLink::QueryArguments(link)};
}

bool WebViewService::OpenWebView(const std::string& url, Callback<> onViewClosed,
                                 Callback<const WebViewMessage&> onMessage, bool closeOnMessageReceived) {
  if (url.empty() || !HasInstance()) return false;
  return Instance()->OpenWebView_Impl(url, std::move(onViewClosed), std::move(onMessage), closeOnMessageReceived);
}

bool WebViewService::OpenWebView_Impl(const std::string& url, Callback<> closed,
                                      Callback<const WebViewMessage&> message, bool closeOnMessage) {
  if (url.empty() || !host) return false;
  onViewClosed = std::move(closed);
  onMessageReceived = std::move(message);
  closeOnMessageReceived = closeOnMessage;
  StartTask(task_OpenWebView(url));
  return true;
}

Task WebViewService::task_OpenWebView(std::string url) {
  auto* view = host->CreateNewWebView();
  if (!view) {
    Log::Error(LOG, "no web view could be made");
    if (auto closed = onViewClosed) closed();
    co_return;
  }
  int generation = ++*viewGeneration;
  busy = true;
  host->SetBusy(true);
  webviewContextActive = true;
  co_await NextFrame{};
  view = host->ActiveWebView();
  if (!view || *viewGeneration != generation) co_return;
  // Nothing of an earlier sign-in (its cookies, its cached pages) reaches this page.
  view->ClearCookies();
  view->CleanCache();
  std::weak_ptr<int> guard = viewGeneration;
  auto current = [guard, generation] {
    auto g = guard.lock();
    return g && *g == generation;
  };
  view->onLoaded += Callback<const std::string&>(WeakHandle::Of(this), [this, current](const std::string& u) {
    if (current()) OnPageFinished(u);
  });
  view->onError += Callback<const std::string&>(WeakHandle::Of(this), [this, current](const std::string& r) {
    if (current()) OnPageError(r);
  });
  view->onMessage += Callback<const std::string&>(WeakHandle::Of(this), [this, current](const std::string& m) {
    if (current()) OnMessage(m);
  });
  view->onShouldClose += Callback<>(WeakHandle::Of(this), [this, current] {
    if (current()) OnShouldClose();
  });
  for (auto scheme : SCHEMES) view->AddUrlScheme(std::string(scheme));
  view->SetLoadingSpinner(true);
  view->CleanCache();
  host->ResetDimmer();
  host->SetCanvasActive(true);
  if (!view->Load(url)) OnPageError("the page could not be shown");
}

void WebViewService::OnPageFinished(const std::string&) {
  if (!webviewContextActive) return;
  if (busy) host->SetBusy(false), busy = false;
  host->FadeInDimmer();
  // Each page that finishes fades the view in anew; an earlier fade stops where it is.
  fade.Stop();
  auto* view = host->ActiveWebView();
  if (!view) return;
  view->SetAlpha(0);
  view->SetVisible(true);
  fade = StartTask(task_FadeInView(*viewGeneration));
}

Task WebViewService::task_FadeInView(int generation) {
  WebView* view = nullptr;
  for (float t = 0; t < FADE_SECONDS;) {
    co_await NextFrame{};
    view = host ? host->ActiveWebView() : nullptr;
    if (!view || *viewGeneration != generation) co_return;  // another view has taken its place
    t += Time::UnscaledDelta();
    view->SetAlpha(std::min(1.f, t / FADE_SECONDS));
  }
  // Closed while it faded in: it goes at once, and its page stops.
  if (view && !webviewContextActive) {
    view->SetVisible(false);
    view->StopLoading();
  }
}

void WebViewService::OnPageError(const std::string& reason) {
  Log::Error(LOG, "the web page could not be loaded: {}", reason);
  if (busy) host->SetBusy(false), busy = false;
  host->SetCanvasActive(false);
  HideView();
  // Whoever waits for the page hears that it has gone.
  webviewContextActive = false;
  if (auto closed = onViewClosed) closed();
}

void WebViewService::OnMessage(const std::string& link) {
  auto message = ParseWebViewMessage(link);
  bool ours = false;
  for (auto scheme : SCHEMES) ours = ours || message.scheme == scheme;
  if (!ours || !onMessageReceived) return;
  onMessageReceived(message);
  if (closeOnMessageReceived) {
    webviewContextActive = false;
    if (busy) host->SetBusy(false), busy = false;
    host->SetCanvasActive(false);
    HideView();
  }
}

void WebViewService::OnShouldClose() {
  HideView();
  webviewContextActive = false;
  if (host) {
    // A view closed while its page still loads gives the screen back too.
    if (busy) host->SetBusy(false), busy = false;
    host->SetCanvasActive(false);
  }
  if (auto closed = onViewClosed) closed();
}

void WebViewService::CloseFromGameUI() {
  if (HasInstance()) Instance()->CloseFromGameUI_Impl();
}

void WebViewService::CloseFromGameUI_Impl() {
  webviewContextActive = false;
  if (!host) return;
  if (busy) host->SetBusy(false), busy = false;
  host->SetCanvasActive(false);
  HideView();
  if (auto* view = host->ActiveWebView()) view->StopLoading();
  if (auto closed = onViewClosed) closed();
}

void WebViewService::Dismiss() {
  if (!HasInstance()) return;
  auto& self = *Instance();
  if (!self.webviewContextActive) return;
  self.webviewContextActive = false;
  ++*self.viewGeneration;  // a late load or message of that view is not heard
  if (!self.host) return;
  if (self.busy) self.host->SetBusy(false), self.busy = false;
  self.host->SetCanvasActive(false);
  self.HideView();
}

void WebViewService::HideView() {
  if (!host) return;
  if (auto* view = host->ActiveWebView()) view->SetVisible(false);
}

}  // namespace dravik
