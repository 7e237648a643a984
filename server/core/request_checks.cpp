/*
 * Cuts a raw request target into path and query, as views into the caller's text, and makes and
 * hashes tokens.
 */
#include "server/core/request_checks.h"

#include "data/api/signing.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"

namespace dravik::server {

std::string_view TargetPath(std::string_view target) {
  // Without a "?" `find` gives npos, and `substr` then keeps the whole target.
  target = target.substr(0, target.find('?'));
  if (!target.empty() && target.front() == '/') target.remove_prefix(1);
  return target;
}

std::string_view TargetQuery(std::string_view target) {
  size_t mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view() : target.substr(mark);
}

std::string NewToken() { return HexEncode(crypto::RandomBytes(32)); }

std::string TokenHash(std::string_view token) { return api::Sha256Hex(token); }

}  // namespace dravik::server
