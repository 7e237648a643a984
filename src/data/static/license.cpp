/*
 * Turns a mission's redirect into a page, parameters or a tutorial, each present only when the
 * redirect has the matching type, and finds licence levels by id.
 */
#include "data/static/license.h"

namespace dravik {

LicenseRedirectType DataLicenseMission::RedirectType() const {
  return redirect ? redirect->type : LicenseRedirectType::Undefined;
}

std::optional<std::string> DataLicenseMission::RedirectPage() const {
  if (!redirect || redirect->type != LicenseRedirectType::Page) return std::nullopt;
  // Without a dash, find gives npos and substr keeps the whole value, so "SHOP" stays "SHOP".
  return redirect->value.substr(0, redirect->value.find('-'));
}

std::optional<std::string> DataLicenseMission::RedirectParams() const {
  if (!redirect || redirect->type != LicenseRedirectType::Page) return std::nullopt;
  auto dash = redirect->value.find('-');
  if (dash == std::string::npos) return std::nullopt;
  // Only the first dash splits: "A-B-C" gives "B-C", and "A-" gives an empty string, not an absent
  // value.
  return redirect->value.substr(dash + 1);
}

std::optional<FeatureTutorial> DataLicenseMission::RedirectTutorial() const {
  if (!redirect || redirect->type != LicenseRedirectType::Tutorial) return std::nullopt;
  return json::EnumFromString<FeatureTutorial>(redirect->value);
}

const DataLicenseLevel* DataLicense::GetLevel(std::string_view id) const {
  for (auto& l : levels)
    if (l.id == id) return &l;
  return nullptr;
}

int32_t DataLicense::GetLevelIndex(std::string_view id) const {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace dravik
