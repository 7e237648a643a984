#include "analytics/services/fennix_controller.h"

#include <algorithm>
#include <cctype>

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/zorrik/zorrik_api.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::FennixController {
namespace {

struct State {
  std::string production, qa;
};

State& S() {
  static State state;
  return state;
}

// The manager's consent source, whichever is plugged in now.
bool Allowed() {
  auto manager = AnalyticsManager::Instance();
  if (!manager) return false;
  auto& consent = manager->Consent();
  return consent.Ready() && consent.Allowed(AnalyticsService::Fennix);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

void Configure(std::string productionEndpoint, std::string qaEndpoint) {
  S() = {std::move(productionEndpoint), std::move(qaEndpoint)};
}

void Initialize() {
  if (!Allowed()) return;
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  if (api.IsInitialized() || api.IsFetching()) return;  // started, or on its way
  api.Initialize(GetConfigURL(), "", "undefined", zorrik::DEBUG_LEVEL::NONE, 0, "");
}

std::string GetConfigURL() {
  switch (PlatformHelper::CurrentPlatform()) {
    case PlatformHelper::PlatformType::Android: return S().production + "/v1/config/dravik?platform=android";
    case PlatformHelper::PlatformType::iOS: return S().production + "/v1/config/dravik?platform=ios";
    default: return S().qa + "/v1/config/dravik?platform=ios";
  }
}

void TrackScreen(const std::string& id) {
  if (!Allowed()) return;
  // The start-up pages open while the configuration document is on its way: those views are not
  // kept, and the SDK's refusal would only repeat itself once per page. Otherwise an SDK that has not
  // started (consent given after start-up, a configuration that failed) refuses the view itself, with
  // its console error.
  auto& api = zorrik::AnalyticsAPI::GetInstance();
  if (!api.IsInitialized() && api.IsFetching()) return;
  auto page = ParsePageId(Lower(id));
  auto language =
      ParseLanguageCode(LocalizationHelper::GetLanguageCode(LocalizationHelper::SelectedLanguage()));
  auto platform = Lower(std::string(PlatformHelper::PlatformName(PlatformHelper::CurrentPlatform())));
  zorrik::Properties properties;
  properties["page_name"] = platform + "|" + page + "|" + Capitalize(page);
  properties["velmora_language"] = language;
  api.Screen(page, std::move(properties));
}

std::string ParsePageId(std::string pageId) {
  std::replace(pageId.begin(), pageId.end(), '_', ' ');
  return pageId;
}

std::string Capitalize(std::string input) {
  if (!input.empty()) input[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(input[0])));
  return input;
}

std::string ParseLanguageCode(std::string_view code) { return std::string(code.substr(0, code.find('-'))); }

}  // namespace dravik::FennixController
