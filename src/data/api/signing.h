// Request signatures shared by the client and the server: HMAC-SHA256 under a 64-byte deployment key
// over method + ":/" + path-with-query + ":" + body, as 64 lower-case hex digits, sent in "Validation".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::api {

inline constexpr std::string_view SIGNATURE_HEADER = "Validation";
inline constexpr size_t SIGNING_KEY_SIZE = 64;

class SigningKey {
 public:
  SigningKey() = default;
  // From 128 hex digits; none for any other text.
  static std::optional<SigningKey> FromHex(std::string_view hex);
  // A fresh random key, for a local server and its game.
  static SigningKey Random();

  bool Valid() const { return key.size() == SIGNING_KEY_SIZE; }
  std::string Hex() const;
  ByteView Bytes() const { return key; }

 private:
  dravik::Bytes key;
};

// The text a client signs: "POST:/v1/api/race/start?x=1:" + body. pathWithQuery has no leading slash
// for a relative path; an absolute URL is signed whole ("GET:/http://host/x:").
std::string SigningText(std::string_view method, std::string_view pathWithQuery, std::string_view body);
// Lower-case hex HMAC-SHA256 of the text.
std::string Sign(const SigningKey& key, std::string_view text);
// Server side: the text from the raw request target ("/v1/api/race/start?x=1"), then a
// constant-time comparison with the received signature.
bool VerifySignature(const SigningKey& key, std::string_view method, std::string_view rawTarget, std::string_view body,
                     std::string_view signature);

// Server side, for fetches of absolute addresses (documents, ghosts, images), which sign their whole
// URL: the address as the client used it, "http://host:port/docs/x".
bool VerifyUrlSignature(const SigningKey& key, std::string_view method, std::string_view absoluteUrl,
                        std::string_view body, std::string_view signature);

// Lower-case hex SHA-256 of the bytes (download checksums).
std::string Sha256Hex(std::string_view bytes);

}  // namespace dravik::api
