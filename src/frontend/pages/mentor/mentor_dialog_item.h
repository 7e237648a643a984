// One layout of the mentor dialogue: portraits, the speech box with its typewriter, the mentor's name,
// the yes and no buttons, the comic hints and the dimmer. The page holds eight of them and shows one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "toolbox/definitions/databases.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/localization/text_prompter.h"

namespace dravik {

enum class MentorLayout { Undefined = 0, Question = 1, Large = 2, Medium = 3, Small = 4, Rewards = 5,
                          MultipleChoice = 6, MultipleMentors = 7, LargeNoBlur = 8 };
enum class HowToPlayComic { Undefined = 0, Drifting = 1, Jumping = 2 };

class MentorDialogItem : public Component {
 public:
  static constexpr float DIMMER_ALPHA = 0.88f;
  static constexpr float MENTOR_FADE_DURATION = 0.2f;
  static constexpr float BACKGROUND_FADE = 0.25f;
  static constexpr const char* MENTOR_ULVA = "MENTOR_1";

  // Scene data; any may be missing.
  Ref<ui::Image> bgImage;                // the dimmed view behind the layout
  std::vector<Ref<ui::Image>> imageMentor;  // portraits; 0 is the main one
  Ref<TextLocalized> textDialog;         // carries the typewriter
  Ref<TextLocalized> textMentorName;
  Ref<TextLocalized> textButtonYes, textButtonNo;
  Ref<Object> buttonYes, buttonNo;
  Ref<Object> comicDrifting, comicJumping;
  std::optional<ui::Sprite> ulvaMentorImage;
  Ref<Object> fullScreenDimmer;
  float closeSeconds = 0;  // the close animation's length; 0 closes at once
  float prompterDelay = 0;
  Ref<ui::Rect> contentRoot;

  // A missing key hides its button; an empty one shows it with an empty label.
  void Initialize(MentorLayout layout, const std::vector<const DatabaseNPC*>& mentors,
                  const std::optional<std::string>& yesTag, const std::optional<std::string>& noTag, bool useDimmer,
                  HowToPlayComic comic);
  void SetText(const std::string& tag, bool useTimeScale);
  void ChangeActiveMentor(const DatabaseNPC& mentor, int index);
  void CloseWithAnimation(Callback<> onClose, bool fadeOut);
  void OnShow();
  void OnHide();
  void animEvent_OnClose();

  bool HasCloseAnimation() const { return closeSeconds > 0; }
  bool Closing() const { return closing.IsRunning(); }
  int ActiveMentor() const { return activeMentor; }
  Vec2 DefaultPosition() const { return defaultPosition; }
  float PrompterDelay() const { return prompterDelay; }
  const ui::Sprite& MentorPlaceholder() const { return mentorPlaceholder; }
  Ref<TextPrompter> Prompter() const;

  void Awake() override;

 private:
  Task task_FadeDimmer(float target, float duration);
  Task task_Close();

  Vec2 defaultPosition{0};
  ui::Sprite mentorPlaceholder;  // portrait 0's picture at the first opening
  bool placeholderTaken = false;
  size_t cast = 0;  // portraits the latest opening fills
  int loads = 0;  // only the latest initialisation's portraits may land
  int activeMentor = 0;
  TaskHandle fadeRoutine;
  TaskHandle closing;
  Callback<> onCloseAnimationEnd;
};

// The speech of a layout, into `column`: the mentor's name over the line, which is typed out; they
// become the item's name and dialogue texts.
void BuildMentorSpeech(ui::Node column, const Ref<MentorDialogItem>& item);

}  // namespace dravik
