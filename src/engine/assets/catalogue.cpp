/*
 * Loads the catalogue from JSON, answers lookups and writes it back. Open reads the file under the
 * root and hands its text to Parse, which checks each address, path and kind and stops at the
 * first bad one, so the caller gets a whole catalogue or a Failure. These checks sit in Parse, not
 * in Add, which stores an entry under its own address. Find and WithLabel hand out pointers into
 * the map that Add fills.
 */
#include "engine/assets/catalogue.h"

#include <nlohmann/json.hpp>

#include <array>

#include "engine/core/files.h"

namespace dravik {
namespace {

// Indexed by the enum value in both directions, so the order must match AssetKind. The names are
// also the "kind" strings in the file: after a rename, catalogues with the old name fail to parse.
constexpr std::array<std::string_view, 8> KIND_NAMES = {"bytes", "text",  "json", "picture",
                                                        "model", "sound", "font", "video"};

// The same rule as addresses, for file paths in the catalogue: relative, no "..", forward slashes.
bool IsSafeRelativePath(std::string_view path) {
  // A leading slash must go: joining an absolute path to the root in FileOf would discard the
  // root.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The "<=" lets the loop see the empty part after a trailing slash: for "a/" start reaches 2,
  // the size, and the empty part is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) { return KIND_NAMES[static_cast<size_t>(kind)]; }

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
  for (size_t i = 0; i < KIND_NAMES.size(); ++i) {
    if (KIND_NAMES[i] == name) return static_cast<AssetKind>(i);
  }
  return std::nullopt;
}

bool IsValidAddress(std::string_view address) {
  if (address.empty() || address.size() > 200 || !IsSafeRelativePath(address)) return false;
  for (char c : address) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
              c == '/';
    if (!ok) return false;
  }
  return true;
}

Result<AssetCatalogue> AssetCatalogue::Parse(std::string_view text, std::filesystem::path root) {
  // With exceptions turned off, malformed text gives a discarded value, which becomes a Failure
  // below.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("entries") || !json["entries"].is_object()) {
    return Failure{"catalogue: not a catalogue document"};
  }
  AssetCatalogue catalogue;
  catalogue.root = std::move(root);
  for (const auto& [address, value] : json["entries"].items()) {
    if (!IsValidAddress(address)) return Failure{"catalogue: bad address \"" + address + "\""};
    if (!value.is_object() || !value.contains("path") || !value["path"].is_string() || !value.contains("kind") ||
        !value["kind"].is_string()) {
      return Failure{"catalogue: entry \"" + address + "\" needs a path and a kind"};
    }
    CatalogueEntry entry;
    entry.address = address;
    entry.path = value["path"].get<std::string>();
    if (!IsSafeRelativePath(entry.path)) return Failure{"catalogue: entry \"" + address + "\" has an unsafe path"};
    auto kind = AssetKindFromName(value["kind"].get<std::string>());
    if (!kind) return Failure{"catalogue: entry \"" + address + "\" has an unknown kind"};
    entry.kind = *kind;
    if (value.contains("labels")) {
      if (!value["labels"].is_array()) return Failure{"catalogue: labels of \"" + address + "\" are not a list"};
      // Labels that are not strings are skipped and do not fail the entry.
      for (const auto& label : value["labels"]) {
        if (label.is_string()) entry.labels.push_back(label.get<std::string>());
      }
    }
    catalogue.Add(std::move(entry));
  }
  return catalogue;
}

Result<AssetCatalogue> AssetCatalogue::Open(const std::filesystem::path& root) {
  auto file = root / "catalogue.json";
  auto text = files::Read(file);
  if (!text) return Failure{"catalogue: cannot read " + file.string()};
  return Parse(*text, root);
}

std::string AssetCatalogue::ToJson() const {
  // Ordered JSON keeps insertion order, so the output follows the map's sorted addresses, with
  // path before kind.
  nlohmann::ordered_json entriesJson = nlohmann::ordered_json::object();
  for (const auto& [address, e] : entries) {
    nlohmann::ordered_json item = {{"path", e.path}, {"kind", AssetKindName(e.kind)}};
    if (!e.labels.empty()) item["labels"] = e.labels;
    entriesJson[address] = std::move(item);
  }
  nlohmann::ordered_json doc = {{"version", 1}, {"entries", std::move(entriesJson)}};
  return doc.dump(2) + "\n";
}

void AssetCatalogue::Add(CatalogueEntry entry) {
  // The key is a copy because the stored entry keeps its address too. A repeated address replaces
  // the earlier entry.
  auto key = entry.address;
  entries.insert_or_assign(std::move(key), std::move(entry));
}

// The pointer stays good while other addresses are added, as map nodes do not move; adding the
// same address again overwrites the entry behind it.
const CatalogueEntry* AssetCatalogue::Find(std::string_view address) const {
  auto it = entries.find(address);
  return it == entries.end() ? nullptr : &it->second;
}

std::vector<const CatalogueEntry*> AssetCatalogue::WithLabel(std::string_view label) const {
  std::vector<const CatalogueEntry*> found;
  for (const auto& [address, e] : entries) {
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) found.push_back(&e);
  }
  return found;
}

}  // namespace dravik
