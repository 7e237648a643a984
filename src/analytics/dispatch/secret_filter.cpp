#include "analytics/dispatch/secret_filter.h"

#include <algorithm>
#include <cctype>

namespace dravik::SecretFilter {
namespace {

constexpr std::string_view REDACTED = "<redacted>";
// Hex or Base64 runs this long are keys, digests or tokens, not words or ids of the game.
constexpr size_t LONG_RUN = 32;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool TokenChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '+' || c == '/' || c == '='; }

}  // namespace

bool IsSecretKey(std::string_view key) {
  auto k = Lower(key);
  for (std::string_view word : {"token", "password", "secret", "authorization", "cookie", "credential"})
    if (k.find(word) != std::string::npos) return true;
  return k == "key" || k.ends_with("_key") || k.ends_with("apikey") || k.ends_with("clientkey");
}

std::string Scrub(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // "Bearer <anything>" up to the next space.
    if (text.size() - i > 7 && Lower(text.substr(i, 7)) == "bearer ") {
      out += REDACTED;
      i += 7;
      while (i < text.size() && text[i] != ' ') ++i;
      continue;
    }
    if (!TokenChar(static_cast<unsigned char>(text[i]))) {
      out += text[i++];
      continue;
    }
    // A run of token characters, with dots inside (the three parts of a signed web token).
    size_t end = i;
    while (end < text.size() && (TokenChar(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    while (end > i && text[end - 1] == '.') --end;  // a full stop ends a sentence
    auto run = text.substr(i, end - i);
    bool webToken = run.starts_with("eyJ") && std::count(run.begin(), run.end(), '.') >= 2;
    size_t longest = 0, current = 0;
    for (char c : run) {
      current = c == '.' ? 0 : current + 1;
      longest = std::max(longest, current);
    }
    if (webToken || longest >= LONG_RUN) out += REDACTED;
    else out += run;
    i = end;
  }
  return out;
}

AnalyticsEvent Clean(AnalyticsEvent event) {
  if (event.text) event.text = Scrub(*event.text);
  if (!event.data) return event;
  bool dirty = false;
  for (auto& p : event.data->Entries()) {
    auto* s = std::get_if<std::string>(&p.value);
    if (IsSecretKey(p.key) || (s && Scrub(*s) != *s)) dirty = true;
  }
  if (!dirty) return event;
  auto clean = std::make_shared<AnalyticsParams>();
  for (auto& p : event.data->Entries()) {
    if (IsSecretKey(p.key)) continue;
    if (auto* s = std::get_if<std::string>(&p.value)) clean->Add(p.key, Scrub(*s));
    else clean->Add(p.key, p.value);
  }
  event.data = std::move(clean);
  return event;
}

}  // namespace dravik::SecretFilter
