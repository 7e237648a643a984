// A mentor's card in the mentors tab: portrait, name, level and the tokens toward the next level, the
// level-up badge when that level can be bought, and the mentor's red dot. It follows the cached player
// identity on its own, and a tap opens the mentor's info page.
#pragma once

#include <optional>

#include "data/player/player_identity.h"
#include "data/static/mentor.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

// The mentor's standing for the views: levels reached, tokens, and the next level's token limit.
struct MentorProgress {
  int32_t level = 0;
  int32_t tokens = 0;
  int32_t levels = 0;
  std::optional<int32_t> nextLimit;  // none at the last level

  static MentorProgress Of(const DataMentor& mentor, const PlayerIdentity& identity);
  bool Maxed() const { return !nextLimit.has_value(); }
  bool LevelUpAvailable() const { return nextLimit && tokens >= *nextLimit; }
  // The tokens against the limit, 0..1; a limit of 0 is met at once.
  float Fill() const;
};

class MentorItem : public Component {
 public:
  Ref<TextLocalized> nameText;
  Ref<ui::Text> levelText;
  Ref<ui::Text> tokenCountText;
  Ref<ui::Image> mentorImage;
  Ref<ui::Image> slider;  // its fill amount is the token progress
  Ref<Object> sliderObject;  // the whole bar, shown and hidden
  Ref<Object> levelUp;    // the level-up badge
  Ref<Object> maxedText;  // optional: shown on an unlocked card at the last level
  Ref<AttentionMarkerItem> attentionMarker;

  void Init(const DataMentor& data, bool locked);
  // None (a failed fetch) changes nothing.
  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);
  void OnClick_OpenMentorInfo();

  const DataMentor& Mentor() const { return dataMentor; }
  bool IsLocked() const { return isLocked; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe();

  Ref<Object> refreshHolder;  // carries the identity subscription
  DataMentor dataMentor;
  bool isLocked = false;
  bool initialized = false;
};

}  // namespace dravik
