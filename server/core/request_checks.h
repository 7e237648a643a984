// What the server checks of every request before a call runs: the signature over method, raw target
// and raw body, and the query as the client writes it (pairs split on "&" and "=", percent-escapes
// decoded, "+" kept). Tokens are compared by their SHA-256 only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::server {

// Lower-case hex HMAC-SHA256 of method + ":" + target + ":" + body under the key.
std::string SignRequest(ByteView key, std::string_view method, std::string_view target, std::string_view body);
// True when the signature (lower-case hex, as sent) matches; compared in constant time.
bool SignatureMatches(ByteView key, std::string_view method, std::string_view target, std::string_view body,
                      std::string_view signature);

// The 64-byte key from its 128 hex digits; none when the text is not that.
std::optional<Bytes> DecodeSigningKey(std::string_view hex);

// The path of a target without its leading "/" and its query: "/v1/login?x=1" -> "v1/login".
std::string_view TargetPath(std::string_view target);
// The pairs of a target's query; a repeated key keeps the first value. None when an escape is broken.
std::optional<std::map<std::string, std::string>> ParseQuery(std::string_view target);

// A fresh random token (64 hex digits) and the hash under which it is stored.
std::string NewToken();
std::string TokenHash(std::string_view token);

std::string HexOf(ByteView bytes);

}  // namespace dravik::server
