// What the server needs of a request beside the shared wire rules: the call's path out of the raw
// target, and the tokens it hands out. Tokens are stored and compared by their SHA-256 only.
#pragma once

#include <string>
#include <string_view>

namespace dravik::server {

// The path of a target without its leading "/" and its query: "/v1/login?x=1" -> "v1/login".
std::string_view TargetPath(std::string_view target);
// The query of a target, "?" included; empty without one.
std::string_view TargetQuery(std::string_view target);

// A fresh random token (64 hex digits) and the hash under which it is stored.
std::string NewToken();
std::string TokenHash(std::string_view token);

}  // namespace dravik::server
