#include "online/identity/jwt_parser.h"

#include <vector>

#include "data/api/wire.h"
#include "engine/crypto/encoding.h"

namespace dravik::JwtParser {

std::string ExtractJwtData(std::string_view rawData) {
  if (rawData.empty()) return {};
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    auto dot = rawData.find('.', start);
    parts.push_back(rawData.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  std::string_view payload = parts.size() == 3 ? parts[1] : rawData;
  auto bytes = Base64UrlDecode(api::UnescapeQueryValue(payload));
  return bytes ? ToText(*bytes) : std::string();
}

Result<Bytes> Base64UrlDecode(std::string_view input) {
  std::string text(input);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (auto& c : text) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  switch (text.size() % 4) {
    case 0: break;
    case 2: text += "=="; break;
    case 3: text += "="; break;
    default: return Failure{"Illegal base64url string!"};
  }
  return Base64Decode(text);
}

std::string Base64UrlEncode(ByteView bytes) { return Base64UrlEncodeText(Base64Encode(bytes)); }

std::string Base64UrlEncodeText(std::string_view base64) {
  while (!base64.empty() && base64.front() == '=') base64.remove_prefix(1);
  while (!base64.empty() && base64.back() == '=') base64.remove_suffix(1);
  std::string out(base64);
  for (auto& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

std::string CreateA128CbcToken(std::string_view key, std::string_view iv) {
  std::string json = R"({"keyString":{"alg":"A128CBC","ext":true,"k":")";
  json += key;
  json += R"(","key_ops":["encrypt","decrypt"],"kty":"oct"},"iv":")";
  json += iv;
  json += "\"}";
  return Base64Encode(AsBytes(json));
}

}  // namespace dravik::JwtParser
