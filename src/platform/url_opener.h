// Opens outside links (policies, support pages, store pages, mail) in the system browser. Links come
// from outside text, so only http, https, mailto and the game's own schemes pass, and on the desktop
// the opener program runs directly with the link as its single argument: no shell ever reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands the link to the system; false when it is refused or the system would not take it.
  virtual bool Open(std::string_view url) = 0;
};

// The link's scheme in lower case ("https"), or empty when it has none or is malformed.
std::string UrlScheme(std::string_view url);
// The link as it may be logged: without its query and fragment, which can carry tokens.
std::string UrlForLog(std::string_view url);

// The desktop's opener: runs `program` (xdg-open by default, found on PATH) without waiting for it.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open");
  ~DesktopUrlOpener() override;

  // Lets the game's own deep-link schemes through as well (lower case, without the colon).
  void AllowScheme(std::string scheme);
  // http, https, mailto and the allowed schemes, with no control characters or spaces in the link.
  bool IsAllowed(std::string_view url) const;
  bool Open(std::string_view url) override;

 private:
  void ReapFinished();

  std::string program;
  std::vector<std::string> schemes;
  std::vector<int> children;  // started openers not yet reaped
};

}  // namespace dravik
