#include "garage/licence/license_mission_item.h"

#include <charconv>

#include "analytics/catalogue/analytics_hit.h"
#include "data/enums/item_source.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/garage/garage_support.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

constexpr std::string_view GOTO_LOCKED = "LICENSE_BUTTON_GOTO_LOCKED";

// The mastery level a mission names: its first parameter as a whole number, -1 without one, 0 when
// it does not read as a number.
int MasteryLevel(const DataLicenseMission& mission) {
  if (mission.missionParameters.empty()) return -1;
  const std::string& text = mission.missionParameters.front();
  int level = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  return error == std::errc() && end == text.data() + text.size() ? level : 0;
}

}  // namespace

void LicenseMissionItem::SetContent(const DataLicenseMission& data, int32_t progress, bool claimed, bool locked) {
  missionData = data;
  SetDescription(data);

  auto visual = ResourceVisual::Get(data.missionReward);
  if (rewardIcon) {
    rewardIcon->SetSprite(visual->typeSprite.value_or(ui::Sprite{}));
    rewardIcon->SetEnabled(visual->typeSprite.has_value());
  }
  if (rewardIconGlyph) rewardIconGlyph->SetEnabled(!visual->typeSprite);
  // A crate is one crate: only counted rewards show their amount.
  if (rewardAmount) rewardAmount->SetText(visual->IsLootbox() ? std::string() : std::to_string(visual->amount));

  if (textProgress)
    textProgress->SetText(locked ? std::string("-")
                                 : std::to_string(std::min(progress, data.targetValue)) + " / " +
                                       std::to_string(data.targetValue));
  // A locked row is never claimable, even when nothing is to be reached (a target of 0).
  claimable = !claimed && !locked && progress >= data.targetValue;

  const std::string& id = data.missionId;
  if (buttonRedirect) {
    // A mission with nowhere to lead to shows no go-to button that would do nothing.
    bool leads = data.RedirectType() != LicenseRedirectType::Undefined;
    buttonRedirect->Owner().SetActive(leads && !claimed && !locked && progress < data.targetValue);
    buttonRedirect->Initialize(id);
  }
  if (buttonClaim) {
    buttonClaim->SetButtonId(id);
    buttonClaim->Owner().SetActive(claimable);
    buttonClaim->SetButtonState(ClaimInFlight(id) ? SpinnerButton::State::Processing : SpinnerButton::State::Active);
  }
  if (highlightData) highlightData->Initialize(id);

  if (imageClaimed) imageClaimed->SetActive(claimed);
  if (imageLocked) imageLocked->SetActive(locked);
  if (background) background->SetColor(claimable ? colorClaimable : colorNormal);
  SetAlpha(claimed || locked ? DONE_ALPHA : 1.0f);
}

void LicenseMissionItem::SetDescription(const DataLicenseMission& mission) {
  if (!textDescription) return;
  const auto& type = mission.missionType;
  FormatValues values;
  if (type == MISSION_REACH_MASTERY) {
    int level = MasteryLevel(mission);
    auto hex = Colors::MasteryColor(level).ToHex();
    values = {std::to_string(mission.targetValue), "MASTERY_TITLE_" + std::to_string(level),
              hex.substr(0, 7)};  // "#RRGGBB"
  } else if (type == MISSION_REACH_LEAGUE) {
    std::string league = "?";
    if (auto* blob = garage::StaticBlob()) {
      auto& leagues = blob->LeagueConfig();
      if (mission.targetValue >= 0 && static_cast<size_t>(mission.targetValue) < leagues.size())
        league = leagues[static_cast<size_t>(mission.targetValue)].LocalizationTag();
    }
    values = {league};
  } else {
    values = {std::to_string(mission.targetValue),
              mission.missionParameters.empty() ? std::string() : mission.missionParameters.front()};
  }
  textDescription->SetFormat(mission.descriptionTag, std::move(values));
}

void LicenseMissionItem::OnClick_Goto() {
  switch (missionData.RedirectType()) {
    case LicenseRedirectType::Page: {
      auto page = missionData.RedirectPage().value_or("");
      if (!MenuRedirect::SetRedirect(page, missionData.RedirectParams().value_or("")))
        TooltipManager::Show(std::nullopt, std::string(GOTO_LOCKED), {});
      break;
    }
    case LicenseRedirectType::Tutorial: {
      auto* identity = TryGetCache<PlayerIdentity>();
      auto tutorial = missionData.RedirectTutorial();
      bool open = identity && identity->GetFtueState() > TUTORIAL_GOTO_AFTER;
      if (!open || !tutorial || !licenceTutorials) {
        TooltipManager::Show(std::nullopt, std::string(GOTO_LOCKED), {});
        break;
      }
      if (auto pages = PageManager::Instance()) pages->Pop(PageIds::Overlay::PROFILE);
      licenceTutorials->Queue(*tutorial);
      break;
    }
    case LicenseRedirectType::Undefined: break;
  }
}

void LicenseMissionItem::OnClick_ClaimReward() {
  if (ClaimInFlight(missionData.missionId)) return;
  if (buttonClaim) buttonClaim->SetButtonState(SpinnerButton::State::Processing);
  // The answer's own refresh rebuilds the tab's rows before these run, and a page turn or a closing
  // may have gone before them: what they need is kept here by value, and the row is touched only
  // while it lives. The rewards are the server's and are shown whatever became of the row.
  Ref<LicenseMissionItem> row(this);
  std::string missionId = missionData.missionId;
  std::optional<FeatureTutorial> tutorial = missionData.RedirectTutorial();
  claimsInFlight.insert(missionId);
  ServerAPI::API_ClaimLicenseMission(
      {.claimId = missionId},
      [row, missionId, tutorial](const answer::LicenseClaim& claim) {
        claimsInFlight.erase(missionId);
        if (row && row->buttonClaim) row->buttonClaim->SetButtonState(SpinnerButton::State::Active);
        RewardsPopup::Show(claim.rewards, ItemSource::License, {});
        AnalyticsHit::LicenseMissionClaimed(missionId);
        if (tutorial && licenceTutorials && !licenceTutorials->IsShown(*tutorial))
          licenceTutorials->MarkShown(*tutorial);
      },
      [row, missionId](int, const std::string&) {
        claimsInFlight.erase(missionId);
        if (row && row->buttonClaim) row->buttonClaim->SetButtonState(SpinnerButton::State::Active);
      });
}

}  // namespace dravik
