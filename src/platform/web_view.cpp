/*
 * Keeps the desktop view's page history and plays the part of the page's script towards the game.
 * Load draws a local page through a LocalPageView made on first need and gives other links to the
 * opener. Back, forward and reload open an entry of history again, whose last element is the
 * current page. Page messages are queued on the main thread, except the answer to doDataBinding(),
 * which is raised directly.
 */
#include "platform/web_view.h"

#include <regex>

#include "engine/core/main_thread.h"
#include "engine/io/json.h"
#include "platform/local_page_view.h"

namespace dravik {

DesktopWebView::DesktopWebView(UrlOpener& o) : opener(o) {}

// Queued tasks hold a weak reference to this flag and check it before they touch the view.
DesktopWebView::~DesktopWebView() { *alive = false; }

bool DesktopWebView::Load(const std::string& url) {
  loaded.push_back(url);
  if (url.starts_with("file://") && LocalPageView::IsLocalPage(url.substr(7))) {
    if (!pages) {
      pages = std::make_unique<LocalPageView>(*this);
      // The view may have been placed, shown or faded before its first page, so the stored values
      // are handed over here. The top becomes a fraction of the height: 480 / 1920 = 0.25.
      pages->SetTop(static_cast<float>(top) / SCREEN_HEIGHT);
      pages->SetVisible(visible);
      pages->SetAlpha(alpha);
    }
    // History changes only once the page has opened; a failure leaves it as it was and falls
    // through to the opener.
    if (pages->Open(url.substr(7))) {
      forward.clear();
      history.push_back(url);
      ShowLocal(url);
      return true;
    }
  }
  return opener.Open(url);
}

void DesktopWebView::ShowLocal(const std::string& url) {
  // What a page's script does as it loads: report where it is, finish loading, ask for its data.
  Post(url);
  std::weak_ptr<bool> guard = alive;
  MainThread::Post([this, guard, url] {
    if (auto a = guard.lock(); a && *a) onLoaded(url);
  });
  // "%7C" is a percent-encoded "|", which separates the page's name from the command.
  if (pages) Post(pages->CommandPrefix() + pages->PageName() + "%7Creadyfordata");
}

void DesktopWebView::Post(std::string message) {
  std::weak_ptr<bool> guard = alive;
  MainThread::Post([this, guard, message = std::move(message)] {
    if (auto a = guard.lock(); a && *a) onMessage(message);
  });
}

void DesktopWebView::GoBack() {
  // The last entry is the page on screen, so going back takes two: from A, B the B moves to
  // forward and A is opened.
  if (history.size() < 2) return;
  forward.push_back(history.back());
  history.pop_back();
  if (pages && pages->Open(history.back().substr(7))) ShowLocal(history.back());
}

void DesktopWebView::GoForward() {
  if (forward.empty()) return;
  history.push_back(forward.back());
  forward.pop_back();
  if (pages && pages->Open(history.back().substr(7))) ShowLocal(history.back());
}

void DesktopWebView::EvaluateJS(const std::string& script) {
  // Recorded before the checks, so calls made with no page open are listed too.
  pageCalls.push_back(script);
  if (!pages || pages->PageName().empty()) return;
  if (script == "doDataBinding()") {
    if (!pages->BindData()) return;
    std::string done = pages->CommandPrefix() + pages->PageName() + "%7Cdidloaddata";
    if (pages->PageName() == "banner") done += "%7C" + pages->LayoutHeight();
    // Told at once, before any touch can reach the page just drawn.
    onMessage(done);
    return;
  }
  static const std::regex groups("^groupsChanged\\((.*)\\)$");
  std::smatch m;
  // For "groupsChanged([1,2])" the captured text is "[1,2]"; an argument that does not parse as
  // JSON is dropped.
  if (std::regex_match(script, m, groups))
    if (auto json = Json::Parse(m[1].str())) pages->GroupsChanged(*json);
}

void DesktopWebView::RequestUserAgent() {
  pageCalls.push_back("postUserAgent()");
  Post(std::string("ua=") + USER_AGENT);
}

// Of the four margins only the top one has an effect here.
void DesktopWebView::SetMargins(int, int t, int, int) {
  top = t;
  if (pages) pages->SetTop(static_cast<float>(t) / SCREEN_HEIGHT);
}

void DesktopWebView::SetVisible(bool v) {
  visible = v;
  if (pages) pages->SetVisible(v);
}

void DesktopWebView::SetAlpha(float a) {
  alpha = a;
  if (pages) pages->SetAlpha(a);
}

void DesktopWebView::ClearCacheAndReload() {
  if (!history.empty() && pages && pages->Open(history.back().substr(7))) ShowLocal(history.back());
}

Ref<Object> DesktopWebView::PageRoot() const { return pages ? pages->Root() : Ref<Object>(); }

std::string DesktopWebView::Describe() const {
  return "desktop web view (" + std::to_string(history.size()) + " local pages, top " + std::to_string(top) + ")";
}

}  // namespace dravik
