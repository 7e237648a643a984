// The encrypted local store: one file per group and key under its folder. Each value is encrypted with
// AES-CBC under a key derived (PBKDF2) from a random secret made at first run, with a fresh IV per
// write and a MAC that binds it to its group and key; files are replaced atomically. Group and key are
// encoded into safe file names, so no name can reach outside the folder. A damaged or foreign entry
// reads as absent, is logged, and harms no other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::SecureStorage {

inline constexpr const char* GROUP_USER_DATA = "user_data";
inline constexpr const char* GROUP_APPLE_LOGIN = "apple_login";

// Opens (or creates) the store in the folder; false, logged, when the folder or its secret cannot be
// made. Until then every read is absent and every write fails.
bool Initialize(const std::filesystem::path& folder);
bool IsReady();
// Closes the store (tests, and clearing local data).
void Shutdown();
// Counts openings and closings, so a cache of stored values can tell that the store changed under it.
uint64_t Openings();

std::optional<std::vector<uint8_t>> ReadBytes(std::string_view group, std::string_view key);
// The value as UTF-8 text, or none.
std::optional<std::string> ReadValue(std::string_view group, std::string_view key);
// Encrypts and stores, replacing any earlier value; false (logged) when it could not be written.
bool StoreValue(std::string_view group, std::string_view key, const std::vector<uint8_t>& bytes);
bool StoreValue(std::string_view group, std::string_view key, std::string_view text);

void ClearStorageGroup(std::string_view group);
// Deletes the listed keys of the group; absent ones are skipped.
void ClearStorageValues(std::string_view group, const std::vector<std::string>& keys);
// Deletes every group not in the list.
void ClearStorageExcept(const std::vector<std::string>& groups);

}  // namespace dravik::SecureStorage
