/*
 * Works out a mentor's level standing from the player identity and shows it on a card. Init stores
 * the mentor, requests the portrait and name, and tries to subscribe; OnEnable tries again, so
 * whichever comes last, data or activation, starts the identity updates. Each identity is turned
 * into a MentorProgress, and the widgets are set from that alone. OnDisable ends the subscription.
 */
#include "garage/mentors/mentor_item.h"

#include <algorithm>

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/mentors/mentor_info_page.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {

MentorProgress MentorProgress::Of(const DataMentor& mentor, const PlayerIdentity& identity) {
  DataMentorState state = identity.GetMentorState(mentor.mentorId);
  MentorProgress p{state.level, state.tokens, static_cast<int32_t>(mentor.mentorLevels.size()), std::nullopt};
  // Level n looks up entry n, the cost of reaching level n + 1. With 5 entries, level 2 reads
  // mentorLevels[2], while level 5 leaves nextLimit empty and counts as maxed. The range check
  // also covers a negative level and a mentor without levels.
  if (p.level >= 0 && p.level < p.levels) p.nextLimit = mentor.mentorLevels[static_cast<size_t>(p.level)].tokenLimit;
  return p;
}

float MentorProgress::Fill() const {
  if (!nextLimit) return 1;
  if (*nextLimit <= 0) return 1;
  // The limit is positive here, so the division is sound. 30 tokens of 40 give 0.75, and 50 of 40
  // are clamped to 1.
  return std::clamp(static_cast<float>(tokens) / static_cast<float>(*nextLimit), 0.0f, 1.0f);
}

void MentorItem::Init(const DataMentor& data, bool locked) {
  dataMentor = data;
  isLocked = locked;
  initialized = true;
  if (attentionMarker) attentionMarker->SetDetails({{AttentionCategory::Mentor, data.mentorId}});
  if (auto* npcs = DataManager::NpcDatabase()) {
    // The callback captures a reference to the image rather than the card, because the picture may
    // arrive after the card is gone.
    Ref<ui::Image> portrait = mentorImage;
    auto name = npcs->GetVisuals(data.mentorId, ImageSize::Small, Bind([portrait](const PictureAsset& picture) {
                                   // A portrait that fails to load leaves the image as it was.
                                   if (!portrait || !picture) return;
                                   portrait->SetSprite({.texture = picture});
                                   portrait->SetEnabled(true);
                                 }));
    if (name && nameText) nameText->SetTag(*name);
  }
  Subscribe();
}

void MentorItem::Subscribe() {
  // Safe to call repeatedly: it does nothing before Init, while a subscription exists, or while
  // the card is inactive.
  if (!initialized || refreshHolder || !Owner().ActiveInHierarchy()) return;
  refreshHolder = Object::Create("IdentityHandler", OwnerRef());
  RefreshHandler::Create<PlayerIdentity>(refreshHolder, Bind(&MentorItem::OnPlayerIdentityRefreshed),
                                         "profile_identity", Priority::Minor);
}

void MentorItem::OnEnable() { Subscribe(); }

void MentorItem::OnDisable() {
  if (refreshHolder) Object::Destroy(refreshHolder);
  // Clearing the reference lets the next OnEnable subscribe again.
  refreshHolder = {};
}

void MentorItem::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) return;
  auto p = MentorProgress::Of(dataMentor, *identity);
  if (auto limit = p.nextLimit) {
    if (tokenCountText) tokenCountText->SetText(std::to_string(p.tokens) + "/" + std::to_string(*limit));
    if (slider) slider->SetFillAmount(p.Fill());
  }
  // A locked card shows only tokens and bar; its layout sets no level, badge or maxed text.
  if (isLocked) return;
  bool available = p.LevelUpAvailable();
  if (levelUp) levelUp->SetActive(available);
  if (tokenCountText) tokenCountText->Owner().SetActive(!p.Maxed());
  // The bar gives way to the badge once the limit is met, while the count stays visible; at the
  // last level both bar and count are hidden.
  if (sliderObject) sliderObject->SetActive(!p.Maxed() && !available);
  if (levelText) levelText->SetText(std::to_string(p.level));
  if (maxedText) maxedText->SetActive(p.Maxed());
}

void MentorItem::OnClick_OpenMentorInfo() {
  if (!PageManager::HasInstance()) return;
  auto page = PageManager::Require().Push<MentorInfoPage>(PageIds::Overlay::MENTOR_INFO, dataMentor.mentorId);
  // The page initialises itself from a mentor of the game data; a card of any other mentor hands it over.
  if (page && page->MentorId() != dataMentor.mentorId) page->Initialize(dataMentor);
}

}  // namespace dravik
