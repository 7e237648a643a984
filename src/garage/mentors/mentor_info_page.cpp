/*
 * Fills the page from two sources: the mentor's static data, copied by Initialize, and the player
 * identity, which arrives through OnRefresh. Initialize draws what depends on the mentor alone,
 * builds the level rows and subscribes to the identity last, so that a refresh finds rows to pass
 * the identity on to. Each refresh with an identity also replaces the scroll task, whose flag
 * scrollMoving lets Update give way to a touch. Hiding ends both the subscription and the scroll.
 */
#include "garage/mentors/mentor_info_page.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/webview/custom_link_handler.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/garage/garage_support.h"
#include "garage/mentors/mentor_item.h"
#include "online/refresh_handler.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/text/colors.h"

namespace dravik {

bool MentorInfoPage::SocialButton::Enabled() const { return button && button->Owner().ActiveInHierarchy(); }

void MentorInfoPage::SocialButton::SetEnabled(bool on) {
  if (button) button->Owner().SetActive(on);
}

// A parameter that is empty or matches no mentorId leaves the page with the data it had.
void MentorInfoPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (extraParam.empty()) return;
  if (auto* mentors = garage::Mentors())
    for (auto& mentor : *mentors)
      if (mentor.mentorId == extraParam) return Initialize(mentor);
}

void MentorInfoPage::Initialize(const DataMentor& data) {
  dataMentor = data;
  // Each call takes the next number and its callback keeps it. With mentor A as load 1 and B as
  // load 2, A's late picture finds 1 != 2 and is dropped instead of covering B's portrait.
  int load = ++portraitLoads;
  // The lookup may give no name; without this the page would then carry the previous mentor's.
  mentorTag.clear();
  if (mentorImage) mentorImage->SetEnabled(false);
  if (auto* npcs = DataManager::NpcDatabase()) {
    auto name = npcs->GetVisuals(data.mentorId, ImageSize::Large, Bind([this, load](const PictureAsset& picture) {
                                   // A portrait that fails to load leaves the image as it was.
                                   if (load != portraitLoads || !picture || !mentorImage) return;
                                   mentorImage->SetSprite({.texture = picture});
                                   mentorImage->SetEnabled(true);
                                 }));
    if (name) mentorTag = *name;
  }
  SetSocialButtons();
  CreateBoostLevelBlocks();
  // Makes the next refresh jump to its row rather than glide there from the top.
  initialDataSet = false;
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Mentor, {data.mentorId});
  // Initialize can run again without a hide in between; the old subscription would then go on
  // calling OnRefresh beside the new one.
  if (refreshHolder) Object::Destroy(refreshHolder);
  refreshHolder = Object::Create("IdentityHandler", OwnerRef());
  RefreshHandler::Create<PlayerIdentity>(refreshHolder, Bind(&MentorInfoPage::OnRefresh), "profile_identity",
                                         Priority::Minor);
}

const std::string& MentorInfoPage::Link(SocialButton::Type type) const {
  const auto& links = dataMentor.socialLinks;
  switch (type) {
    case SocialButton::Type::Twitter: return links.twitter;
    case SocialButton::Type::Facebook: return links.facebook;
    case SocialButton::Type::Instagram: return links.instagram;
    case SocialButton::Type::Youtube: break;
  }
  return links.youtube;
}

void MentorInfoPage::SetSocialButtons() {
  if (followText) followText->SetFormat("PROFILE_MENTORS_FOLLOW_FORMAT", {mentorTag});
  bool any = false;
  for (auto& social : socialButtons) {
    social.SetEnabled(!Link(social.SocialType()).empty());
    any = any || !Link(social.SocialType()).empty();
  }
  // Without a single link there is nothing to follow.
  if (followText) followText->Owner().Parent()->SetActive(any);
}

void MentorInfoPage::CreateBoostLevelBlocks() {
  boostLevelBlocks.clear();
  if (!boostLevelBlockHolder) return;
  boostLevelBlockHolder->DestroyChildren();
  // Rows count from 1 because level 0 means that nothing is reached yet: mentorLevels[0] becomes
  // row 1, the next level for a player at 0.
  for (size_t i = 0; i < dataMentor.mentorLevels.size(); ++i) {
    auto row = CreateBoostLevelBlock(ui::Node(boostLevelBlockHolder), static_cast<int32_t>(i + 1));
    if (!row) continue;
    row->Init(static_cast<int32_t>(i + 1), dataMentor.mentorLevels[i], dataMentor.mentorId);
    boostLevelBlocks.push_back(row);
  }
  // A stopped task does not get to its own reset of scrollMoving, so the flag is cleared beside
  // each Stop. The old position belonged to the previous rows.
  scrollRoutine.Stop();
  scrollMoving = false;
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void MentorInfoPage::OnRefresh(const PlayerIdentity* identity) {
  if (!identity) return;
  auto p = MentorProgress::Of(dataMentor, *identity);
  if (nameText) nameText->SetFormat("FORMAT_EMPTY", {mentorTag});
  if (levelText) levelText->SetText(std::to_string(p.level));
  if (lockImage) lockImage->SetActive(p.level <= 0);

  if (levelUpAvailableText) levelUpAvailableText->SetTextEnabled(p.LevelUpAvailable());
  if (mentorImage) mentorImage->SetColor(mentorImage->GetColor().WithAlpha(p.level == 0 ? 0.1f : 1.0f));

  bool maxed = p.Maxed();
  if (tokenCountText) tokenCountText->SetEnabled(!maxed);
  if (tokenLimitText) tokenLimitText->SetEnabled(!maxed);
  if (tokenMaximum) tokenMaximum->SetTextEnabled(maxed);
  // The count is white below the limit and yellow from it on: 7 tokens of 10 show a white 7, 10 of
  // 10 a yellow 10. Without a next limit the bar is full.
  if (auto limit = p.nextLimit) {
    if (tokenCountText) tokenCountText->SetText(std::to_string(p.tokens));
    if (tokenLimitText) tokenLimitText->SetText("/" + std::to_string(*limit));
    if (slider) slider->SetFillAmount(p.Fill());
    if (tokenCountText) tokenCountText->SetColor(p.tokens < *limit ? Color::White() : Colors::yellow);
  } else {
    if (slider) slider->SetFillAmount(1);
    if (tokenCountText) tokenCountText->SetColor(Colors::yellow);
  }

  for (auto& row : boostLevelBlocks)
    if (row) row->OnRefresh(identity);

  ScrollToNextLevel(p.level, initialDataSet ? SCROLL_DURATION : 0);
  initialDataSet = true;
}

float MentorInfoPage::NextLevelScrollPosition(float contentHeight, float holderHeight, int rows, int level) {
  // Without rows (a mentor without levels) or any height, the top.
  if (rows <= 0 || contentHeight <= 0) return 1;
  // The first term is the share of the content above the holder, the second the rows down to the
  // lower edge of row level + 1. Content of 2000, a holder of 1000, 5 rows and level 2 give 0.5 +
  // 0.1 * 3 = 0.8, so the position is 0.2. At level 5 the sum is 1.1, and the clamp turns -0.1
  // into 0, the foot of the content.
  float whole = contentHeight, held = holderHeight, count = static_cast<float>(rows);
  float target = 1 - ((whole - held) / whole + held / count / whole * static_cast<float>(level + 1));
  return std::clamp(target, 0.0f, 1.0f);
}

void MentorInfoPage::ScrollToNextLevel(int32_t level, float duration) {
  scrollRoutine.Stop();
  scrollMoving = false;
  scrollRoutine = StartTask(task_ScrollToPosition(level, duration));
}

Task MentorInfoPage::task_ScrollToPosition(int32_t level, float duration) {
  // Measured after the frame's layout, so that new rows have their heights.
  co_await EndOfFrame{};
  if (!scrollRect || !background || !boostLevelBlockHolder) co_return;
  ui::EnsureLayout();
  float contentHeight = background->Get<ui::Rect>()->LocalRect().Size().y;
  float holderHeight = boostLevelBlockHolder->Get<ui::Rect>()->LocalRect().Size().y;
  float target = NextLevelScrollPosition(contentHeight, holderHeight, static_cast<int>(boostLevelBlocks.size()), level);
  float start = scrollRect->VerticalNormalizedPosition();
  if (duration > 0) {
    scrollMoving = true;
    // Halfway through a glide from 1 to 0.2 the position is 0.6. The loop ends before the share
    // reaches 1, so the exact target is written after it; a duration of 0 goes straight there and
    // leaves scrollMoving false.
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
      scrollRect->SetVerticalNormalizedPosition(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
      co_await NextFrame{};
    }
    scrollMoving = false;
  }
  scrollRect->SetVerticalNormalizedPosition(target);
}

void MentorInfoPage::Update() {
  // The player's own scrolling wins over a moving one. The jump of the first refresh waits only for
  // the layout and is not stopped: the touch that opened the page may still be lifting.
  if (!scrollMoving || !scrollRoutine.IsRunning() || !IsShown() || !Input::Exists()) return;
  if (Input::Get().TouchCount() > 0 || Input::Get().PointerHeld()) {
    scrollRoutine.Stop();
    scrollMoving = false;
  }
}

void MentorInfoPage::OnHide() {
  Page::OnHide();
  // The mentor's data and the rows stay, but they follow the identity again only after another
  // Initialize.
  if (refreshHolder) Object::Destroy(refreshHolder);
  refreshHolder = {};
  scrollRoutine.Stop();
  scrollMoving = false;
}

void MentorInfoPage::OnClick_Close() { PopSelf(); }

void MentorInfoPage::OnClick_OpenLinkFacebook() { OpenUrl(dataMentor.socialLinks.facebook, "facebook"); }
void MentorInfoPage::OnClick_OpenLinkInstagram() { OpenUrl(dataMentor.socialLinks.instagram, "instagram"); }
void MentorInfoPage::OnClick_OpenLinkTwitter() { OpenUrl(dataMentor.socialLinks.twitter, "twitter"); }
void MentorInfoPage::OnClick_OpenLinkYoutube() { OpenUrl(dataMentor.socialLinks.youtube, "youtube"); }

void MentorInfoPage::OpenUrl(const std::string& url, const std::string& media) {
  if (url.empty()) return;
  CustomLinkHandler::OpenInSystemBrowser(url);
  AnalyticsHit::MentorSocialMediaLink(dataMentor.mentorId, media);
}

}  // namespace dravik
