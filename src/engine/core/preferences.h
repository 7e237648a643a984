// Plain key-value preferences (ints, floats and strings), kept in one JSON file that is rewritten
// atomically on Save. A damaged file reads as empty and is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace dravik {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);

  bool Has(const std::string& key) const { return values.contains(key); }
  int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
  double GetFloat(const std::string& key, double fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int64_t value);
  void SetFloat(const std::string& key, double value);
  void SetString(const std::string& key, std::string value);
  void Delete(const std::string& key);
  void DeleteAll();
  // Writes the file if anything changed; false if it could not be written.
  bool Save();

 private:
  using Value = std::variant<int64_t, double, std::string>;
  std::filesystem::path file;
  std::map<std::string, Value> values;
  bool dirty = false;
};

}  // namespace dravik
