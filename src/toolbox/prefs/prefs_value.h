// Typed plain preferences: one value under one key, with a default. The value is loaded on its first
// read and cached; a write that changes it stores it and saves the preferences at once. The store is
// the one the app hands to UsePreferences at start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/preferences.h"

namespace dravik {

// The plain preferences every PrefsValue uses; the app sets them once (tests set their own).
void UsePreferences(Preferences* preferences);
// Throws NullInstanceException while none is set.
Preferences& PlainPreferences();
bool HasPlainPreferences();

namespace prefs_detail {
bool Load(const Preferences& p, const std::string& key, bool fallback);
int Load(const Preferences& p, const std::string& key, int fallback);
float Load(const Preferences& p, const std::string& key, float fallback);
std::string Load(const Preferences& p, const std::string& key, const std::string& fallback);
std::vector<std::string> Load(const Preferences& p, const std::string& key, const std::vector<std::string>& fallback);
void Save(Preferences& p, const std::string& key, bool v);
void Save(Preferences& p, const std::string& key, int v);
void Save(Preferences& p, const std::string& key, float v);
void Save(Preferences& p, const std::string& key, const std::string& v);
void Save(Preferences& p, const std::string& key, const std::vector<std::string>& v);
}  // namespace prefs_detail

template <class T>
class PrefsValue {
 public:
  PrefsValue(std::string key, T defaultValue = T{}) : key(std::move(key)), defaultValue(std::move(defaultValue)) {}

  const T& Value() const {
    if (!loaded) {
      cached = prefs_detail::Load(PlainPreferences(), key, defaultValue);
      loaded = true;
    }
    return cached;
  }
  void SetValue(T value) {
    if (loaded && value == cached) return;
    loaded = true;
    cached = std::move(value);
    auto& prefs = PlainPreferences();
    prefs_detail::Save(prefs, key, cached);
    prefs.Save();
  }
  const std::string& Key() const { return key; }
  const T& Default() const { return defaultValue; }
  // Forgets the cached value, so the next read loads it again (after the preferences were cleared).
  void Reload() { loaded = false; }

 private:
  std::string key;
  T defaultValue;
  mutable T cached{};
  mutable bool loaded = false;
};

// A bool is kept as an integer, nonzero reading true.
using PrefsBool = PrefsValue<bool>;
using PrefsInt = PrefsValue<int>;
using PrefsFloat = PrefsValue<float>;
using PrefsString = PrefsValue<std::string>;
// Kept as one JSON array of strings.
using PrefsStringArray = PrefsValue<std::vector<std::string>>;

}  // namespace dravik
