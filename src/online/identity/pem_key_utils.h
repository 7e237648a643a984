// RSA keys in PEM text: reads the identity service's public key (SubjectPublicKeyInfo) and PKCS#1
// private keys into their numbers, and writes a public key back as PEM. Readers give none for text or
// bytes of any other form and never log key material.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::PemKeyUtils {

inline constexpr std::string_view PEM_RSA_PRIVATE_HEADER = "-----BEGIN RSA PRIVATE KEY-----";
inline constexpr std::string_view PEM_RSA_PRIVATE_FOOTER = "-----END RSA PRIVATE KEY-----";
inline constexpr std::string_view PEM_PUBLIC_HEADER = "-----BEGIN PUBLIC KEY-----";
inline constexpr std::string_view PEM_PUBLIC_FOOTER = "-----END PUBLIC KEY-----";
inline constexpr std::string_view PEM_P8_PRIVATE_HEADER = "-----BEGIN PRIVATE KEY-----";
inline constexpr std::string_view PEM_P8_PRIVATE_FOOTER = "-----END PRIVATE KEY-----";
inline constexpr std::string_view PEM_P8_ENCRYPTED_HEADER = "-----BEGIN ENCRYPTED PRIVATE KEY-----";
inline constexpr std::string_view PEM_P8_ENCRYPTED_FOOTER = "-----END ENCRYPTED PRIVATE KEY-----";

// Big-endian unsigned numbers without leading zero bytes. A public key has only the first two.
struct RsaKey {
  Bytes modulus, exponent;
  Bytes d, p, q, dp, dq, inverseQ;
  bool IsPrivate() const { return !d.empty(); }
};

std::optional<RsaKey> GetRSAProviderFromPemString(std::string_view pemstr);
std::optional<RsaKey> GetRSAProviderFromPemFile(const std::string& pemfile);
std::optional<Bytes> DecodeOpenSSLPublicKey(std::string_view instr);
std::optional<RsaKey> DecodeX509PublicKey(ByteView x509Key);
// Only the plain form: a pass-phrase protected key gives none.
std::optional<Bytes> DecodeOpenSSLPrivateKey(std::string_view instr);
std::optional<RsaKey> DecodeRSAPrivateKey(ByteView privkey);
std::string ExportPublicKey(const RsaKey& key);

// RSA-OAEP (SHA-1) encryption with a key read here.
Result<Bytes> EncryptOaep(const RsaKey& key, ByteView data);

}  // namespace dravik::PemKeyUtils
