/*
 * Chooses one settings file, reads it and parses it, returning the settings or nothing with a
 * reason.
 */
#include "analytics/services/analytics_settings.h"

#include "engine/core/files.h"

namespace dravik {

std::optional<AnalyticsSettings> ReadAnalyticsSettings(const std::filesystem::path& contentFile,
                                                       const std::filesystem::path& overrideFile, std::string* error) {
  std::error_code ec;
  // A failed existence check counts as absent; an override that exists but cannot be read or
  // parsed gives an error, without falling back.
  auto path = !overrideFile.empty() && std::filesystem::exists(overrideFile, ec) ? overrideFile : contentFile;
  auto text = files::Read(path);
  if (!text) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::string why;
  auto settings = json::Parse<AnalyticsSettings>(*text, true, &why);
  if (!settings && error) *error = path.string() + ": " + why;
  return settings;
}

}  // namespace dravik
