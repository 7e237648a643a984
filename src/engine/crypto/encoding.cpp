/*
 * Converts bytes to Base64, Base64Url and hex text and back. The two Base64 forms share one
 * encoder and one decoder that take the alphabet as an argument; the public functions pick the
 * alphabet, and the decoding ones strip '=' padding before the shared decoder sees the text. Bad
 * text comes back as a Failure, and empty input gives empty output.
 */
#include "engine/crypto/encoding.h"

#include <fmt/format.h>

#include <array>

namespace dravik {
namespace {

constexpr std::string_view STANDARD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view URL_SAFE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes: 01 02 03 gives 0, 16, 8,
// 3, which is "AQID".
std::string Encode(ByteView bytes, std::string_view alphabet, bool pad) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  size_t left = bytes.size() - i;
  // One spare byte takes two characters and two take three. The unused low bits stay zero, which
  // Decode insists on: FF gives 63 and 48, so "/w==".
  if (left > 0) {
    uint32_t v = bytes[i] << 16;
    if (left == 2) v |= bytes[i + 1] << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (left == 2) out += alphabet[(v >> 6) & 63];
    if (pad) out.append(left == 1 ? "==" : "=");
  }
  return out;
}

// Decodes unpadded groups; `text` holds only alphabet characters.
Result<Bytes> Decode(std::string_view text, std::string_view alphabet, std::string_view name) {
  std::array<int, 256> value;
  value.fill(-1);
  for (size_t k = 0; k < alphabet.size(); ++k) value[static_cast<uint8_t>(alphabet[k])] = static_cast<int>(k);
  // A lone last character carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return Failure{fmt::format("{}: impossible length {}", name, text.size())};
  Bytes out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    int v = value[static_cast<uint8_t>(text[k])];
    if (v < 0) return Failure{fmt::format("{}: invalid character at {}", name, k)};
    // Old bits run off the top of acc, but only the low `bits` bits are still unread, so nothing
    // is lost.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // Leftover bits of the last character must be zero, or two texts would decode the same.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return Failure{fmt::format("{}: non-canonical ending", name)};
  return out;
}

}  // namespace

std::string Base64Encode(ByteView bytes) { return Encode(bytes, STANDARD, true); }
std::string Base64UrlEncode(ByteView bytes) { return Encode(bytes, URL_SAFE, false); }

Result<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return Failure{fmt::format("base64: length {} is not a multiple of 4", text.size())};
  // At most two '=' are stripped; a further one is not in the alphabet, so Decode rejects it.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  return Decode(text.substr(0, text.size() - pad), STANDARD, "base64");
}

Result<Bytes> Base64UrlDecode(std::string_view text) {
  // Padded text has a length that is a multiple of 4. At other lengths '=' stays and fails: "_w="
  // is invalid at 2.
  if (text.size() % 4 == 0) {
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    text = text.substr(0, text.size() - pad);
  }
  return Decode(text, URL_SAFE, "base64url");
}

std::string HexEncode(ByteView bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

Result<Bytes> HexDecode(std::string_view text) {
  if (text.size() % 2 != 0) return Failure{"hex: odd length"};
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes out;
  out.reserve(text.size() / 2);
  for (size_t k = 0; k < text.size(); k += 2) {
    int hi = digit(text[k]), lo = digit(text[k + 1]);
    // Names the first bad character of the pair.
    if (hi < 0 || lo < 0) return Failure{fmt::format("hex: invalid character at {}", hi < 0 ? k : k + 1)};
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return out;
}

}  // namespace dravik
