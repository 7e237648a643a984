// "MENTOR_INFO": one mentor's page over the profile, with the large portrait, the level, the tokens
// toward the next level, links to the mentor's social media and a row per level from which the next
// level is bought. It follows the cached player identity from its initialisation until it hides, and
// after each refresh scrolls to the row of the next level. The page parameter, when it names a mentor
// of the game data, initialises the page for that mentor.
#pragma once

#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "data/static/mentor.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page.h"
#include "garage/mentors/boost_level_block.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class MentorInfoPage : public Page {
 public:
  static constexpr float SCROLL_DURATION = 0.5f;  // seconds of a scroll after a later refresh

  struct SocialButton {
    enum class Type { Twitter = 0, Facebook = 1, Instagram = 2, Youtube = 3 };
    Type type = Type::Twitter;
    Ref<ui::Button> button;

    Type SocialType() const { return type; }
    bool Enabled() const;
    void SetEnabled(bool on);
  };

  Ref<TextLocalized> nameText;
  Ref<Object> levelHolder;
  Ref<ui::Text> levelText;
  Ref<ui::Text> tokenCountText;
  Ref<ui::Text> tokenLimitText;
  Ref<TextLocalized> tokenMaximum;
  Ref<ui::Image> mentorImage;
  Ref<Object> lockImage;
  Ref<TextLocalized> levelUpAvailableText;
  Ref<Object> boostLevelBlockHolder;
  Ref<ui::Image> slider;  // its fill amount is the token progress
  std::vector<SocialButton> socialButtons;
  Ref<TextLocalized> followText;
  Ref<Object> background;  // the scrolled content's frame
  Ref<ui::ScrollView> scrollRect;

  void OnShow(const std::string& extraParam) override;
  void Initialize(const DataMentor& data);
  // Redraws the page and its rows; none (a failed fetch) changes nothing.
  void OnRefresh(const PlayerIdentity* identity);
  void OnHide() override;
  void OnClick_Close();
  void OnClick_OpenLinkFacebook();
  void OnClick_OpenLinkInstagram();
  void OnClick_OpenLinkTwitter();
  void OnClick_OpenLinkYoutube();
  // Opens the link in the system browser and reports it with the media's name.
  void OpenUrl(const std::string& url, const std::string& media);

  // The vertical scroll position of the row after the L levels reached: content of height H whose k
  // rows stand in a holder of height h at its foot. The top (1) without rows or height.
  static float NextLevelScrollPosition(float contentHeight, float holderHeight, int rows, int level);

  const std::string& MentorId() const { return dataMentor.mentorId; }
  const std::vector<Ref<BoostLevelBlock>>& Rows() const { return boostLevelBlocks; }
  bool Scrolling() const { return scrollRoutine.IsRunning(); }
  bool ScrollMoving() const { return scrollMoving; }
  bool InitialDataSet() const { return initialDataSet; }

  void Update() override;

 protected:
  void Build(ui::Node content) override;

 private:
  void SetSocialButtons();
  void CreateBoostLevelBlocks();
  // The level row template (the layout file).
  Ref<BoostLevelBlock> CreateBoostLevelBlock(ui::Node holder, int32_t index);
  void ScrollToNextLevel(int32_t level, float duration);
  Task task_ScrollToPosition(int32_t level, float duration);
  const std::string& Link(SocialButton::Type type) const;

  std::vector<Ref<BoostLevelBlock>> boostLevelBlocks;
  DataMentor dataMentor;
  std::string mentorTag;
  bool initialDataSet = false;
  TaskHandle scrollRoutine;
  bool scrollMoving = false;  // the running scroll has begun to move, which a touch stops
  Ref<Object> refreshHolder;  // carries the identity subscription
  int portraitLoads = 0;      // a portrait arriving for an earlier mentor is dropped
};

}  // namespace dravik
