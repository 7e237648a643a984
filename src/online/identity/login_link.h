// Reading the login answer that comes back from the identity service's page: the arguments of the
// deep link that carries it, and the "key":"value" pairs of the decrypted login data. Both come from
// outside the game, so they are read without trusting any length or form.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dravik::LoginLink {

// The query of a link as a map: keys and values percent-decoded, a later key winning.
std::map<std::string, std::string> QueryArguments(std::string_view url);
// The quoted "key":"value" pairs of a login data text; none when it holds no pair.
std::optional<std::map<std::string, std::string>> ParseArguments(const std::string& text);

}  // namespace dravik::LoginLink
