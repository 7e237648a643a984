/*
 * Checks hashes, MACs, AES-CBC, key derivation and text encodings against fixed answers, and RSA
 * by decrypting with OpenSSL directly. Operations that can fail return a Result that tests false
 * on failure, so bad keys, lengths and malformed text are expected as failed results and not as
 * exceptions. The hex helpers turn the binary results into text that can be compared and printed.
 */
#include "engine/crypto/crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "engine/crypto/encoding.h"

namespace dravik {
namespace {

Bytes Hex(std::string_view text) { return HexDecode(text).Value(); }
// A failure becomes text that can equal no hex answer, so a failed comparison prints the reason.
std::string HexOf(const Result<Bytes>& r) { return r ? HexEncode(*r) : "failed: " + r.Error(); }

TEST(CryptoTest, HashAndMacMatchKnownAnswers) {
  EXPECT_EQ(HexEncode(crypto::Sha256(AsBytes("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexEncode(crypto::Sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // RFC 4231, test cases 1 and 2.
  EXPECT_EQ(HexEncode(crypto::HmacSha256(Bytes(20, 0x0b), AsBytes("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(HexEncode(crypto::HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

  auto mac = crypto::HmacSha256(AsBytes("k"), AsBytes("m"));
  auto other = mac;
  // Flips one bit of the last byte, so a comparison that stops early would miss it. The 31-byte
  // prefix then shows that a different length counts as unequal.
  other[31] ^= 1;
  EXPECT_TRUE(crypto::ConstantTimeEquals(mac, mac));
  EXPECT_FALSE(crypto::ConstantTimeEquals(mac, other));
  EXPECT_FALSE(crypto::ConstantTimeEquals(mac, ByteView(mac).first(31)));
}

TEST(CryptoTest, AesCbcMatchesNistAndRejectsBadInput) {
  // NIST SP 800-38A, F.2.5 (CBC-AES256), two blocks; PKCS#7 then adds a block of padding.
  auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  auto cipher = crypto::AesCbcEncrypt(key, iv, plain);
  ASSERT_TRUE(cipher) << cipher.Error();
  // The 32 bytes are already whole blocks, yet padding adds a full 16, which makes 48. The
  // published answer covers only the first 32, so only those are compared.
  ASSERT_EQ(cipher->size(), 48u);
  EXPECT_EQ(HexEncode(ByteView(*cipher).first(32)), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(crypto::AesCbcDecrypt(key, iv, *cipher).Value(), plain);
  // An empty text still encrypts to one block of padding and comes back empty. Ciphertext of no
  // bytes is another matter: it holds no padding to remove and is refused below.
  EXPECT_EQ(crypto::AesCbcDecrypt(key, iv, crypto::AesCbcEncrypt(key, iv, {}).Value()).Value(), Bytes{});

  EXPECT_TRUE(crypto::AesCbcEncrypt(Bytes(16), iv, plain)) << "AES-128 key";
  EXPECT_FALSE(crypto::AesCbcEncrypt(Bytes(12), iv, plain)) << "neither an AES-128 nor an AES-256 key";
  EXPECT_FALSE(crypto::AesCbcEncrypt(key, Bytes(8), plain));
  EXPECT_FALSE(crypto::AesCbcDecrypt(key, iv, Bytes(20))) << "not whole blocks";
  EXPECT_FALSE(crypto::AesCbcDecrypt(key, iv, {}));
  auto wrongKey = key;
  wrongKey[0] ^= 0x55;
  auto garbled = crypto::AesCbcDecrypt(wrongKey, iv, *cipher);
  // A wrong key nearly always leaves bad padding; this vector does.
  EXPECT_FALSE(garbled);
}

TEST(CryptoTest, Pbkdf2MatchesKnownAnswers) {
  struct Case {
    int iterations;
    const char* hex;
  } cases[] = {{1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
               {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
               {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"}};
  for (const auto& c : cases) {
    EXPECT_EQ(HexOf(crypto::Pbkdf2Sha256(AsBytes("password"), AsBytes("salt"), c.iterations, 32)), c.hex);
  }
  EXPECT_FALSE(crypto::Pbkdf2Sha256(AsBytes("p"), AsBytes("s"), 0, 32));
}

TEST(CryptoTest, RandomBytesDiffer) {
  auto a = crypto::RandomBytes(32), b = crypto::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two draws of 32 random bytes are equal with a chance of 1 in 2^256, so this does not fail by
  // accident.
  EXPECT_NE(a, b);
  EXPECT_TRUE(crypto::RandomBytes(0).empty());
}

TEST(CryptoTest, RsaEncryptsForThePrivateKeyHolder) {
  // A key of 1024 bits makes each ciphertext 128 bytes long, whatever the length of the secret.
  EVP_PKEY* pair = EVP_RSA_gen(1024);
  ASSERT_NE(pair, nullptr);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, pair);
  char* pemData = nullptr;
  long pemSize = BIO_get_mem_data(bio, &pemData);
  // BIO_get_mem_data gives a pointer into the BIO's own buffer, so the text has to be copied
  // before BIO_free.
  std::string pem(pemData, static_cast<size_t>(pemSize));
  BIO_free(bio);

  // Decrypts with plain OpenSSL calls, so RsaEncrypt is not checked against its own code. A failed
  // decryption returns no bytes, which cannot match the secret.
  auto decrypt = [&](const Bytes& cipher, int padding, bool sha256) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(pair, nullptr);
    EVP_PKEY_decrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
    if (sha256) {
      // OpenSSL's OAEP uses SHA-1 unless told otherwise. Both the main digest and the one for MGF1
      // must match the sender's, or the decryption fails.
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256());
      EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256());
    }
    Bytes out(256);
    // Goes in as the room in the buffer and comes back as the real length, to which out is then
    // cut.
    size_t size = out.size();
    int ok = EVP_PKEY_decrypt(ctx, out.data(), &size, cipher.data(), cipher.size());
    EVP_PKEY_CTX_free(ctx);
    out.resize(ok == 1 ? size : 0);
    return out;
  };

  auto secret = AsBytes("session key 0123456789abcdef");
  auto oaep = crypto::RsaEncrypt(pem, secret);
  ASSERT_TRUE(oaep) << oaep.Error();
  EXPECT_EQ(oaep->size(), 128u);
  EXPECT_EQ(ToText(decrypt(*oaep, RSA_PKCS1_OAEP_PADDING, false)), ToText(secret));
  auto oaep256 = crypto::RsaEncrypt(pem, secret, crypto::RsaPadding::OaepSha256);
  EXPECT_EQ(ToText(decrypt(oaep256.Value(), RSA_PKCS1_OAEP_PADDING, true)), ToText(secret));
  auto pkcs1 = crypto::RsaEncrypt(pem, secret, crypto::RsaPadding::Pkcs1);
  EXPECT_EQ(ToText(decrypt(pkcs1.Value(), RSA_PKCS1_PADDING, false)), ToText(secret));

  // OAEP with SHA-1 takes 42 of the key's 128 bytes, which leaves room for 86.
  EXPECT_FALSE(crypto::RsaEncrypt(pem, Bytes(300))) << "longer than the key allows";
  EXPECT_FALSE(crypto::RsaEncrypt("-----BEGIN PUBLIC KEY-----\nnonsense\n-----END PUBLIC KEY-----\n", secret));
  EXPECT_FALSE(crypto::RsaEncrypt("", secret));
  EVP_PKEY_free(pair);
}

TEST(EncodingTest, Base64TablesAndStrictDecoding) {
  struct Case {
    const char* plain;
    const char* base64;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.base64);
    EXPECT_EQ(ToText(Base64Decode(c.base64).Value()), c.plain);
    std::string url = c.base64;
    while (!url.empty() && url.back() == '=') url.pop_back();
    EXPECT_EQ(Base64UrlEncode(AsBytes(c.plain)), url);
    EXPECT_EQ(ToText(Base64UrlDecode(url).Value()), c.plain);
    EXPECT_EQ(ToText(Base64UrlDecode(c.base64).Value()), c.plain) << "padded form is accepted";
  }
  // These 24 bits split into the values 62, 63, 62, 63, the two places where the standard and the
  // URL alphabet differ.
  const Bytes special = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64Encode(special), "+/+/");
  EXPECT_EQ(Base64UrlEncode(special), "-_-_");
  EXPECT_EQ(Base64UrlDecode("-_-_").Value(), special);

  // Each fails for its own reason, such as missing padding, a line break or a URL character.
  // "Zh==" has leftover bits that are not zero: "f" is written "Zg==", and a second spelling of
  // the same byte is refused.
  for (const char* bad : {"Zg=", "Zm9v\n", "Zm9-", "Z===", "Zh==", "=Zm9", "Zm=v", "!!!!"}) {
    EXPECT_FALSE(Base64Decode(bad)) << bad;
  }
  // A single character carries 6 bits, too few for a byte; + and / belong to the standard alphabet
  // only.
  for (const char* bad : {"Z", "Zm9+", "Zm9v/", "Zm 9"}) EXPECT_FALSE(Base64UrlDecode(bad)) << bad;
  // Reading takes both cases, writing gives lower case. An odd number of digits is refused.
  EXPECT_EQ(HexEncode(HexDecode("00FFa5").Value()), "00ffa5");
  EXPECT_FALSE(HexDecode("abc"));
  EXPECT_FALSE(HexDecode("zz"));
}

}  // namespace
}  // namespace dravik
