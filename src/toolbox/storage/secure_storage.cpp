/*
 * Initialize turns a stored secret into two keys and opens the store; reads, writes and deletes
 * then work on files named from group and key, and return early while it is closed. StoreValue
 * builds a file as magic, IV, ciphertext and MAC, and ReadBytes takes it apart again, checking the
 * MAC before it decrypts. The layout, salt, iteration count and name encoding must stay as they
 * are for existing files to remain readable.
 */
#include "toolbox/storage/secure_storage.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"
#include "toolbox/core/logs.h"

namespace dravik::SecureStorage {

namespace {

constexpr std::string_view MAGIC = "DVS1";
constexpr size_t SECRET_SIZE = 32;
constexpr int PBKDF2_ITERATIONS = 20000;
constexpr std::string_view SALT = "dravik.secure-storage.v1";
// Hex doubles the length, so names up to 60 bytes stay in hex; 61 bytes give 122 characters and
// are hashed.
constexpr size_t MAX_NAME = 120;  // encoded names beyond this are hashed

// The folder and both keys come and go together: the optional below is empty or holds the full
// set.
struct Store {
  std::filesystem::path folder;
  Bytes encryptionKey;
  Bytes macKey;
};
std::optional<Store> store;

std::span<const std::byte> AsStdBytes(ByteView b) { return std::as_bytes(b); }

// A kind letter, then "_" and the hex of the UTF-8 name (or "h" and its SHA-256 when long): only
// [0-9a-f_gkh], never "." or "/".
std::string SafeName(char kind, std::string_view name) {
  // Kind g with the name ab gives g_6162. The h in place of the underscore keeps hashed names
  // apart from hex ones.
  std::string hex = HexEncode(AsBytes(name));
  if (hex.size() > MAX_NAME) return std::string(1, kind) + "h" + HexEncode(crypto::Sha256(AsBytes(name)));
  return std::string(1, kind) + "_" + hex;
}

// The helpers below run only inside the public calls, after those have found the store open.
std::filesystem::path GroupFolder(std::string_view group) {
  return store->folder / SafeName('g', group);  // NOLINT(bugprone-unchecked-optional-access)
}
std::filesystem::path EntryPath(std::string_view group, std::string_view key) {
  return GroupFolder(group) / SafeName('k', key);
}

// The zero bytes mark where the parts end: without them, group ab with key c and group a with key
// bc would give the same message. The body is everything in the file before the MAC, so magic and
// IV are covered too.
Bytes Mac(std::string_view group, std::string_view key, ByteView body) {
  Bytes message = ToBytes(group);
  message.push_back(0);
  message.insert(message.end(), key.begin(), key.end());
  message.push_back(0);
  message.insert(message.end(), body.begin(), body.end());
  return crypto::HmacSha256(store->macKey, message);  // NOLINT(bugprone-unchecked-optional-access)
}

std::optional<Bytes> LoadSecret(const std::filesystem::path& folder) {
  auto path = folder / "secret";
  if (auto text = files::Read(path)) {
    if (text->size() == SECRET_SIZE) return ToBytes(*text);
    Log::Warning(Logs::STORAGE, "the store's secret is damaged; earlier values are lost");
  }
  // A new secret yields new keys, so files written under an earlier one fail their MAC check and
  // read as absent.
  Bytes secret = crypto::RandomBytes(SECRET_SIZE);
  // A secret that could not be saved is not used, since values written under it would be
  // unreadable after the next start.
  if (!files::WriteAtomic(path, AsStdBytes(secret))) return std::nullopt;
  return secret;
}

}  // namespace

static uint64_t openings = 0;

uint64_t Openings() { return openings; }

bool Initialize(const std::filesystem::path& folder) {
  // Closing first means a failed opening leaves the store closed instead of on its earlier folder;
  // the count rises either way.
  store.reset();
  ++openings;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Error(Logs::STORAGE, "cannot create the store folder {}: {}", folder.string(), ec.message());
    return false;
  }
  auto secret = LoadSecret(folder);
  if (!secret) return false;
  // One derivation gives both keys: the first half encrypts, the second goes into the MAC.
  auto derived = crypto::Pbkdf2Sha256(*secret, AsBytes(SALT), PBKDF2_ITERATIONS, 2 * crypto::AES_KEY_SIZE);
  if (!derived) {
    Log::Error(Logs::STORAGE, "key derivation failed: {}", derived.Error());
    return false;
  }
  const Bytes& k = *derived;
  store = Store{folder, Bytes(k.begin(), k.begin() + crypto::AES_KEY_SIZE),
                Bytes(k.begin() + crypto::AES_KEY_SIZE, k.end())};
  return true;
}

bool IsReady() { return store.has_value(); }
void Shutdown() {
  store.reset();
  ++openings;
}

std::optional<std::vector<uint8_t>> ReadBytes(std::string_view group, std::string_view key) {
  if (!store) return std::nullopt;
  auto path = EntryPath(group, key);
  std::error_code ec;
  // A missing file is an ordinary absent value, so it is not logged.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto damaged = [&](std::string_view why) -> std::optional<std::vector<uint8_t>> {
    Log::Warning(Logs::STORAGE, "stored value {}/{} is unreadable ({}); treating it as absent", group, key, why);
    return std::nullopt;
  };
  auto file = files::Read(path);
  if (!file) return damaged("cannot read the file");
  ByteView all = AsBytes(*file);
  constexpr size_t HEADER = MAGIC.size() + crypto::AES_BLOCK_SIZE;
  // The length test keeps the slices below in range: 4 bytes of magic, 16 of IV and 32 of MAC make
  // 52 the shortest accepted.
  if (all.size() < HEADER + crypto::SHA256_SIZE || ToText(all.first(MAGIC.size())) != MAGIC)
    return damaged("not a stored value");
  ByteView body = all.first(all.size() - crypto::SHA256_SIZE);
  ByteView mac = all.last(crypto::SHA256_SIZE);
  if (!crypto::ConstantTimeEquals(Mac(group, key, body), mac)) return damaged("check failed");
  auto plain = crypto::AesCbcDecrypt(store->encryptionKey, body.subspan(MAGIC.size(), crypto::AES_BLOCK_SIZE),
                                     body.subspan(HEADER));
  if (!plain) return damaged(plain.Error());
  return std::move(plain).Value();
}

std::optional<std::string> ReadValue(std::string_view group, std::string_view key) {
  auto bytes = ReadBytes(group, key);
  if (!bytes) return std::nullopt;
  return ToText(*bytes);
}

bool StoreValue(std::string_view group, std::string_view key, const std::vector<uint8_t>& bytes) {
  if (!store) {
    Log::Error(Logs::STORAGE, "store not ready; {}/{} not written", group, key);
    return false;
  }
  Bytes iv = crypto::RandomBytes(crypto::AES_BLOCK_SIZE);
  auto cipher = crypto::AesCbcEncrypt(store->encryptionKey, iv, bytes);
  if (!cipher) {
    Log::Error(Logs::STORAGE, "cannot encrypt {}/{}: {}", group, key, cipher.Error());
    return false;
  }
  Bytes file = ToBytes(MAGIC);
  file.insert(file.end(), iv.begin(), iv.end());
  file.insert(file.end(), cipher->begin(), cipher->end());
  // Computed before the MAC is appended, over the same bytes that ReadBytes later takes as the
  // body.
  Bytes mac = Mac(group, key, file);
  file.insert(file.end(), mac.begin(), mac.end());
  return files::WriteAtomic(EntryPath(group, key), AsStdBytes(file));
}

bool StoreValue(std::string_view group, std::string_view key, std::string_view text) {
  auto b = AsBytes(text);
  return StoreValue(group, key, std::vector<uint8_t>(b.begin(), b.end()));
}

void ClearStorageGroup(std::string_view group) {
  if (!store) return;
  std::error_code ec;
  std::filesystem::remove_all(GroupFolder(group), ec);
  if (ec) Log::Warning(Logs::STORAGE, "cannot clear group {}: {}", group, ec.message());
}

void ClearStorageValues(std::string_view group, const std::vector<std::string>& keys) {
  if (!store) return;
  for (auto& key : keys) {
    std::error_code ec;
    std::filesystem::remove(EntryPath(group, key), ec);
  }
}

void ClearStorageExcept(const std::vector<std::string>& groups) {
  if (!store) return;
  std::vector<std::string> keep;
  keep.reserve(groups.size());
  // Folders are compared by encoded name, since a hashed name cannot be turned back into its
  // group.
  for (auto& g : groups) keep.push_back(SafeName('g', g));
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(store->folder, ec)) {
    auto name = entry.path().filename().string();
    // This passes over the secret file in the same folder, without which no stored value could be
    // read.
    if (!entry.is_directory() || !name.starts_with('g')) continue;
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace dravik::SecureStorage
