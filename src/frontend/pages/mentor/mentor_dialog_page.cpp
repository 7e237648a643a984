/*
 * Drives a mentor dialogue from its opening to its answer. An Initialize operation stores the
 * close action and then normally goes through InitializeCommon, which queues the lines, switches
 * to the layout, fills it and shows the first line. Two queues feed the talk: the lines of the
 * current speaker and the turns still to come. The yes button uses up the lines first and then the
 * turns; when both are empty, Finish closes the page and reports the answer. OnHide empties both
 * queues, so the page can be opened again.
 */
#include "frontend/pages/mentor/mentor_dialog_page.h"

#include <algorithm>

#include "engine/core/world.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/pages/page_manager.h"
#include "frontend/ui/sort_layers.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {

// Fits an action without a parameter to the yes/no signature that Finish calls. The result can be
// called even when the given action is empty, which is why the check sits inside.
std::function<void(bool)> MentorDialogPage::DropAnswer(std::function<void()> onClose) {
  return [onClose = std::move(onClose)](bool) {
    if (onClose) onClose();
  };
}

// Null when no layout is active or the id is not mapped, so callers have to check. Indexing the
// map instead of using find would add an empty entry.
Ref<MentorDialogItem> MentorDialogPage::ActiveLayout() const {
  auto it = mappedLayouts.find(activeLayout);
  return it == mappedLayouts.end() ? Ref<MentorDialogItem>() : it->second;
}

void MentorDialogPage::InitializeLarge(const std::string& mentorId, std::vector<std::string> dialogTags,
                                       std::string buttonTag, std::function<void()> close, bool timeScale,
                                       HowToPlayComic comic) {
  onClose = DropAnswer(std::move(close));
  InitializeCommon(Layout::Large, {mentorId}, std::move(dialogTags), std::move(buttonTag), std::nullopt, timeScale,
                   false, comic);
}

void MentorDialogPage::InitializeLargeNoBlur(const std::string& mentorId, std::vector<std::string> dialogTags,
                                             std::string buttonTag, std::function<void()> close, bool timeScale,
                                             HowToPlayComic comic) {
  onClose = DropAnswer(std::move(close));
  InitializeCommon(Layout::LargeNoBlur, {mentorId}, std::move(dialogTags), std::move(buttonTag), std::nullopt,
                   timeScale, false, comic);
}

void MentorDialogPage::InitializeMedium(const std::string& mentorId, std::vector<std::string> dialogTags,
                                        std::string buttonTag, bool useDimmer, std::function<void()> close) {
  onClose = DropAnswer(std::move(close));
  InitializeCommon(Layout::Medium, {mentorId}, std::move(dialogTags), std::move(buttonTag), std::nullopt, true,
                   useDimmer, HowToPlayComic::Undefined);
}

// Without the button, taps on the text still step through the lines, but no tap in this layout
// reaches Finish; the page then has to be closed from elsewhere.
void MentorDialogPage::InitializeSmall(const std::string& mentorId, std::vector<std::string> dialogTags,
                                       bool showButton, std::function<void()> close) {
  onClose = DropAnswer(std::move(close));
  InitializeCommon(Layout::Small, {mentorId}, std::move(dialogTags),
                   showButton ? std::optional<std::string>("") : std::nullopt, std::nullopt, true, false,
                   HowToPlayComic::Undefined);
}

void MentorDialogPage::InitializeQuestion(const std::string& mentorId, std::string dialogTag, std::string questionTag,
                                          std::string yesTag, std::string noTag, std::function<void(bool)> close) {
  onClose = std::move(close);
  InitializeCommon(Layout::Question, {mentorId}, {std::move(dialogTag)}, std::move(yesTag), std::move(noTag), true,
                   false, HowToPlayComic::Undefined);
  // The question is not part of the line queue, so it is set directly and stays the same while the
  // dialogue line is typed.
  if (textQuestion) textQuestion->SetTag(std::move(questionTag));
}

void MentorDialogPage::InitializeMultipleChoice(const std::string& mentorId, std::string dialogTag,
                                                std::string additionalTextTag, std::string optionATag,
                                                std::string optionBTag, std::function<void(bool)> close) {
  onClose = std::move(close);
  InitializeCommon(Layout::MultipleChoice, {mentorId}, {std::move(dialogTag)}, std::move(optionATag),
                   std::move(optionBTag), true, false, HowToPlayComic::Undefined);
  if (textAdditionalDialogue) textAdditionalDialogue->SetTag(std::move(additionalTextTag));
}

void MentorDialogPage::InitializeRewards(const std::string& mentorId, std::string dialogTag, std::string buttonTag,
                                         std::function<void()> close, const std::vector<ResourceValue>& rewards) {
  onClose = DropAnswer(std::move(close));
  InitializeCommon(Layout::Rewards, {mentorId}, {std::move(dialogTag)}, std::move(buttonTag), std::nullopt, true,
                   false, HowToPlayComic::Undefined);
  // Cards of an earlier opening go first, even if no new ones can be built below.
  for (auto& card : activeRewards)
    if (card) Object::Destroy(card->OwnerRef());
  activeRewards.clear();
  if (!proto_RewardItem || !rewardRoot) return;
  for (auto& reward : rewards) {
    auto card = proto_RewardItem(ui::Node(rewardRoot));
    // A reward whose card cannot be built is skipped, so activeRewards can be shorter than
    // rewards.
    if (!card) continue;
    card->Initialize(reward);
    card->Owner().SetActive(true);
    activeRewards.push_back(card);
  }
}

// Plays the turns one by one in the Large layout, each with its own button text. With nothing
// queued NextDialog finishes at once with true, so the close action has to be stored before it
// runs.
void MentorDialogPage::InitializeLargeMultiple(std::vector<MentorDialog> dialogs, std::function<void()> close) {
  onClose = DropAnswer(std::move(close));
  for (auto& d : dialogs) remainingDialogue.push_back(std::move(d));
  NextDialog();
}

void MentorDialogPage::InitializeMultipleMentors(std::vector<MentorDialog> dialogs, std::string buttonTag,
                                                 std::function<void()> close) {
  onClose = DropAnswer(std::move(close));
  if (dialogs.empty()) {
    Finish(true);
    return;
  }
  // Each mentor once, in the order of first speaking: turns by A, B, A give {A, B}. NextDialog
  // looks up a speaker's index in this list, so B gets 1.
  std::vector<std::string> mentors;
  for (auto& d : dialogs)
    if (std::find(mentors.begin(), mentors.end(), d.MentorId) == mentors.end()) mentors.push_back(d.MentorId);
  auto first = dialogs.front().DialogTags.value_or(std::vector<std::string>{});
  InitializeCommon(Layout::MultipleMentors, mentors, std::move(first), std::move(buttonTag), std::nullopt, true,
                   false, HowToPlayComic::Undefined);
  // Turn 0 has already gone to InitializeCommon, so only the later ones wait.
  for (size_t i = 1; i < dialogs.size(); ++i) remainingDialogue.push_back(std::move(dialogs[i]));
}

void MentorDialogPage::InitializeCommon(Layout layout, const std::vector<std::string>& mentorIds,
                                        std::vector<std::string> dialogTags, const std::optional<std::string>& yesTag,
                                        const std::optional<std::string>& noTag, bool timeScale, bool useDimmer,
                                        HowToPlayComic comic) {
  remainingLines.assign(dialogTags.begin(), dialogTags.end());
  activeMentors = mentorIds;
  useTimeScale = timeScale;
  // Over the first-time flow's dimmer, under the controls it lifts.
  if (auto canvas = Canvas()) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = GetSortOrder(SortId::FtueDimmer) + FTUE_MENTOR_OFFSET;
  }
  // Sets activeLayout, which ActiveLayout reads below, so it has to come before the item is looked
  // up.
  ToggleLayout(layout);
  std::vector<const DatabaseNPC*> rows;
  auto* npcs = DataManager::NpcDatabase();
  for (auto& id : mentorIds)
    if (auto* row = npcs ? npcs->GetItem(id) : nullptr) rows.push_back(row);
  auto item = ActiveLayout();
  if (!item) return;
  item->Initialize(layout, rows, yesTag, noTag, useDimmer, comic);
  // Takes the first line off the queue: of three tags, two remain after opening. The layout's own
  // delay applies here, while lines reached by a tap start with a delay of 0.
  NextLine(item->PrompterDelay());
}

// Turns every item off before turning one on, so two layouts never show together. OnShow runs only
// when the layout changes: a further turn in Large does not repeat it, but a new opening does,
// because OnHide has reset the id to Undefined.
void MentorDialogPage::ToggleLayout(Layout layout) {
  auto previous = activeLayout;
  activeLayout = layout;
  for (auto& [id, item] : mappedLayouts)
    if (item) item->Owner().SetActive(false);
  auto item = ActiveLayout();
  if (!item) return;
  item->Owner().SetActive(true);
  if (layout != previous) item->OnShow();
}

void MentorDialogPage::NextLine(float prompterDelay) {
  // Taps on yes count again even when no line is left, so a dialogue opened without tags can still
  // be ended.
  canContinue = true;
  auto item = ActiveLayout();
  if (!item) return;
  if (auto prompter = item->Prompter()) prompter->SetPredelay(prompterDelay);
  if (remainingLines.empty()) return;
  auto line = remainingLines.front();
  remainingLines.pop_front();
  item->SetText(line, useTimeScale);
}

// Moves on by one step: next line, else next turn, else the end. With two tags the first is shown
// at opening, the first tap shows the second, and the second tap leaves the turn, even if the line
// is still being typed.
void MentorDialogPage::OnClick_Yes() {
  if (!canContinue) return;
  // Shut against double taps. NextLine opens it again right away; with a close animation it stays
  // shut until NextDialog runs at the end.
  canContinue = false;
  auto item = ActiveLayout();
  if (!remainingLines.empty()) {
    NextLine(0);
  } else if ((activeLayout == Layout::MultipleMentors && !remainingDialogue.empty()) || !item ||
             !item->HasCloseAnimation()) {
    // No animation here: a talk of several mentors keeps its layout between turns, and a layout
    // with closeSeconds 0 has nothing to play.
    NextDialog();
  } else {
    // The last argument, fadeOut, is true only when no further turn is waiting.
    item->CloseWithAnimation(Bind([this] { NextDialog(); }), remainingDialogue.empty());
  }
}

// Starts the next waiting turn, or finishes with true when there is none. A several-mentors talk
// keeps its layout and button and only changes the speaker and lines; any other dialogue is set up
// afresh in Large.
void MentorDialogPage::NextDialog() {
  canContinue = true;
  if (remainingDialogue.empty()) {
    Finish(true);
    return;
  }
  // Moved out first, because pop_front destroys the queue's own element.
  auto entry = std::move(remainingDialogue.front());
  remainingDialogue.pop_front();
  if (activeLayout != Layout::MultipleMentors) {
    InitializeCommon(Layout::Large, {entry.MentorId}, entry.DialogTags.value_or(std::vector<std::string>{}),
                     entry.ButtonTag, std::nullopt, true, false, HowToPlayComic::Undefined);
    return;
  }
  auto item = ActiveLayout();
  if (entry.DialogTags) {
    remainingLines.assign(entry.DialogTags->begin(), entry.DialogTags->end());
    auto at = std::find(activeMentors.begin(), activeMentors.end(), entry.MentorId);
    // A speaker who is not in the opening list falls back to index 0.
    int index = at == activeMentors.end() ? 0 : static_cast<int>(at - activeMentors.begin());
    auto* npcs = DataManager::NpcDatabase();
    DatabaseNPC unknown;  // a mentor missing from the table still takes the turn, without a name
    unknown.id = entry.MentorId;
    auto* row = npcs ? npcs->GetItem(entry.MentorId) : nullptr;
    if (item) item->ChangeActiveMentor(row ? *row : unknown, index);
    NextLine(item ? item->PrompterDelay() : 0);
    return;
  }
  // The end marker of a several-mentors talk.
  remainingDialogue.clear();
  // With both queues empty, the NextDialog that follows the animation ends in Finish(true). Turns
  // queued behind the marker are dropped.
  remainingLines.clear();
  if (item && item->HasCloseAnimation())
    item->CloseWithAnimation(Bind([this] { NextDialog(); }), true);
  else
    Finish(true);
}

void MentorDialogPage::Finish(bool answer) {
  // A copy, because the action may open this page again and so replace onClose while it is still
  // running. The page closes before the action is called, so a dialogue opened by the action is
  // not closed along with the old one.
  auto close = onClose;
  // Only this page: a dialog that opened over it while it was closing stays where it is.
  if (auto pages = PageManager::Instance()) pages->ClosePage(*this);
  if (close) close(answer);
}

// Ends the dialogue at once, whatever lines or turns are left, and without the close animation.
void MentorDialogPage::OnClick_No() { Finish(false); }

// The first tap completes a line that is still being typed, the next one shows the following line.
// On the last line, once typed, a tap does nothing: leaving the turn is left to the buttons.
void MentorDialogPage::OnClick_SkipDialogue() {
  auto item = ActiveLayout();
  auto prompter = item ? item->Prompter() : Ref<TextPrompter>();
  if (prompter && prompter->Running())
    prompter->Skip();
  else if (!remainingLines.empty())
    NextLine(0);
}

void MentorDialogPage::OnHide() {
  Page::OnHide();
  for (auto& [id, item] : mappedLayouts)
    if (item) item->OnHide();
  // A dialogue closed early leaves nothing behind for the next one.
  remainingDialogue.clear();
  remainingLines.clear();
  // Makes the next opening count as a change of layout, so that ToggleLayout calls OnShow even for
  // the same layout.
  activeLayout = Layout::Undefined;
  canContinue = true;
}

// The highlighted target can move or change, so the bubble is placed anew on each update.
void MentorDialogPage::Update() {
  if (activeLayout == Layout::Small) PlaceSmallLayout();
}

// Places the small bubble by the first highlighted button: on the target's own dialogue root if it
// has one, otherwise just below or above its rectangle. Without a target the box returns to its
// default position.
void MentorDialogPage::PlaceSmallLayout() {
  auto item = ActiveLayout();
  if (!item || !item->contentRoot) return;
  auto box = item->contentRoot;
  auto ftue = ButtonRegistry::Instance();
  auto targets = ftue ? ftue->GetHighlightedButtons() : std::vector<Ref<IHighlight>>{};
  if (targets.empty() || !targets.front()) {
    box->SetAnchoredPosition(item->DefaultPosition());
    return;
  }
  auto target = targets.front();
  auto* parent = box->Owner().Parent() ? box->Owner().Parent()->Get<ui::Rect>().Get() : nullptr;
  // Falls back to the unconverted screen point when there is no parent rectangle or the conversion
  // fails.
  auto toParent = [&](Vec2 screen) { return parent ? parent->ScreenToLocal(screen).value_or(screen) : screen; };
  // The pivot as a screen point: a rectangle from (100, 200) with size (400, 300) and pivot (0.5,
  // 0.5) gives (300, 350).
  auto pivotOf = [](const ui::Rect& r) {
    auto on = r.ScreenRect();
    return on.min + on.Size() * r.Pivot();
  };
  // Puts the box's pivot on a screen point, whatever its anchors.
  auto moveTo = [&](Vec2 screen) {
    // Adds only the difference between two points in the parent's space, so the anchors' own
    // offset cancels out. A pivot at (0, 0) that should be at (100, 50) moves an anchored position
    // of (10, 20) to (110, 70).
    box->SetAnchoredPosition(box->AnchoredPosition() + toParent(screen) - toParent(pivotOf(*box)));
  };
  if (auto root = target->MentorDialogRoot()) {
    moveTo(pivotOf(*root));
    return;
  }
  auto rect = target->RectTransform();
  if (!rect) return;
  auto screen = rect->ScreenRect();
  auto page = Owner().Get<ui::Rect>();
  float screenHeight = page ? page->ScreenRect().max.y : 0;
  float boxHeight = box->ScreenRect().Size().y;
  // Below a target high on the screen, above any other; the box keeps its own x.
  float bottom = pivotOf(*rect).y > 0.66f * screenHeight ? screen.min.y - boxHeight : screen.max.y;
  // Example for a screen height of 1000 and a box height of 300: a target with its pivot at 800
  // and its lower edge at 750 is above 660, so the box spans 450 to 750. A target with its pivot
  // at 400 and its upper edge at 450 gets the box from 450 to 750. The pivot's share of the height
  // is added because moveTo places the pivot, not the lower edge.
  moveTo({pivotOf(*box).x, bottom + boxHeight * box->Pivot().y});
}

}  // namespace dravik
