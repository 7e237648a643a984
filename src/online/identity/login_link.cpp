#include "online/identity/login_link.h"

#include <vector>

#include "data/api/wire.h"

namespace dravik::LoginLink {

std::optional<std::map<std::string, std::string>> ParseArguments(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    auto quote = text.find('"', start);
    pieces.push_back(text.substr(start, quote == std::string::npos ? std::string::npos : quote - start));
    if (quote == std::string::npos) break;
    start = quote + 1;
  }
  if (pieces.size() < 3) return std::nullopt;
  std::map<std::string, std::string> map;
  for (size_t i = 0; i + 2 < pieces.size(); ++i)
    if (pieces[i + 1] == ":" && !pieces[i].empty() && !pieces[i + 2].empty()) map[pieces[i]] = pieces[i + 2];
  if (map.empty()) return std::nullopt;
  return map;
}

std::map<std::string, std::string> QueryArguments(std::string_view url) {
  std::map<std::string, std::string> out;
  auto q = url.find('?');
  if (q == std::string_view::npos) return out;
  auto query = url.substr(q + 1);
  if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  size_t start = 0;
  while (start <= query.size()) {
    auto amp = query.find('&', start);
    auto piece = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (!piece.empty()) {
      auto eq = piece.find('=');
      auto key = api::UnescapeQueryValue(piece.substr(0, eq));
      out[key] = eq == std::string_view::npos ? std::string() : api::UnescapeQueryValue(piece.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return out;
}

}  // namespace dravik::LoginLink
