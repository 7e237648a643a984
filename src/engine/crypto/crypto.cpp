/*
 * Wraps OpenSSL for hashing, AES in CBC mode, key derivation, random bytes and RSA encryption with
 * a public key. Functions that depend on the caller's keys, sizes or parameters return a Failure
 * with a message, while hashing, HMAC and random bytes throw, since a failure there is not an
 * answer a caller can work with. Both directions of AES share one helper. OpenSSL keeps its errors
 * in a queue per thread, so failing paths empty it to keep old entries out of later messages.
 */
#include "engine/crypto/crypto.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>

namespace dravik::crypto {
namespace {

std::string OpenSslError() {
  // Takes the oldest entry, which is usually the root cause, and drops the rest.
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown error";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// These deleters let unique_ptr release the OpenSSL objects on each early return.
struct CipherFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct KeyContextFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

// The key's size picks AES-128 or AES-256, and the encrypt flag sets the direction. Sizes are
// checked first because OpenSSL gets bare pointers here and would read a full key and iv whatever
// the views hold.
Result<Bytes> AesCbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
  const char* what = encrypt ? "aes encrypt" : "aes decrypt";
  if (key.size() != AES_KEY_SIZE && key.size() != AES128_KEY_SIZE)
    return Failure{fmt::format("{}: key is {} bytes, not 16 or 32", what, key.size())};
  if (iv.size() != AES_BLOCK_SIZE) return Failure{fmt::format("{}: iv is {} bytes, not 16", what, iv.size())};
  // Padding adds 1 to 16 bytes, so even empty input encrypts to one block, and a valid ciphertext
  // is never empty.
  if (!encrypt && (input.empty() || input.size() % AES_BLOCK_SIZE != 0)) {
    return Failure{fmt::format("{}: {} bytes are not whole blocks", what, input.size())};
  }
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), key.size() == AES128_KEY_SIZE ? EVP_aes_128_cbc() : EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return Failure{fmt::format("{}: {}", what, OpenSslError())};
  }
  // Room for one more block than the input. 20 bytes get 36: the update writes 16, the final call
  // 16 more, and the result is cut to 32. Decrypting those 32 gives 16 and then 4.
  Bytes out(input.size() + AES_BLOCK_SIZE);
  int written = 0, last = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    ERR_clear_error();
    return Failure{fmt::format("{}: {}", what, encrypt ? "failed" : "bad padding (wrong key or corrupt data)")};
  }
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
  return out;
}

}  // namespace

// The digest length is fixed, so the buffer is sized up front and the size reported back is not
// needed.
Bytes Sha256(ByteView data) {
  Bytes out(SHA256_SIZE);
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw EngineError("sha256: " + OpenSslError());
  }
  return out;
}

Bytes HmacSha256(ByteView key, ByteView data) {
  Bytes out(SHA256_SIZE);
  unsigned int size = 0;
  // The data() of an empty view may be null, and in OpenSSL's HMAC interface a null key can mean
  // that none was given. This address stands in for it; with length 0 the byte is not read.
  static const uint8_t EMPTY = 0;
  if (!HMAC(EVP_sha256(), key.empty() ? &EMPTY : key.data(), static_cast<int>(key.size()), data.data(), data.size(),
            out.data(), &size)) {
    throw EngineError("hmac: " + OpenSslError());
  }
  return out;
}

// For views of equal size the time taken does not depend on where they differ, which matters when
// comparing MACs. Different sizes return at once.
bool ConstantTimeEquals(ByteView a, ByteView b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Result<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) { return AesCbc(key, iv, plain, true); }
Result<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) { return AesCbc(key, iv, cipher, false); }

// The same password, salt, iterations and length give the same bytes, so a caller must keep the
// last three to derive a key again. The password is passed with its length and may contain zero
// bytes.
Result<Bytes> Pbkdf2Sha256(ByteView password, ByteView salt, int iterations, size_t length) {
  if (iterations < 1) return Failure{"pbkdf2: iterations must be at least 1"};
  if (length == 0) return Failure{"pbkdf2: length must be at least 1"};
  Bytes out(length);
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                        out.data()) != 1) {
    return Failure{"pbkdf2: " + OpenSslError()};
  }
  return out;
}

Bytes RandomBytes(size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    // Throws because the buffer is still all zeros at this point and must not pass for random
    // data.
    throw EngineError("random: the secure source failed: " + OpenSslError());
  }
  return out;
}

Result<Bytes> RsaEncrypt(std::string_view pemPublicKey, ByteView data, RsaPadding padding) {
  // The decoder reads both the SubjectPublicKeyInfo form and the older PKCS#1 "RSA PUBLIC KEY" one.
  EVP_PKEY* raw = nullptr;
  OSSL_DECODER_CTX* decoder =
      OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
  if (!decoder) return Failure{"rsa: " + OpenSslError()};
  // The decoder advances the pointer and reduces the size as it reads, so it is given local
  // copies.
  const auto* pem = reinterpret_cast<const unsigned char*>(pemPublicKey.data());
  size_t pemSize = pemPublicKey.size();
  int decoded = OSSL_DECODER_from_data(decoder, &pem, &pemSize);
  OSSL_DECODER_CTX_free(decoder);
  // The decoder writes the key to raw, and freeing the decoder does not free the key, so ownership
  // is taken here before any return.
  std::unique_ptr<EVP_PKEY, KeyFree> key(raw);
  if (decoded != 1 || !key) {
    ERR_clear_error();
    return Failure{"rsa: not a PEM RSA public key"};
  }
  if (EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return Failure{"rsa: the key is not an RSA key"};
  std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1) return Failure{"rsa: " + OpenSslError()};
  int pad = padding == RsaPadding::Pkcs1 ? RSA_PKCS1_PADDING : RSA_PKCS1_OAEP_PADDING;
  if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), pad) != 1) return Failure{"rsa: " + OpenSslError()};
  // Sets SHA-256 for both the OAEP hash and its mask function; the decrypting side must use the
  // same pair. OpenSSL would otherwise use SHA-1 for both.
  if (padding == RsaPadding::OaepSha256 && (EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) != 1 ||
                                            EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) != 1)) {
    return Failure{"rsa: " + OpenSslError()};
  }
  // The first call, without a buffer, only asks for the largest output size: 256 bytes for a
  // 2048-bit key.
  size_t size = 0;
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, data.data(), data.size()) != 1) {
    return Failure{"rsa: " + OpenSslError()};
  }
  Bytes out(size);
  // Data too long for the key is caught here. A 2048-bit key takes at most 256 - 11 = 245 bytes
  // with PKCS#1 padding and 256 - 66 = 190 with OAEP and SHA-256.
  if (EVP_PKEY_encrypt(ctx.get(), out.data(), &size, data.data(), data.size()) != 1) {
    ERR_clear_error();
    return Failure{fmt::format("rsa: cannot encrypt {} bytes with this key and padding", data.size())};
  }
  out.resize(size);
  return out;
}

}  // namespace dravik::crypto
