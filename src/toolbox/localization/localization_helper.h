// Localised texts: one CSV table per language (rows of "KEY,text"), looked up by UPPER_SNAKE key.
// A missing key shows "NF: KEY" and an empty text "NL: KEY" while a table is loaded.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"

namespace dravik {

class Assets;
class HttpSystem;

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

  // Tables come from servers too; a bigger one is refused rather than held in memory.
  static constexpr size_t MAX_TABLE_BYTES = 8u << 20;

  // Replaces the text table with the CSV text; false (and the old table kept) when it does not parse
  // or is over MAX_TABLE_BYTES.
  // Every localised label shows the new table's texts.
  static bool LoadTable(Language language, std::string_view csv, std::string* error = nullptr);
  static bool Initialized();
  static void Clear();
  // The language of the loaded table (English before any).
  static Language ActiveLanguage();
  // Raised after each table load; labels re-localise on it.
  static Event<>& OnTableLoaded();
  // Counts table loads, so that a label enabled later sees whether its text is stale.
  static uint64_t TableVersion();

  // Where tables come from: the content shipped with the game ("texts/<short code>") and, online, the
  // server's addresses (fetched over HTTP). Either may be none.
  static void SetSources(Assets* localTables, HttpSystem* http);
  // Takes the table addresses of the login answer (one per language, named by its short code, such as
  // ".../fr.csv") and loads the selected language's table; the local one when none is given or it fails.
  static void InitializeWithUrls(std::vector<std::string> urls);
  // Switches to a supported language and stores the choice: the remote table when known, else the local
  // one. Calls back with whether a table was loaded.
  static void SelectLanguage(Language language, const Callback<bool>& onFinished = {});
  // Shows theme and layout-builder texts, which are keys, through the loaded table.
  static void InstallTextResolver();

  // The font family and language code a text in that language draws with (the text engine picks the
  // script's faces by the code); none when the source font serves as it is. No language: the active one.
  struct ActiveFont {
    std::string font;
    std::string language;
  };
  static std::optional<ActiveFont> GetActiveFont(std::string_view sourceFont,
                                                 std::optional<Language> language = std::nullopt);
  // The short code of the active language, for TextStyle::language.
  static std::string_view ActiveLanguageCode();

  // The key naming a rarity: "RARITY_UNCOMMON", "RARITY_RARE", "RARITY_EPIC"; "UNDEFINED" otherwise.
  static std::string FindRarityTag(std::string_view rarityName);

  static bool Exists(std::string_view key);
  static std::string Find(std::string_view key);
  // The key's text with {0}, {1}... filled; a value that is itself a key is localised first. A text
  // that does not format is returned unformatted.
  static std::string Format(std::string_view key, const std::vector<std::optional<std::string>>& values);
  // The same for a text already looked up; the key only names it in the log.
  static std::string FormatText(std::string text, const std::vector<std::optional<std::string>>& values,
                                std::string_view key = {});
  // How many values the text takes: one more than its highest place.
  static size_t CountPlaces(std::string_view text);
};

}  // namespace dravik
