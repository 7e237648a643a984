// The mentors talk the player through the game: the page "MENTOR_DIALOG" shows one or several mentors
// speaking a queue of localised lines, typed out one after another, in one of eight layouts. Callers
// push the page and call one of its Initialize operations; the close action hears true when the
// dialogue ran to its end and false when the player answered no.
//
//   if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
//     mentor->InitializeLarge("MENTOR_1", {"FTUE_WELCOME_1", "FTUE_WELCOME_2"}, "GENERAL_CONTINUE", {});
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "frontend/pages/mentor/mentor_dialog_item.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/resources/ui_resource_layout.h"

namespace dravik {

class MentorDialogPage : public Page {
 public:
  using Layout = MentorLayout;
  struct MentorDialog {
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    std::string MentorId;
    std::string ButtonTag;
    std::optional<std::vector<std::string>> DialogTags;  // none: the end of a several-mentors talk
    // NOLINTEND(readability-identifier-naming)
  };

  // Scene data: one item per layout.
  std::map<Layout, Ref<MentorDialogItem>> mappedLayouts;
  Ref<TextLocalized> textQuestion;
  Ref<TextLocalized> textAdditionalDialogue;
  // The reward card of the Rewards layout, and the row its copies stand in.
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::function<Ref<UIResourceLayout>(ui::Node parent)> proto_RewardItem;
  Ref<Object> rewardRoot;

  void InitializeLarge(const std::string& mentorId, std::vector<std::string> dialogTags, std::string buttonTag,
                       std::function<void()> onClose, bool useTimeScale = true,
                       HowToPlayComic comic = HowToPlayComic::Undefined);
  void InitializeLargeNoBlur(const std::string& mentorId, std::vector<std::string> dialogTags, std::string buttonTag,
                             std::function<void()> onClose, bool useTimeScale = true,
                             HowToPlayComic comic = HowToPlayComic::Undefined);
  void InitializeMedium(const std::string& mentorId, std::vector<std::string> dialogTags, std::string buttonTag,
                        bool useDimmer, std::function<void()> onClose);
  void InitializeSmall(const std::string& mentorId, std::vector<std::string> dialogTags, bool showButton,
                       std::function<void()> onClose);
  void InitializeQuestion(const std::string& mentorId, std::string dialogTag, std::string questionTag,
                          std::string yesTag, std::string noTag, std::function<void(bool)> onClose);
  void InitializeMultipleChoice(const std::string& mentorId, std::string dialogTag, std::string additionalTextTag,
                                std::string optionATag, std::string optionBTag, std::function<void(bool)> onClose);
  // One line over a row of reward cards, one card for each reward in order.
  void InitializeRewards(const std::string& mentorId, std::string dialogTag, std::string buttonTag,
                         std::function<void()> onClose, const std::vector<ResourceValue>& rewards);
  void InitializeLargeMultiple(std::vector<MentorDialog> dialogs, std::function<void()> onClose);
  void InitializeMultipleMentors(std::vector<MentorDialog> dialogs, std::string buttonTag,
                                 std::function<void()> onClose);

  void OnClick_Yes();
  void OnClick_No();
  void OnClick_SkipDialogue();

  Layout ActiveLayoutId() const { return activeLayout; }
  Ref<MentorDialogItem> ActiveLayout() const;
  size_t RemainingLines() const { return remainingLines.size(); }
  size_t RemainingDialogues() const { return remainingDialogue.size(); }
  bool CanContinue() const { return canContinue; }
  const std::vector<std::string>& ActiveMentors() const { return activeMentors; }
  const std::vector<Ref<UIResourceLayout>>& ActiveRewards() const { return activeRewards; }

  void OnHide() override;
  void Update() override;

 protected:
  void Build(ui::Node content) override;

 private:
  static std::function<void(bool)> DropAnswer(std::function<void()> onClose);
  void InitializeCommon(Layout layout, const std::vector<std::string>& mentorIds, std::vector<std::string> dialogTags,
                        const std::optional<std::string>& yesTag, const std::optional<std::string>& noTag,
                        bool useTimeScale, bool useDimmer, HowToPlayComic comic);
  void ToggleLayout(Layout layout);
  void NextLine(float prompterDelay);
  void NextDialog();
  void Finish(bool answer);
  void PlaceSmallLayout();

  std::deque<MentorDialog> remainingDialogue;
  std::deque<std::string> remainingLines;
  std::vector<std::string> activeMentors;
  std::vector<Ref<UIResourceLayout>> activeRewards;
  std::function<void(bool)> onClose;
  Layout activeLayout = Layout::Undefined;
  bool useTimeScale = true;
  bool canContinue = true;
};

}  // namespace dravik
