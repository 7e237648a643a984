#include "server/core/request_checks.h"

#include "engine/crypto/crypto.h"

namespace dravik::server {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

std::string HexOf(ByteView bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

std::string SignRequest(ByteView key, std::string_view method, std::string_view target, std::string_view body) {
  std::string text;
  text.reserve(method.size() + target.size() + body.size() + 2);
  text.append(method).append(":").append(target).append(":").append(body);
  return HexOf(crypto::HmacSha256(key, AsBytes(text)));
}

bool SignatureMatches(ByteView key, std::string_view method, std::string_view target, std::string_view body,
                      std::string_view signature) {
  std::string expected = SignRequest(key, method, target, body);
  return crypto::ConstantTimeEquals(AsBytes(expected), AsBytes(signature));
}

std::optional<Bytes> DecodeSigningKey(std::string_view hex) {
  if (hex.size() != 128) return std::nullopt;
  Bytes key;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    key.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return key;
}

std::string_view TargetPath(std::string_view target) {
  target = target.substr(0, target.find('?'));
  if (!target.empty() && target.front() == '/') target.remove_prefix(1);
  return target;
}

std::optional<std::map<std::string, std::string>> ParseQuery(std::string_view target) {
  std::map<std::string, std::string> pairs;
  size_t mark = target.find('?');
  if (mark == std::string_view::npos) return pairs;
  std::string_view query = target.substr(mark + 1);
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    auto key = PercentDecode(pair.substr(0, eq));
    auto value = PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    pairs.emplace(std::move(*key), std::move(*value));
  }
  return pairs;
}

std::string NewToken() { return HexOf(crypto::RandomBytes(32)); }

std::string TokenHash(std::string_view token) { return HexOf(crypto::Sha256(AsBytes(token))); }

}  // namespace dravik::server
