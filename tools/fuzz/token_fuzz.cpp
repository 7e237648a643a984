// Arbitrary bytes as an identity token from a login answer: the payload extraction, Base64url, the
// date-time texts and both token forms. Nothing crashes or hangs; what decodes re-encodes to a text
// that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/identity/id_tokens.h"
#include "online/identity/jwt_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  (void)JwtParser::ExtractJwtData(text);
  if (auto bytes = JwtParser::Base64UrlDecode(text)) {
    auto again = JwtParser::Base64UrlDecode(JwtParser::Base64UrlEncode(*bytes));
    if (!again || *again != *bytes) std::abort();
  }
  (void)Palvin::ParseDateTime(text);
  // The bytes as the payload of a well-formed token too, so the JSON readers behind it see them.
  std::string wrapped = "eyJhbGciOiJSUzI1NiJ9." + JwtParser::Base64UrlEncode(AsBytes(text)) + ".c2ln";
  for (std::string_view jwt : {text, std::string_view(wrapped)}) {
    bool isOidc = false;
    if (auto token = Palvin::ParseIdToken(jwt, &isOidc)) {
      (void)token->ExpirationTime();
      (void)token->DisplayName();
      (void)token->UserID();
    }
    (void)Palvin::ParseOidcIdToken(jwt);
  }
  return 0;
}
