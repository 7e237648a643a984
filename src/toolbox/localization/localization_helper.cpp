/*
 * Loads the text table of one language at a time and answers lookups and formatted texts from it.
 * LoadLanguage tries the remote address for the language and falls back to the local assets; both
 * ways end in LoadTable, which replaces the whole table and then tells the UI and the listeners.
 * All state is shared at file level, and the latest language requested decides which of several
 * overlapping loads may take effect. SetSources has to come before InitializeWithUrls or
 * SelectLanguage, which otherwise have nothing to load from.
 */
#include "toolbox/localization/localization_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/assets/assets.h"
#include "engine/io/csv.h"
#include "engine/net/http.h"
#include "engine/ui/node.h"
#include "toolbox/core/logs.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {

namespace {
// The name is what the preferences store; the short code picks the remote address, the local asset
// and the font variant.
struct LanguageInfo {
  Language language;
  std::string_view name, shortCode, code;
};
// Info indexes this array by the enum's number, so each row must stand at the position of its
// language's value.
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
// The order behind GetLanguageIndex, separate from the enum's numbering. A language left out here
// gets index -1 and SelectLanguage refuses it.
constexpr std::array<Language, 12> ORDER = {Language::English,  Language::French,  Language::German,
                                            Language::Spanish,  Language::Italian, Language::Portuguese,
                                            Language::Russian,  Language::Turkish, Language::Arabic,
                                            Language::Japanese, Language::Korean,  Language::ChineseSimplified};

const LanguageInfo& Info(Language l) { return LANGUAGES[static_cast<size_t>(l)]; }

// The transparent comparator lets lookups use a string_view without building a std::string for
// each one.
std::map<std::string, std::string, std::less<>> table;
bool loaded = false;
Language active = Language::English;
// Goes up whenever the table is replaced or cleared, so a text kept elsewhere can be checked for
// being out of date.
uint64_t version = 0;
// Both systems are borrowed, not owned, and may be null; each load checks for that.
Assets* localTables = nullptr;
HttpSystem* httpSystem = nullptr;
std::vector<std::string> remoteUrls;
std::optional<Language> requested;  // the latest language asked for; older loads are dropped

// The address whose file name, without extension or query, is the language's short code.
std::optional<std::string> UrlFor(Language language) {
  auto code = LocalizationHelper::GetShortLanguageCode(language);
  for (auto& url : remoteUrls) {
    std::string_view path = url;
    // "texts/fr.csv?v=2" is cut to "texts/fr.csv", then to "fr.csv", then to "fr". Without a query
    // or a slash the searches return npos, which keeps the whole text in both cases, as npos + 1
    // wraps to 0.
    path = path.substr(0, path.find_first_of("?#"));
    auto name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    if (name == code) return url;
  }
  return std::nullopt;
}

void LoadLocal(Language language, const Callback<bool>& done) {
  if (!localTables) {
    Log::Warning(Logs::LOCALIZATION, "no local text tables to load {} from", LocalizationHelper::LanguageName(language));
    done(false);
    return;
  }
  auto address = fmt::format("texts/{}", LocalizationHelper::GetShortLanguageCode(language));
  localTables->Load<std::string>(
      address, AssetLifetime::Global,
      Callback<const AssetHandle<std::string>&>([language, done](const AssetHandle<std::string>& handle) {
        // The request is compared first, so a load overtaken by a newer choice never touches the
        // table, and the handle's value is read only once it is known to be good.
        bool ok = requested == language && handle.Ok() && LocalizationHelper::LoadTable(language, handle.Value());
        if (!handle.Ok()) Log::Warning(Logs::LOCALIZATION, "{}", handle.Error());
        auto copy = handle;
        // LoadTable has copied the texts into its own strings by now, so the asset can go. The
        // pointer is tested again because SetSources may have changed it while the load ran.
        if (localTables) localTables->Release(copy);
        done(ok);
      }));
}

void LoadLanguage(Language language, Callback<bool> done) {
  // Set before any load starts, so that answers still on their way for another language are
  // recognised as old. If French is asked for and then German, the French answer reports false and
  // leaves the table alone.
  requested = language;
  auto url = UrlFor(language);
  if (!url || !httpSystem) {
    LoadLocal(language, done);
    return;
  }
  httpSystem->Send(HttpRequest{.url = *url},
                   Callback<const HttpResponse&>([language, done = std::move(done),
                                                  address = *url](const HttpResponse& response) {
                     // An overtaken request ends here without falling back, which would only start
                     // another useless load.
                     if (requested != language) {
                       done(false);
                       return;
                     }
                     if (response.Ok() && LocalizationHelper::LoadTable(language, response.body)) {
                       done(true);
                       return;
                     }
                     Log::Warning(Logs::LOCALIZATION, "text table {} failed ({}); using the local one", address,
                                  response.Ok() ? "unreadable" : response.error);
                     // The fallback covers both a failed request and a body that LoadTable
                     // refused; LoadLocal compares the request once more when its asset arrives.
                     LoadLocal(language, done);
                   }));
}

PrefsString& Stored() {
  // Created on first use, which avoids depending on the order in which static objects of different
  // files are initialised.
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
      // An unclosed brace or an empty "{}" makes the whole text fail, not just that place.
      if (end == std::string_view::npos || end == i + 1) return std::nullopt;
      size_t index = 0;
      for (size_t j = i + 1; j < end; ++j) {
        // Only plain digits are accepted, so "{name}" or "{0:N2}" fails. The limit is tested
        // before each further digit, which keeps the index at 10009 or below and rules out
        // overflow.
        if (text[j] < '0' || text[j] > '9' || index > 1000) return std::nullopt;
        index = index * 10 + static_cast<size_t>(text[j] - '0');
      }
      if (index >= values.size()) return std::nullopt;
      out += values[index];
      // The loop's own increment then steps past the closing brace.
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
  // A stored choice goes before the system language. The system language is not stored when used,
  // so it is followed until the player makes a choice.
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
  // Tested before parsing, so an oversized table costs no parsing time or memory. On this and the
  // next failure the current table stays in use.
  if (csv.size() > MAX_TABLE_BYTES) {
    std::string reason = fmt::format("text table for {} is {} bytes, over the limit of {}", LanguageName(language),
                                     csv.size(), MAX_TABLE_BYTES);
    if (error) *error = reason;
    Log::Warning(Logs::LOCALIZATION, "{}", reason);
    return false;
  }
  auto rows = ParseCsv(csv);
  if (!rows) {
    if (error) *error = rows.Error();
    Log::Warning(Logs::LOCALIZATION, "text table for {} is unreadable: {}", LanguageName(language), rows.Error());
    return false;
  }
  std::map<std::string, std::string, std::less<>> next;
  for (auto& row : *rows) {
    // Rows without a key are skipped, and for a repeated key the last row wins. Only the second
    // column is read as text; a row without one is stored with an empty text, which Find reports
    // as "NL: " and the key.
    if (row.empty() || row[0].empty()) continue;
    next.insert_or_assign(row[0], row.size() > 1 ? row[1] : std::string());
  }
  // The finished table goes in as a whole, and the language and version follow before anyone is
  // told, so listeners that look texts up at once already get the new language.
  table = std::move(next);
  loaded = true;
  active = language;
  ++version;
  ui::TextsChanged();
  OnTableLoaded().Invoke();
  return true;
}

bool LocalizationHelper::Initialized() { return loaded; }
// Forgets the texts but keeps the sources, the addresses and the stored choice, and tells no
// listener.
void LocalizationHelper::Clear() {
  table.clear();
  loaded = false;
  active = Language::English;
  ++version;
}

Language LocalizationHelper::ActiveLanguage() { return active; }
Event<>& LocalizationHelper::OnTableLoaded() {
  static Event<> event;
  return event;
}
uint64_t LocalizationHelper::TableVersion() { return version; }

void LocalizationHelper::SetSources(Assets* local, HttpSystem* http) {
  localTables = local;
  httpSystem = http;
}

void LocalizationHelper::InitializeWithUrls(std::vector<std::string> urls) {
  // The addresses must be in place before the load starts, because UrlFor searches them at once.
  remoteUrls = std::move(urls);
  LoadLanguage(SelectedLanguage(), {});
}

void LocalizationHelper::SelectLanguage(Language language, const Callback<bool>& onFinished) {
  if (GetLanguageIndex(language) < 0) {
    onFinished(false);
    return;
  }
  LoadLanguage(language, Callback<bool>([language, onFinished](bool ok) {
    // Stored only once the table is in use: after a failed or overtaken switch the earlier choice
    // is still the one read at the next start.
    if (ok) StoreSelectedLanguage(language);
    onFinished(ok);
  }));
}

void LocalizationHelper::InstallTextResolver() {
  ui::SetTextResolver([](std::string_view key) { return Find(key); });
}

std::optional<LocalizationHelper::ActiveFont> LocalizationHelper::GetActiveFont(std::string_view sourceFont,
                                                                                std::optional<Language> language) {
  // Only the four languages listed get a font variant, named by the source font and the short
  // code, such as "ja" for Japanese; for the others none tells the caller that there is no
  // variant.
  Language l = language.value_or(active);
  switch (l) {
    case Language::Arabic:
    case Language::Japanese:
    case Language::Korean:
    case Language::ChineseSimplified: return ActiveFont{std::string(sourceFont), std::string(GetShortLanguageCode(l))};
    default: return std::nullopt;
  }
}

std::string_view LocalizationHelper::ActiveLanguageCode() { return GetShortLanguageCode(active); }

std::string LocalizationHelper::FindRarityTag(std::string_view rarityName) {
  if (rarityName == "Uncommon") return "RARITY_UNCOMMON";
  if (rarityName == "Rare") return "RARITY_RARE";
  if (rarityName == "Epic") return "RARITY_EPIC";
  // Any other rarity, "Common" included, ends here.
  return "UNDEFINED";
}

// Also true for a key whose text is empty.
bool LocalizationHelper::Exists(std::string_view key) { return table.find(key) != table.end(); }

// Gives an empty string until a table is loaded, so early screens show nothing instead of markers.
// After that "NF: " marks a key that is not in the table and "NL: " one whose text is empty.
std::string LocalizationHelper::Find(std::string_view key) {
  if (!loaded) return {};
  auto it = table.find(key);
  if (it == table.end()) return fmt::format("NF: {}", key);
  if (it->second.empty()) return fmt::format("NL: {}", key);
  return it->second;
}

std::string LocalizationHelper::Format(std::string_view key, const std::vector<std::optional<std::string>>& values) {
  return FormatText(Find(key), values, key);
}

// Returns how many values the text needs, which is the highest index plus one and not the number
// of places: "{0} and {2}" gives 3, "{0} {0}" gives 1. Malformed places are passed over here,
// though FillPlaces would fail on them.
size_t LocalizationHelper::CountPlaces(std::string_view text) {
  size_t places = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    size_t index = 0, j = i + 1;
    // Digits stop counting once the index reaches 1000, so it can't overflow; a longer number then
    // has no '}' at j and is ignored.
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9' && index < 1000; ++j)
      index = index * 10 + static_cast<size_t>(text[j] - '0');
    if (j > i + 1 && j < text.size() && text[j] == '}') places = std::max(places, index + 1);
  }
  return places;
}

std::string LocalizationHelper::FormatText(std::string text, const std::vector<std::optional<std::string>>& values,
                                           std::string_view key) {
  std::vector<std::string> filled;
  filled.reserve(values.size());
  // A value that is itself a key is replaced by its text, so a caller can pass a tag such as
  // "RARITY_EPIC" and get the word in the active language. A missing value becomes an empty string
  // and still holds its index.
  for (auto& v : values) filled.push_back(!v ? std::string() : (Exists(*v) ? Find(*v) : *v));
  auto formatted = FillPlaces(text, filled);
  if (!formatted) {
    Log::Warning(Logs::LOCALIZATION, "text of {} does not format with {} values", key, values.size());
    // The text is shown with its places unfilled, so one bad translation does not leave a blank.
    return text;
  }
  return *formatted;
}

}  // namespace dravik
