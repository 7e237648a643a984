// Hashes, message authentication, symmetric and public-key encryption for the online services:
// SHA-256, HMAC-SHA256, AES-CBC (128 or 256 bits) with PKCS#7 padding, PBKDF2-HMAC-SHA256, secure random bytes
// and RSA encryption with a PEM public key. Bad input gives a failed Result, never a crash.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::crypto {

constexpr size_t SHA256_SIZE = 32;
constexpr size_t AES_KEY_SIZE = 32;  // AES-256
constexpr size_t AES128_KEY_SIZE = 16;
constexpr size_t AES_BLOCK_SIZE = 16;

Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);
// Compares in time that depends only on the lengths: use it for MACs and tokens.
bool ConstantTimeEquals(ByteView a, ByteView b);

// Key of 32 bytes (AES-256) or 16 (AES-128), IV of 16. Encryption fails only on wrong sizes; decryption also on a length that is
// not whole blocks or bad padding (which is what a wrong key usually gives).
Result<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
Result<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

// Derives `length` bytes from a password; iterations must be at least 1.
Result<Bytes> Pbkdf2Sha256(ByteView password, ByteView salt, int iterations, size_t length);

// From the system's secure source.
Bytes RandomBytes(size_t count);

enum class RsaPadding {
  Oaep,  // OAEP with SHA-1 and MGF1-SHA-1, the common default
  OaepSha256,
  Pkcs1,  // PKCS#1 v1.5, for peers that need it
};
// Encrypts with a public key in PEM ("BEGIN PUBLIC KEY" or "BEGIN RSA PUBLIC KEY"). Fails on a bad key,
// a key that is not RSA, or data too long for the key and padding.
Result<Bytes> RsaEncrypt(std::string_view pemPublicKey, ByteView data, RsaPadding padding = RsaPadding::Oaep);

}  // namespace dravik::crypto
