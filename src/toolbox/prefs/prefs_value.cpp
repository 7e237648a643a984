/*
 * Holds the pointer to the preferences in use and converts each supported type to and from what
 * they can store. PrefsValue calls Load on its first read and Save on a change; the overload for
 * its type picks the conversion.
 */
#include "toolbox/prefs/prefs_value.h"

#include "engine/io/json.h"
#include "toolbox/core/exceptions.h"

namespace dravik {

namespace {
Preferences* current = nullptr;
}

// The pointer is borrowed, so the preferences must outlive their use here. Null makes
// PlainPreferences throw again.
void UsePreferences(Preferences* preferences) { current = preferences; }

Preferences& PlainPreferences() {
  if (!current) throw NullInstanceException("no plain preferences are in use");
  return *current;
}

bool HasPlainPreferences() { return current != nullptr; }

namespace prefs_detail {

// The default takes the same 1 or 0 form as a stored bool, so one comparison serves both.
bool Load(const Preferences& p, const std::string& key, bool fallback) { return p.GetInt(key, fallback ? 1 : 0) != 0; }
void Save(Preferences& p, const std::string& key, bool v) { p.SetInt(key, v ? 1 : 0); }

int Load(const Preferences& p, const std::string& key, int fallback) {
  return static_cast<int>(p.GetInt(key, fallback));
}
void Save(Preferences& p, const std::string& key, int v) { p.SetInt(key, v); }

float Load(const Preferences& p, const std::string& key, float fallback) {
  return static_cast<float>(p.GetFloat(key, fallback));
}
void Save(Preferences& p, const std::string& key, float v) { p.SetFloat(key, v); }

std::string Load(const Preferences& p, const std::string& key, const std::string& fallback) {
  return p.GetString(key, fallback);
}
void Save(Preferences& p, const std::string& key, const std::string& v) { p.SetString(key, v); }

std::vector<std::string> Load(const Preferences& p, const std::string& key, const std::vector<std::string>& fallback) {
  if (!p.Has(key)) return fallback;
  auto tree = Json::Parse(p.GetString(key));
  if (!tree || !tree->IsArray()) return fallback;
  std::vector<std::string> out;
  // Items that are not strings are skipped: a, 5, b gives a and b. A stored empty array gives an
  // empty list, not the default.
  for (auto& item : *tree->Items())
    if (auto* s = item.GetString()) out.push_back(*s);
  return out;
}
void Save(Preferences& p, const std::string& key, const std::vector<std::string>& v) {
  Json list = Json::MakeArray();
  for (auto& s : v) list.Push(s);
  p.SetString(key, list.Dump());
}

}  // namespace prefs_detail
}  // namespace dravik
