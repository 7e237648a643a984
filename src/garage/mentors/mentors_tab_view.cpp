/*
 * Fills the mentors tab from the player identity. OnShow subscribes, the first usable identity
 * builds the cards, and every identity updates the total power bar. Once built, the cards follow
 * the identity through their own subscriptions. OnClose drops the subscription and marks the cards
 * as not created, so the next opening builds them afresh.
 */
#include "garage/mentors/mentors_tab_view.h"

#include "data/static/car_config.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/garage/garage_support.h"
#include "online/refresh_handler.h"

namespace dravik {

bool MentorsTabView::IsMentorLocked(const DataMentorState& mentorState, const DataMentor& dataMentor) {
  return mentorState.level == 0 && mentorState.tokens < dataMentor.GetRequiredTokensForLevel(0);
}

void MentorsTabView::OnShow() {
  // A second OnShow without a close in between keeps the existing subscription instead of adding
  // another.
  if (!refreshHolder) {
    refreshHolder = Object::Create("IdentityHandler", OwnerRef());
    RefreshHandler::Create<PlayerIdentity>(refreshHolder, Bind(&MentorsTabView::OnPlayerIdentityRefreshed),
                                           "profile_identity", Priority::Minor);
  }
  isActive = true;
}

void MentorsTabView::OnClose() {
  if (refreshHolder) Object::Destroy(refreshHolder);
  refreshHolder = {};
  areMentorsCreated = false;
  isActive = false;
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Mentor);
}

void MentorsTabView::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) return;
  if (!areMentorsCreated) {
    // Cards from an earlier opening are still in the grid, so they go before new ones are added.
    if (mentorItemGrid) mentorItemGrid->DestroyChildren();
    cards.clear();
    CreateMentors(*identity);
    // Without the game data nothing could be built: the next identity tries again.
    areMentorsCreated = garage::Mentors() != nullptr;
  }
  SetupMentorPowerSlider(*identity);
}

void MentorsTabView::CreateMentors(const PlayerIdentity& identity) {
  auto* mentors = garage::Mentors();
  // The copy is kept because the power totals read it on later identities. The pointers in
  // `locked` point into this vector, so it must not change size before the second loop ends.
  allMentors = mentors ? *mentors : std::vector<DataMentor>{};
  std::vector<const DataMentor*> locked;
  for (auto& mentor : allMentors) {
    // The lock state is decided at build time: it picks both the template and the place in the
    // grid, and stays with the card until the tab is rebuilt.
    if (IsMentorLocked(identity.GetMentorState(mentor.mentorId), mentor)) {
      locked.push_back(&mentor);
      continue;
    }
    if (auto card = CreateMentorCard(mentor)) {
      card->Init(mentor, false);
      cards.push_back(card);
    }
  }
  for (auto* mentor : locked)
    if (auto card = CreateLockedMentorCard(*mentor)) {
      card->Init(*mentor, true);
      cards.push_back(card);
    }
  // Stopping the previous task leaves at most one scroll pending when cards are built again.
  scrollToTop.Stop();
  scrollToTop = StartTask(task_ScrollToTop());
}

Task MentorsTabView::task_ScrollToTop() {
  // After the frame's layout, so that the grid has its new height.
  co_await EndOfFrame{};
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void MentorsTabView::SetupMentorPowerSlider(const PlayerIdentity& identity) {
  // Both sums stay unscaled for the bar's share, and only the texts use display values. A total of
  // 30 against a maximum of 120 fills a quarter of the bar.
  int32_t total = DataMentor::GetTotalPowerFromAllMentors(identity.mentorStates, allMentors);
  int32_t max = DataMentor::GetTotalMaxPowerFromAllMentors(allMentors);
  if (powerAmountText) powerAmountText->SetText(std::to_string(DataCarStats::MultiplyByDisplayValue(total)));
  if (totalPowerText) totalPowerText->SetText("/" + std::to_string(DataCarStats::MultiplyByDisplayValue(max)));
  // No mentor levels in the data: an empty bar.
  if (powerSlider) powerSlider->SetFillAmount(max > 0 ? static_cast<float>(total) / static_cast<float>(max) : 0.0f);
}

}  // namespace dravik
