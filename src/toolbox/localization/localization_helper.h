// Localised texts: one CSV table per language (rows of "KEY,text"), looked up by UPPER_SNAKE key.
// A missing key shows "NF: KEY" and an empty text "NL: KEY" while a table is loaded.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

enum class Language {
  English,
  French,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
  Turkish,
  Arabic,
  Japanese,
  Korean,
  ChineseSimplified
};

class LocalizationHelper {
 public:
  // The twelve languages, in menu order.
  static std::span<const Language> SUPPORTED_LANGUAGES();
  static int GetLanguageIndex(Language language);           // -1 when absent
  static std::string_view LanguageName(Language language);  // the member name, as analytics sends it
  static std::optional<Language> LanguageFromName(std::string_view name);
  static std::string_view GetShortLanguageCode(Language language);  // "en"
  static std::string_view GetLanguageCode(Language language);       // "en-US"

  // The stored choice ("SelectedLanguage") when supported, else the system language, else English.
  static Language SelectedLanguage(std::optional<Language> systemLanguage = std::nullopt);
  static void StoreSelectedLanguage(Language language);

  // Replaces the text table with the CSV text; false (and the old table kept) when it does not parse.
  static bool LoadTable(Language language, std::string_view csv, std::string* error = nullptr);
  static bool Initialized();
  static void Clear();

  static bool Exists(std::string_view key);
  static std::string Find(std::string_view key);
  // The key's text with {0}, {1}... filled; a value that is itself a key is localised first. A text
  // that does not format is returned unformatted.
  static std::string Format(std::string_view key, const std::vector<std::optional<std::string>>& values);
};

}  // namespace dravik
