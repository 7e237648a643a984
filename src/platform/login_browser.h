// The desktop's stand-in for the system browser on the identity service's sign-in pages. A phone
// opens them in its browser, the player signs in there and the page sends the game a deep link. The
// desktop has no such round trip, so this draws the page's form itself with canvas widgets: the
// account name goes to the page as the service's form would send it, and the page's answer (a
// redirect to the game's scheme) is delivered as the deep link. Leaving the form returns to the game
// without a link. Every other address goes on to the plain opener.
#pragma once

#include <string>

#include "engine/net/http.h"
#include "engine/ui/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "platform/url_opener.h"

namespace dravik {

class DesktopLoginBrowser final : public UrlOpener {
 public:
  static constexpr int SORTING_ORDER = 25100;  // above the game's pages and its web view

  // Addresses that start with one of the page prefixes (such as "http://host/validate?") are drawn here.
  DesktopLoginBrowser(UrlOpener& next, HttpSystem& http, std::vector<std::string> pagePrefixes);
  ~DesktopLoginBrowser() override;

  bool Open(std::string_view url) override;
  bool Showing() const { return static_cast<bool>(root.Obj()); }

 private:
  void Draw();
  void Submit();
  void Leave();
  void Close();

  UrlOpener& next;
  HttpSystem& http;
  std::vector<std::string> prefixes;
  std::string pageUrl;
  ui::Node root;
  Ref<ui::InputField> name;
  Ref<ui::Text> status;
  HttpExchange exchange;
  bool sending = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace dravik
