#include "online/identity/pem_key_utils.h"

#include <algorithm>
#include <array>

#include "engine/core/files.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"

namespace dravik::PemKeyUtils {

namespace {

// rsaEncryption (1.2.840.113549.1.1.1) with NULL parameters.
constexpr std::array<uint8_t, 15> RSA_OID = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                             0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<Bytes> Base64Body(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  if (compact.empty()) return std::nullopt;
  auto bytes = Base64Decode(compact);
  if (!bytes) return std::nullopt;
  return std::move(bytes).Value();
}

// Reads DER from a byte view, each step bounds-checked.
class Der {
 public:
  explicit Der(ByteView b) : bytes(b) {}
  bool Byte(uint8_t& out) {
    if (at >= bytes.size()) return false;
    out = bytes[at++];
    return true;
  }
  bool Expect(uint8_t value) {
    uint8_t b = 0;
    return Byte(b) && b == value;
  }
  // A length in short form or long form of one or two bytes, as allowed.
  bool Length(size_t& out, bool allowShort, bool allowLong) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    if (b < 0x80) {
      out = b;
      return allowShort;
    }
    if (!allowLong || (b != 0x81 && b != 0x82)) return false;
    uint8_t hi = 0, lo = 0;
    if (b == 0x81) {
      if (!Byte(lo)) return false;
      out = lo;
    } else {
      if (!Byte(hi) || !Byte(lo)) return false;
      out = (size_t(hi) << 8) | lo;
    }
    return true;
  }
  bool Take(size_t count, Bytes& out) {
    if (count > bytes.size() - at) return false;
    out.assign(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + count));
    at += count;
    return true;
  }
  // An INTEGER, with leading zero bytes dropped.
  bool Integer(Bytes& out, bool allowShort, bool allowLong) {
    size_t length = 0;
    if (!Expect(0x02) || !Length(length, allowShort, allowLong) || !Take(length, out)) return false;
    auto first = std::find_if(out.begin(), out.end(), [](uint8_t b) { return b != 0; });
    out.erase(out.begin(), first);
    return true;
  }

 private:
  ByteView bytes;
  size_t at = 0;
};

void AppendLength(Bytes& out, size_t length) {
  if (length < 128) {
    out.push_back(static_cast<uint8_t>(length));
    return;
  }
  Bytes digits;
  for (size_t l = length; l > 0; l >>= 8) digits.insert(digits.begin(), static_cast<uint8_t>(l & 0xFF));
  out.push_back(static_cast<uint8_t>(0x80 | digits.size()));
  out.insert(out.end(), digits.begin(), digits.end());
}

void AppendTagged(Bytes& out, uint8_t tag, const Bytes& content) {
  out.push_back(tag);
  AppendLength(out, content.size());
  out.insert(out.end(), content.begin(), content.end());
}

void AppendInteger(Bytes& out, const Bytes& value) {
  Bytes content(std::find_if(value.begin(), value.end(), [](uint8_t b) { return b != 0; }), value.end());
  if (content.empty() || (content.front() & 0x80)) content.insert(content.begin(), 0);
  AppendTagged(out, 0x02, content);
}

}  // namespace

std::optional<RsaKey> GetRSAProviderFromPemString(std::string_view pemstr) {
  if (pemstr.starts_with(PEM_PUBLIC_HEADER) && pemstr.ends_with(PEM_PUBLIC_FOOTER)) {
    auto der = DecodeOpenSSLPublicKey(pemstr);
    return der ? DecodeX509PublicKey(*der) : std::nullopt;
  }
  auto der = DecodeOpenSSLPrivateKey(pemstr);
  return der ? DecodeRSAPrivateKey(*der) : std::nullopt;
}

std::optional<RsaKey> GetRSAProviderFromPemFile(const std::string& pemfile) {
  auto text = files::Read(pemfile);
  if (!text) return std::nullopt;
  return GetRSAProviderFromPemString(Trim(*text));
}

std::optional<Bytes> DecodeOpenSSLPublicKey(std::string_view instr) {
  auto text = Trim(instr);
  if (!text.starts_with(PEM_PUBLIC_HEADER) || !text.ends_with(PEM_PUBLIC_FOOTER)) return std::nullopt;
  text.remove_prefix(PEM_PUBLIC_HEADER.size());
  text.remove_suffix(PEM_PUBLIC_FOOTER.size());
  return Base64Body(Trim(text));
}

std::optional<RsaKey> DecodeX509PublicKey(ByteView x509Key) {
  Der der(x509Key);
  size_t length = 0;
  Bytes oid;
  uint8_t unused = 1;
  RsaKey key;
  if (!der.Expect(0x30) || !der.Length(length, false, true)) return std::nullopt;
  if (!der.Take(RSA_OID.size(), oid) || !std::equal(oid.begin(), oid.end(), RSA_OID.begin())) return std::nullopt;
  if (!der.Expect(0x03) || !der.Length(length, false, true) || !der.Byte(unused) || unused != 0) return std::nullopt;
  if (!der.Expect(0x30) || !der.Length(length, false, true)) return std::nullopt;
  if (!der.Integer(key.modulus, false, true) || !der.Integer(key.exponent, true, false)) return std::nullopt;
  if (key.modulus.empty() || key.exponent.empty()) return std::nullopt;
  return key;
}

std::optional<Bytes> DecodeOpenSSLPrivateKey(std::string_view instr) {
  auto text = Trim(instr);
  if (!text.starts_with(PEM_RSA_PRIVATE_HEADER) || !text.ends_with(PEM_RSA_PRIVATE_FOOTER)) return std::nullopt;
  text.remove_prefix(PEM_RSA_PRIVATE_HEADER.size());
  text.remove_suffix(PEM_RSA_PRIVATE_FOOTER.size());
  return Base64Body(Trim(text));
}

std::optional<RsaKey> DecodeRSAPrivateKey(ByteView privkey) {
  Der der(privkey);
  size_t length = 0;
  Bytes version;
  RsaKey key;
  if (!der.Expect(0x30) || !der.Length(length, false, true)) return std::nullopt;
  if (!der.Integer(version, true, true) || !version.empty()) return std::nullopt;
  for (Bytes* part : {&key.modulus, &key.exponent, &key.d, &key.p, &key.q, &key.dp, &key.dq, &key.inverseQ})
    if (!der.Integer(*part, true, true)) return std::nullopt;
  if (key.modulus.empty() || key.exponent.empty() || key.d.empty()) return std::nullopt;
  return key;
}

std::string ExportPublicKey(const RsaKey& key) {
  Bytes numbers, inner, bits{0}, outer;
  AppendInteger(numbers, key.modulus);
  AppendInteger(numbers, key.exponent);
  AppendTagged(inner, 0x30, numbers);
  bits.insert(bits.end(), inner.begin(), inner.end());
  Bytes body(RSA_OID.begin(), RSA_OID.end());
  AppendTagged(body, 0x03, bits);
  AppendTagged(outer, 0x30, body);
  std::string base64 = Base64Encode(outer);
  std::string pem = std::string(PEM_PUBLIC_HEADER) + "\n";
  for (size_t i = 0; i < base64.size(); i += 64) pem += base64.substr(i, 64) + "\n";
  return pem + std::string(PEM_PUBLIC_FOOTER);
}

Result<Bytes> EncryptOaep(const RsaKey& key, ByteView data) {
  return crypto::RsaEncrypt(ExportPublicKey(key), data, crypto::RsaPadding::Oaep);
}

}  // namespace dravik::PemKeyUtils
