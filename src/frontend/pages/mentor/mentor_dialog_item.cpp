/*
 * Presents mentors who speak in a text box, with portraits, up to two buttons, comics and a
 * blurred backdrop. Initialize sets up the cast and requests the portraits, SetText and
 * ChangeActiveMentor carry the conversation on, and CloseWithAnimation shrinks the box and reports
 * through animEvent_OnClose. The loads counter ties each picture to the opening that asked for it.
 * The shrink and the backdrop's fade run on separate handles, so each can be restarted alone.
 */
#include "frontend/pages/mentor/mentor_dialog_item.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace dravik {

void MentorDialogItem::Awake() {
  if (contentRoot) defaultPosition = contentRoot->AnchoredPosition();
}

Ref<TextPrompter> MentorDialogItem::Prompter() const {
  return textDialog ? textDialog->Owner().Get<TextPrompter>() : Ref<TextPrompter>();
}

void MentorDialogItem::Initialize(MentorLayout layout, const std::vector<const DatabaseNPC*>& mentors,
                                  const std::optional<std::string>& yesTag, const std::optional<std::string>& noTag,
                                  bool useDimmer, HowToPlayComic comic) {
  // Marks this opening's picture requests. With loads at 4 this opening becomes 5; if OnHide then
  // makes it 6, a picture that arrives late still carries 5 and is dropped.
  int mine = ++loads;
  if (mentors.empty()) return;
  // The first opening finds portrait 0 as the layout made it: that picture is what every portrait
  // shows until its own streams in, so no earlier mentor's face lingers under a new name. A slot this
  // cast leaves unused hides.
  if (!placeholderTaken) {
    if (!imageMentor.empty() && imageMentor[0]) mentorPlaceholder = imageMentor[0]->GetSprite();
    placeholderTaken = true;
  }
  // Limits ChangeActiveMentor to the portraits in use, so slots beyond the cast stay transparent.
  cast = mentors.size();
  for (size_t i = 0; i < imageMentor.size(); ++i) {
    auto& portrait = imageMentor[i];
    if (!portrait) continue;
    portrait->SetSprite(mentorPlaceholder);
    // With no placeholder texture the portrait starts transparent, and the load callback makes it
    // opaque once there is a picture to show.
    bool shown = mentorPlaceholder.texture && i < mentors.size();
    portrait->SetColor(Color::White().WithAlpha(shown ? 1.0f : 0.0f));
  }
  // The first mentor must not be null. Null entries after it are skipped in the loading loop.
  if (textMentorName) textMentorName->SetTag(mentors.front()->name);
  // A missing tag hides the button and leaves its label alone. An empty tag still counts as
  // present and shows the button.
  auto button = [](const Ref<Object>& object, const Ref<TextLocalized>& label, const std::optional<std::string>& tag) {
    if (object) object->SetActive(tag.has_value());
    if (label && tag) label->SetTag(*tag);
  };
  button(buttonYes, textButtonYes, yesTag);
  button(buttonNo, textButtonNo, noTag);
  if (comicDrifting) comicDrifting->SetActive(comic == HowToPlayComic::Drifting);
  if (comicJumping) comicJumping->SetActive(comic == HowToPlayComic::Jumping);
  if (fullScreenDimmer) fullScreenDimmer->SetActive(useDimmer);
  activeMentor = 0;
  if (layout == MentorLayout::MultipleMentors && !imageMentor.empty() && imageMentor[0])
    imageMentor[0]->Owner().SetAsLastSibling();
  bool small = layout == MentorLayout::Medium || layout == MentorLayout::Small;
  for (size_t i = 0; i < mentors.size() && i < imageMentor.size(); ++i) {
    auto portrait = imageMentor[i];
    if (!portrait || !mentors[i]) continue;
    // This mentor's picture is already at hand when ulvaMentorImage is set, so it replaces the
    // placeholder at once and nothing is loaded.
    if (ulvaMentorImage && mentors[i]->id == MENTOR_ULVA) {
      portrait->SetSprite(*ulvaMentorImage);
      portrait->SetColor(Color::White());
      continue;
    }
    LoadSprite(small ? mentors[i]->imageSmall : mentors[i]->imageLarge,
               Bind([this, portrait, mine](const PictureAsset& picture) {
                 // A portrait that fails to stream leaves the image as it was.
                 if (mine != loads || !portrait || !picture) return;
                 portrait->SetSprite({.texture = picture});
                 portrait->SetColor(Color::White());
               }));
  }
}

void MentorDialogItem::SetText(const std::string& tag, bool useTimeScale) {
  if (textDialog) textDialog->SetTag(tag);
  if (auto prompter = Prompter()) prompter->SetUseTimeScale(useTimeScale);
}

void MentorDialogItem::ChangeActiveMentor(const DatabaseNPC& mentor, int index) {
  if (textMentorName) textMentorName->SetTag(mentor.name);
  activeMentor = index;
  // The speaker comes to the front and lights up; the others wait in the shade.
  for (size_t i = 0; i < imageMentor.size() && i < cast; ++i) {
    auto portrait = imageMentor[i];
    // A portrait with no picture keeps its transparent colour, since either tint below would make
    // an empty image visible.
    if (!portrait || !portrait->GetSprite().texture) continue;
    bool speaking = static_cast<int>(i) == index;
    portrait->SetColor(speaking ? Color::White() : Color{0.55f, 0.58f, 0.62f, 1});
    if (speaking) portrait->Owner().SetAsLastSibling();
  }
}

void MentorDialogItem::OnShow() {
  if (!bgImage) return;
  bgImage->SetEnabled(false);
  // The backdrop veils what the main camera draws; with no camera there is nothing behind to veil.
  if (!Camera::Main()) return;
  bgImage->SetEnabled(true);
  // The fade starts from whatever alpha the image has, so it is set to clear before the task
  // begins.
  bgImage->SetAlpha(0);
  fadeRoutine.Stop();
  fadeRoutine = StartTask(task_FadeDimmer(DIMMER_ALPHA, BACKGROUND_FADE));
}

// Drops the close callback without calling it, so a dialog hidden in the middle of its animation
// does not report a finished close.
void MentorDialogItem::OnHide() {
  ++loads;
  closing.Stop();
  onCloseAnimationEnd = {};
}

void MentorDialogItem::CloseWithAnimation(Callback<> onClose, bool fadeOut) {
  // Stored before anything else, because without a close animation the event fires within this
  // call.
  onCloseAnimationEnd = std::move(onClose);
  if (!HasCloseAnimation()) {
    animEvent_OnClose();
  } else {
    closing.Stop();
    closing = StartTask(task_Close());
  }
  if (fadeOut) {
    fadeRoutine.Stop();
    fadeRoutine = StartTask(task_FadeDimmer(0, BACKGROUND_FADE));
  }
}

void MentorDialogItem::animEvent_OnClose() {
  // Moved out and cleared before it is called, so it fires once, and a callback that starts
  // another close does not have its new callback wiped.
  auto action = std::move(onCloseAnimationEnd);
  onCloseAnimationEnd = {};
  if (contentRoot) contentRoot->Owner().SetLocalScale(Vec3(1));
  if (action) action();
}

// The speech box shrinks away, then the close event fires.
Task MentorDialogItem::task_Close() {
  auto box = contentRoot;
  for (float t = 0; t < closeSeconds; t += World::Get().Timing().deltaTime) {
    // The box shrinks to 85 percent of its size: halfway through, the scale is 1 - 0.15 * 0.5 =
    // 0.925. animEvent_OnClose sets it back to 1 for the next opening. A closeSeconds of 0 skips
    // the loop, so the division is never reached.
    if (box) box->Owner().SetLocalScale(Vec3(1 - 0.15f * t / closeSeconds));
    co_await NextFrame{};
  }
  animEvent_OnClose();
}

Task MentorDialogItem::task_FadeDimmer(float target, float duration) {
  auto image = bgImage;
  if (!image) co_return;
  // Starting from the present alpha lets a fade-out take over an unfinished fade-in without a
  // jump.
  float start = image->Alpha();
  for (float timer = 0; timer < duration;) {
    timer += World::Get().Timing().deltaTime;
    // The last step usually overshoots: a timer of 0.32 against a duration of 0.3 gives about
    // 1.07, which the clamp brings back to 1.
    if (image) image->SetAlpha(start + (target - start) * std::clamp(timer / duration, 0.0f, 1.0f));
    co_await NextFrame{};
  }
  // Also sets the final alpha when the duration is 0 and the loop never runs.
  if (image) image->SetAlpha(target);
}

}  // namespace dravik
