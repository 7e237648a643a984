/*
 * Turns a click on a label's link into an opened page: the label's TextLinks reports an id, the
 * handler's map gives the address and the plugged opener receives it. The opener is one raw
 * pointer shared by all handlers and not owned here, so it must stay alive while plugged.
 */
#include "frontend/pages/webview/custom_link_handler.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "platform/url_opener.h"

namespace dravik {
namespace {
UrlOpener* systemBrowser = nullptr;
}

void CustomLinkHandler::PlugUrlOpener(UrlOpener* opener) { systemBrowser = opener; }

void CustomLinkHandler::Initialize(std::map<std::string, std::string> links) {
  if (!targetText) targetText = Owner().Get<ui::Text>();
  linkLibrary = std::move(links);
  // Calling again replaces the map but adds no second listener, so one click opens one page. A
  // different target has to be set before the first successful call.
  if (!targetText || listener) return;
  // The label's own object hit-tests the links, on overlay and world canvases alike.
  auto& owner = *targetText->OwnerRef();
  auto clicks = owner.Get<ui::TextLinks>();
  if (!clicks) clicks = owner.Add<ui::TextLinks>();
  listener = clicks->onLink.Add(Bind([this](const std::string& id) { OpenLink(id); }));
}

bool CustomLinkHandler::OpenLink(const std::string& linkId) {
  auto it = linkLibrary.find(linkId);
  if (it == linkLibrary.end()) return false;
  return OpenInSystemBrowser(it->second);
}

bool CustomLinkHandler::OpenInSystemBrowser(const std::string& url) {
  if (!systemBrowser) return false;
  if (!systemBrowser->Open(url)) {
    Log::Warning("ui", "the link {} could not be opened", UrlForLog(url));
    return false;
  }
  return true;
}

}  // namespace dravik
