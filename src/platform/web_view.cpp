#include "platform/web_view.h"

namespace dravik {

bool DesktopWebView::Load(const std::string& url) {
  loaded.push_back(url);
  return opener.Open(url);
}

}  // namespace dravik
