// Arbitrary bytes as a link that opens the game from outside (a login answer), or as a link the game
// is asked to open: its scheme, its loggable form, the opener's check, the query readers and the login
// data pairs. Nothing crashes or hangs; the loggable form keeps the link up to its query and hides the rest; a link
// with a space or a control character is never let through to the opener.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/api/wire.h"
#include "online/identity/login_link.h"
#include "platform/url_opener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  std::string url(reinterpret_cast<const char*>(data), size);

  auto scheme = UrlScheme(url);
  for (char c : scheme)
    if (c >= 'A' && c <= 'Z') std::abort();
  auto logged = UrlForLog(url);
  auto cut = url.find_first_of("?#");
  if (logged.substr(0, cut) != url.substr(0, cut)) std::abort();
  if (cut != std::string::npos && logged.substr(cut) != "?\u2026") std::abort();

  static DesktopUrlOpener opener("true");
  static const bool schemes = (opener.AllowScheme("dlvelmoradravik"), true);
  (void)schemes;
  if (opener.IsAllowed(url))
    for (unsigned char c : url)
      if (c <= ' ' || c == 0x7f) std::abort();

  (void)api::ParseQuery(url);
  (void)LoginLink::QueryArguments(url);
  if (auto pairs = LoginLink::ParseArguments(url))
    for (auto& [key, value] : *pairs)
      if (key.empty() || value.empty()) std::abort();
  return 0;
}
