/*
 * Signs requests with HMAC-SHA256 and checks received signatures. A client builds the text with
 * SigningText and passes it to Sign; the two verify functions rebuild the same text, sign it with
 * their own key and compare the hex. Both sides must therefore join the same bytes in the same
 * order, or the signatures differ.
 */
#include "data/api/signing.h"

#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"

namespace dravik::api {

std::optional<SigningKey> SigningKey::FromHex(std::string_view hex) {
  // 64 bytes take 128 digits, so a key that passes here and decodes also passes Valid().
  if (hex.size() != SIGNING_KEY_SIZE * 2) return std::nullopt;
  auto bytes = HexDecode(hex);
  if (!bytes) return std::nullopt;
  SigningKey k;
  k.key = std::move(bytes).Value();
  return k;
}

SigningKey SigningKey::Random() {
  SigningKey k;
  k.key = crypto::RandomBytes(SIGNING_KEY_SIZE);
  return k;
}

std::string SigningKey::Hex() const { return HexEncode(key); }

std::string SigningText(std::string_view method, std::string_view pathWithQuery, std::string_view body) {
  std::string text;
  text.reserve(method.size() + pathWithQuery.size() + body.size() + 3);
  text += method;
  text += ":/";
  text += pathWithQuery;
  text += ':';
  text += body;
  return text;
}

std::string Sign(const SigningKey& key, std::string_view text) {
  return HexEncode(crypto::HmacSha256(key.Bytes(), AsBytes(text)));
}

// Does not use SigningText: a raw target brings its own leading slash, so only ":" goes before it,
// and "/x" gives "POST:/x:" on both sides.
bool VerifySignature(const SigningKey& key, std::string_view method, std::string_view rawTarget, std::string_view body,
                     std::string_view signature) {
  // A default-built key is empty and stops here, so nothing verifies against it.
  if (!key.Valid()) return false;
  std::string text;
  text += method;
  text += ':';
  text += rawTarget;
  text += ':';
  text += body;
  std::string expected = Sign(key, text);
  return crypto::ConstantTimeEquals(AsBytes(expected), AsBytes(signature));
}

bool VerifyUrlSignature(const SigningKey& key, std::string_view method, std::string_view absoluteUrl,
                        std::string_view body, std::string_view signature) {
  if (!key.Valid()) return false;
  std::string expected = Sign(key, SigningText(method, absoluteUrl, body));
  return crypto::ConstantTimeEquals(AsBytes(expected), AsBytes(signature));
}

std::string Sha256Hex(std::string_view bytes) { return HexEncode(crypto::Sha256(AsBytes(bytes))); }

}  // namespace dravik::api
