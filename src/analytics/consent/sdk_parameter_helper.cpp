/*
 * Translates start-parameter names into preference keys and stores their values as text.
 * SetAllSDKParameters writes the names it knows and then the loaded marker, through the same
 * setter, which saves after each write. The object keeps no copy, so a read goes straight to the
 * preferences.
 */
#include "analytics/consent/sdk_parameter_helper.h"

#include "toolbox/prefs/prefs_value.h"

namespace dravik {
namespace {
const std::map<std::string, std::string>& Suffixes() {
  static const std::map<std::string, std::string> table = {
      {"storageLocation", "_cdnLocation"},    {"domainIdentifier", "_domainId"},
      {"languageCode", "_language"},          {"apiVersion", "_apiVersion"},
      {"countryCodeOverride", "_countryCode"}, {"regionCodeOverride", "_regionCode"},
      {"identifier", "_dataSubjectIdentifier"}};
  return table;
}
}  // namespace

SDKParameterHelper& SDKParameterHelper::Instance() {
  static SDKParameterHelper instance;
  return instance;
}

// "apiVersion" gives "ConsentSdkParam_apiVersion", while "domaindata_url" is its own key. An
// unknown name gives an empty string, which SetAllSDKParameters skips.
std::string SDKParameterHelper::KeyOf(const std::string& parameter) {
  if (parameter == "domaindata_url") return parameter;
  auto it = Suffixes().find(parameter);
  return it == Suffixes().end() ? std::string() : PREF_PREFIX + it->second;
}

void SDKParameterHelper::SetAllSDKParameters(const std::map<std::string, std::string>& sdkParams) {
  for (auto& [name, value] : sdkParams)
    if (auto key = KeyOf(name); !key.empty()) SetSDKParameter(key, value);
  // Written last, so a first store cut short does not leave the marker over a partial set.
  SetSDKParameter(SDK_LOADED, "true");
}

std::string SDKParameterHelper::GetSDKParameter(const std::string& key, const std::string& defaultValue) const {
  return PlainPreferences().GetString(key, defaultValue);
}

void SDKParameterHelper::SetSDKParameter(const std::string& key, const std::string& value) {
  auto& prefs = PlainPreferences();
  prefs.SetString(key, value);
  prefs.Save();
}

void SDKParameterHelper::RemoveSDKParameter(const std::string& key) {
  auto& prefs = PlainPreferences();
  prefs.Delete(key);
  prefs.Save();
}

}  // namespace dravik
