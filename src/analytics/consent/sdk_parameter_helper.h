// Overrides of the consent service's start parameters, kept in the plain preferences: when "SDK_Loaded"
// holds "true", the consent dialog starts the service with the stored values instead of its defaults.
#pragma once

#include <map>
#include <string>

namespace dravik {

class SDKParameterHelper {
 public:
  static constexpr const char* PREF_PREFIX = "ConsentSdkParam";
  static constexpr const char* SDK_LOADED = "SDK_Loaded";

  static SDKParameterHelper& Instance();

  // The preference key of a start parameter.
  static std::string KeyOf(const std::string& parameter);
  void SetAllSDKParameters(const std::map<std::string, std::string>& sdkParams);
  std::string GetSDKParameter(const std::string& key, const std::string& defaultValue) const;
  void SetSDKParameter(const std::string& key, const std::string& value);
  void RemoveSDKParameter(const std::string& key);
};

}  // namespace dravik
