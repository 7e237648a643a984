/*
 * Reads a JSON object of scalar settings into a typed map once, at construction, and from then on
 * answers lookups from memory. Setters and deletions change the map and raise a dirty flag; Save
 * writes the whole map back and lowers it. Nothing reaches the disk without a Save call.
 */
#include "engine/core/preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {

Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) {
  auto text = files::Read(file);
  if (!text) return;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Log::Warning("Preferences", "{} is damaged; starting empty", file.string());
    return;
  }
  // Booleans, nulls, arrays and nested objects are skipped, so the next save that writes leaves
  // them out of the file.
  for (auto& [key, v] : doc.items()) {
    // Tested first because is_number also holds for integers: 3 stays an integer, 3.0 becomes a
    // double.
    if (v.is_number_integer()) values[key] = v.get<int64_t>();
    else if (v.is_number()) values[key] = v.get<double>();
    else if (v.is_string()) values[key] = v.get<std::string>();
  }
}

// A value of another type gives the fallback too: a stored 2.5 is not rounded.
int64_t Preferences::GetInt(const std::string& key, int64_t fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
  return fallback;
}

double Preferences::GetFloat(const std::string& key, double fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  if (auto* i = std::get_if<int64_t>(&it->second)) return static_cast<double>(*i);
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void Preferences::SetInt(const std::string& key, int64_t value) {
  values[key] = value;
  dirty = true;
}

void Preferences::SetFloat(const std::string& key, double value) {
  values[key] = value;
  dirty = true;
}

void Preferences::SetString(const std::string& key, std::string value) {
  values[key] = std::move(value);
  dirty = true;
}

void Preferences::Delete(const std::string& key) { dirty |= values.erase(key) > 0; }

void Preferences::DeleteAll() {
  dirty |= !values.empty();
  values.clear();
}

bool Preferences::Save() {
  if (!dirty) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, v] : values) std::visit([&, k = key](auto& x) { doc[k] = x; }, v);
  // On failure dirty stays set, so a later Save tries again.
  if (!files::WriteAtomic(file, doc.dump(1))) return false;
  dirty = false;
  return true;
}

}  // namespace dravik
