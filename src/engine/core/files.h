// Small file helpers. Writes are atomic: a crash leaves the old file or the new one, never half of one.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dravik::files {

// Writes to a temporary file beside the target, flushes it to disk, then renames it over the target.
// Returns false (and logs) on failure; the old file is left as it was.
bool WriteAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes);
bool WriteAtomic(const std::filesystem::path& path, std::string_view text);
// The whole file, or nothing if it can't be read.
std::optional<std::string> Read(const std::filesystem::path& path);

}  // namespace dravik::files
