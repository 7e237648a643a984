// The asset catalogue: from address ("cars/buggy/body", "ui/icons/coin") to a file under the content
// root, with its kind and labels. The content generator writes it as catalogue.json. An address is a
// key, never a path: code never names files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/bytes.h"

namespace dravik {

enum class AssetKind { Bytes, Text, Json, Picture, Model, Sound, Font, Video };

std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

// Lower-case letters, digits, '_', '-', '.' in parts joined by '/'; no "..", no leading '/', no '\'.
bool IsValidAddress(std::string_view address);

struct CatalogueEntry {
  std::string address;
  std::string path;  // relative to the content root, with '/'
  AssetKind kind = AssetKind::Bytes;
  std::vector<std::string> labels;
};

class AssetCatalogue {
 public:
  AssetCatalogue() = default;
  // Reads {"entries": {address: {"path", "kind", "labels"?}}}; fails on a bad address, path or kind.
  static Result<AssetCatalogue> Parse(std::string_view json, std::filesystem::path root);
  // Reads catalogue.json in the content root.
  static Result<AssetCatalogue> Open(const std::filesystem::path& root);
  // Writes the JSON form (the generator uses this), entries in address order.
  std::string ToJson() const;

  void Add(CatalogueEntry entry);
  const CatalogueEntry* Find(std::string_view address) const;
  std::vector<const CatalogueEntry*> WithLabel(std::string_view label) const;
  size_t Size() const { return entries.size(); }
  const std::filesystem::path& Root() const { return root; }
  std::filesystem::path FileOf(const CatalogueEntry& entry) const { return root / entry.path; }

 private:
  std::filesystem::path root;
  std::map<std::string, CatalogueEntry, std::less<>> entries;
};

}  // namespace dravik
