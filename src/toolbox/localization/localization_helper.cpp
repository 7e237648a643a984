#include "toolbox/localization/localization_helper.h"

#include <array>
#include <map>

#include "engine/io/csv.h"
#include "toolbox/core/logs.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {

namespace {
struct LanguageInfo {
  Language language;
  std::string_view name, shortCode, code;
};
constexpr std::array<LanguageInfo, 12> LANGUAGES = {{
    {Language::English, "English", "en", "en-US"},
    {Language::French, "French", "fr", "fr-FR"},
    {Language::German, "German", "de", "de-DE"},
    {Language::Spanish, "Spanish", "es", "es-ES"},
    {Language::Italian, "Italian", "it", "it-IT"},
    {Language::Portuguese, "Portuguese", "pt", "pt-BR"},
    {Language::Russian, "Russian", "ru", "ru-RU"},
    {Language::Turkish, "Turkish", "tr", "tr-TR"},
    {Language::Arabic, "Arabic", "ar", "ar-SA"},
    {Language::Japanese, "Japanese", "ja", "ja-JP"},
    {Language::Korean, "Korean", "ko", "ko-KR"},
    {Language::ChineseSimplified, "ChineseSimplified", "zh", "zh-CN"},
}};
constexpr std::array<Language, 12> ORDER = {Language::English,  Language::French,  Language::German,
                                            Language::Spanish,  Language::Italian, Language::Portuguese,
                                            Language::Russian,  Language::Turkish, Language::Arabic,
                                            Language::Japanese, Language::Korean,  Language::ChineseSimplified};

const LanguageInfo& Info(Language l) { return LANGUAGES[static_cast<size_t>(l)]; }

std::map<std::string, std::string, std::less<>> table;
bool loaded = false;

PrefsString& Stored() {
  static PrefsString value("SelectedLanguage");
  return value;
}

// Fills {n} places; none on a malformed or out-of-range place. "{{" and "}}" stand for braces.
std::optional<std::string> FillPlaces(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      size_t end = text.find('}', i);
      if (end == std::string_view::npos || end == i + 1) return std::nullopt;
      size_t index = 0;
      for (size_t j = i + 1; j < end; ++j) {
        if (text[j] < '0' || text[j] > '9' || index > 1000) return std::nullopt;
        index = index * 10 + static_cast<size_t>(text[j] - '0');
      }
      if (index >= values.size()) return std::nullopt;
      out += values[index];
      i = end;
    } else if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}')
        ++i;
      else
        return std::nullopt;
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

std::span<const Language> LocalizationHelper::SUPPORTED_LANGUAGES() { return ORDER; }

int LocalizationHelper::GetLanguageIndex(Language language) {
  for (size_t i = 0; i < ORDER.size(); ++i)
    if (ORDER[i] == language) return static_cast<int>(i);
  return -1;
}

std::string_view LocalizationHelper::LanguageName(Language l) { return Info(l).name; }
std::optional<Language> LocalizationHelper::LanguageFromName(std::string_view name) {
  for (auto& info : LANGUAGES)
    if (info.name == name) return info.language;
  return std::nullopt;
}
std::string_view LocalizationHelper::GetShortLanguageCode(Language l) { return Info(l).shortCode; }
std::string_view LocalizationHelper::GetLanguageCode(Language l) { return Info(l).code; }

Language LocalizationHelper::SelectedLanguage(std::optional<Language> systemLanguage) {
  const std::string& stored = Stored().Value();
  if (!stored.empty()) {
    if (auto l = LanguageFromName(stored)) return *l;
    Stored().SetValue(std::string(LanguageName(Language::English)));  // an unsupported choice resets
    return Language::English;
  }
  return systemLanguage.value_or(Language::English);
}

void LocalizationHelper::StoreSelectedLanguage(Language language) {
  Stored().SetValue(std::string(LanguageName(language)));
}

bool LocalizationHelper::LoadTable(Language language, std::string_view csv, std::string* error) {
  auto rows = ParseCsv(csv);
  if (!rows) {
    if (error) *error = rows.Error();
    Log::Warning(Logs::LOCALIZATION, "text table for {} is unreadable: {}", LanguageName(language), rows.Error());
    return false;
  }
  std::map<std::string, std::string, std::less<>> next;
  for (auto& row : *rows) {
    if (row.empty() || row[0].empty()) continue;
    next.insert_or_assign(row[0], row.size() > 1 ? row[1] : std::string());
  }
  table = std::move(next);
  loaded = true;
  return true;
}

bool LocalizationHelper::Initialized() { return loaded; }
void LocalizationHelper::Clear() {
  table.clear();
  loaded = false;
}

bool LocalizationHelper::Exists(std::string_view key) { return table.find(key) != table.end(); }

std::string LocalizationHelper::Find(std::string_view key) {
  if (!loaded) return {};
  auto it = table.find(key);
  if (it == table.end()) return fmt::format("NF: {}", key);
  if (it->second.empty()) return fmt::format("NL: {}", key);
  return it->second;
}

std::string LocalizationHelper::Format(std::string_view key, const std::vector<std::optional<std::string>>& values) {
  std::string text = Find(key);
  std::vector<std::string> filled;
  for (auto& v : values) filled.push_back(!v ? std::string() : (Exists(*v) ? Find(*v) : *v));
  auto formatted = FillPlaces(text, filled);
  if (!formatted) {
    Log::Warning(Logs::LOCALIZATION, "text of {} does not format with {} values", key, values.size());
    return text;
  }
  return *formatted;
}

}  // namespace dravik
