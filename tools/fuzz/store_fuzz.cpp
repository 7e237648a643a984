// Arbitrary bytes as a file of the local stores, as a damaged disk or another program may leave it:
// the first byte picks an encrypted entry, the encrypted store's secret, or the plain preferences.
// Reading never crashes; a damaged entry reads as absent and spoils no other entry; the store stays
// usable (a value written afterwards reads back).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/preferences.h"
#include "toolbox/storage/secure_storage.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("dravik_store_fuzz_" + std::to_string(getpid()));
  return folder;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Entry names are the hex of group and key, so the file of a value is known without the store.
fs::path EntryFile(std::string_view hexGroup, std::string_view hexKey) {
  return Folder() / ("g_" + std::string(hexGroup)) / ("k_" + std::string(hexKey));
}

void Open() {
  using namespace dravik;
  if (!SecureStorage::Initialize(Folder())) std::abort();
  if (!SecureStorage::StoreValue("fuzz", "other", "keep")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  static const bool opened = (Open(), true);
  (void)opened;
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {  // one encrypted entry ("fuzz"/"victim")
      if (!SecureStorage::StoreValue("fuzz", "victim", "genuine")) std::abort();
      WriteFile(EntryFile("66757a7a", "76696374696d"), bytes);
      auto read = SecureStorage::ReadValue("fuzz", "victim");
      if (read && *read != "genuine") std::abort();  // never a value that was not stored
      if (SecureStorage::ReadValue("fuzz", "other") != "keep") std::abort();
      break;
    }
    case 1: {  // the store's secret: a damaged one loses the values, never the store
      WriteFile(Folder() / "secret", bytes);
      if (!SecureStorage::Initialize(Folder())) std::abort();
      if (!SecureStorage::StoreValue("fuzz", "other", "keep")) std::abort();
      if (SecureStorage::ReadValue("fuzz", "other") != "keep") std::abort();
      break;
    }
    default: {  // the plain preferences file
      auto file = Folder() / "prefs.json";
      WriteFile(file, bytes);
      {
        Preferences prefs(file);
        (void)prefs.GetInt("a");
        (void)prefs.GetFloat("a");
        (void)prefs.GetString("a");
        prefs.SetInt("written", 7);
        if (!prefs.Save()) std::abort();
      }
      Preferences reread(file);
      if (reread.GetInt("written") != 7) std::abort();
      break;
    }
  }
  return 0;
}
