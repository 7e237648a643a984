/*
 * Draws the sign-in form for addresses with a known prefix and passes the rest to the next opener.
 * Open() replaces any earlier form, and Submit() appends the typed name to the stored page address
 * and sends it. A redirect answer closes the form and is delivered as a deep link; any other
 * answer leaves the form up with a failure text.
 */
#include "platform/login_browser.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/theme.h"
#include "platform/deep_links.h"

namespace dravik {

namespace {

constexpr std::string_view LOG = "identity";

// A form value as a browser sends it in a query.
std::string FormEscape(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned byte keeps both nibble indexes within 0 to 15. A space (0x20) becomes %20, and a
  // UTF-8 letter is escaped byte by byte, such as %C3%A9.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

}  // namespace

DesktopLoginBrowser::DesktopLoginBrowser(UrlOpener& n, HttpSystem& h, std::vector<std::string> pagePrefixes)
    : next(n), http(h), prefixes(std::move(pagePrefixes)) {}

DesktopLoginBrowser::~DesktopLoginBrowser() {
  *alive = false;
  exchange.Abort();
  Close();
}

bool DesktopLoginBrowser::Open(std::string_view url) {
  bool ours = false;
  // An empty prefix is skipped because every address starts with it, so nothing would reach the
  // next opener.
  for (auto& prefix : prefixes) ours = ours || (!prefix.empty() && url.starts_with(prefix));
  if (!ours) return next.Open(url);
  Log::Info(LOG, "sign-in page opened: {}", UrlForLog(url));
  pageUrl = std::string(url);
  exchange.Abort();
  Close();
  Draw();
  return true;
}

void DesktopLoginBrowser::Draw() {
  root = ui::Node::Root("LoginBrowser", SORTING_ORDER);
  World::Get().Scenes().KeepAcrossLoads(root.Obj());
  auto card = theme::Dialog(root, "Idrun_WEB_TITLE");
  theme::Body(card, "Info", "Idrun_WEB_INFO");
  name = theme::TextField(card, "AccountName", "Idrun_WEB_NAME");
  status = card.Literal("Status", "", theme::CaptionStyle());
  auto buttons = card.Row("Buttons", {.gap = theme::GAP});
  // The buttons hold only a weak guard: it fails to lock once this object is gone, and the flag
  // covers the time its destructor runs.
  std::weak_ptr<bool> guard = alive;
  theme::QuietButton(buttons, "IdrunWebCancel", "GENERAL_CANCEL", Callback<>([this, guard] {
                       if (auto a = guard.lock(); a && *a) Leave();
                     }));
  theme::PrimaryButton(buttons, "IdrunWebSignIn", "Idrun_WEB_SIGN_IN", Callback<>([this, guard] {
                         if (auto a = guard.lock(); a && *a) Submit();
                       }));
}

void DesktopLoginBrowser::Submit() {
  if (!name || sending) return;
  std::string account = name->GetText();
  if (account.empty()) {
    status->SetKey("Idrun_WEB_NAME_MISSING");
    return;
  }
  status->SetKey("Idrun_WEB_WAIT");
  sending = true;
  // Redirects stay unfollowed so that the callback itself sees the 3xx status and its Location.
  HttpRequest request{.url = pageUrl + "&login=" + FormEscape(account), .timeoutSeconds = 15, .followRedirects = false};
  std::weak_ptr<bool> guard = alive;
  exchange = http.Send(std::move(request), Callback<const HttpResponse&>([this, guard](const HttpResponse& r) {
    auto a = guard.lock();
    if (!a || !*a) return;
    sending = false;
    auto location = r.Header("Location");
    if (r.status >= 300 && r.status < 400 && location) {
      Close();
      DeepLinks::Deliver(*location);
      return;
    }
    Log::Warning(LOG, "the sign-in page answered {}: {}", r.status, r.body.substr(0, 200));
    // The text is gone if the form was closed while the request ran.
    if (status) status->SetKey("Idrun_WEB_FAILED");
  }));
}

void DesktopLoginBrowser::Leave() {
  Close();
  DeepLinks::Resume();
}

// Works with no form open too, as on the first Open(). The emptied references make Showing() false
// and Submit() return early.
void DesktopLoginBrowser::Close() {
  if (root.Obj()) Object::Destroy(root.Obj());
  root = {};
  name = {};
  status = {};
}

}  // namespace dravik
