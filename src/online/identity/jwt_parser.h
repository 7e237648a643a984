// Reading identity tokens (JWTs) without checking their signatures, which the servers do, and the key
// token that tells the identity service how to encrypt its login answer.
#pragma once

#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::JwtParser {

// The payload JSON text of a JWT (the middle of three dot-separated parts, or the whole text when it
// has another number of parts); empty for an empty input or one that does not decode.
std::string ExtractJwtData(std::string_view rawData);
// Base64url with or without padding; a length of 1 modulo 4 fails with "Illegal base64url string!".
Result<Bytes> Base64UrlDecode(std::string_view input);
std::string Base64UrlEncode(ByteView bytes);
// A standard Base64 text turned into Base64url: outer '=' removed, '+' to '-', '/' to '_'.
std::string Base64UrlEncodeText(std::string_view base64);
// {"keyString":{"alg":"A128CBC","ext":true,"k":key,"key_ops":["encrypt","decrypt"],"kty":"oct"},"iv":iv}
// as standard Base64. The key and IV are Base64url texts and go in as they are.
std::string CreateA128CbcToken(std::string_view key, std::string_view iv);

}  // namespace dravik::JwtParser
