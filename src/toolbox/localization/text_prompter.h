// The typewriter: beside a localised label, it reveals each text it is given token by token, 60 a
// second by default. A token is one code point, or a whole rich-text tag. The whole text is laid out
// from the start with the unrevealed tail transparent, so nothing moves while it types.
//
//   auto label = node.Add<ui::Text>("Line")->Owner().Add<TextLocalizedRichText>();
//   label->Owner().Add<TextPrompter>();
//   label->SetTag("MENTOR_HELLO");  // starts typing
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class TextPrompter : public Component {
 public:
  static constexpr float DEFAULT_CHARS_PER_SECOND = 60;

  float charsPerSecond = DEFAULT_CHARS_PER_SECOND;
  // When enabled again, type the label's current text anew.
  bool readTextAndRunOnEnable = false;

  // The target text; setting it starts typing it (on the first frame the object is active, if not now).
  const std::string& Text() const { return text; }
  void SetText(std::string value);
  // The label written to.
  Ref<ui::Text> TextComponent() const;
  // Restarts typing the target text; nothing for an empty one.
  void BeginPromptWriter();

  bool Paused() const { return paused; }
  void SetPaused(bool on) { paused = on; }
  bool PredelayPassed() const { return predelayPassed; }
  bool AllowPredelaySkip() const { return allowPredelaySkip; }
  void SetAllowPredelaySkip(bool on) { allowPredelaySkip = on; }
  // Seconds of game time before typing starts.
  void SetPredelay(float seconds) { predelay = seconds; }
  bool Running() const { return prompt.IsRunning(); }
  // Game time when on (the default), real time when off.
  bool UseTimeScale() const { return useTimeScale; }
  void SetUseTimeScale(bool on) { useTimeScale = on; }
  // Shows the rest at once (the predelay can be skipped only when allowed).
  void Skip();
  // Clears paused and skipped and hides the label.
  void Reset();

  // Code points and whole tags ("<b>"); a '<' without a '>' after it is a token of its own.
  static std::vector<std::string> TokenizeText(std::string_view text);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Task task_Prompt(std::string value);
  Ref<TextLocalized> Label() const;
  float FrameTime() const;

  std::string text;
  float predelay = 0;
  bool promptStartRequested = false;
  bool paused = false;
  bool skipped = false;
  bool useTimeScale = true;
  bool predelayPassed = false;
  bool allowPredelaySkip = true;
  TaskHandle prompt;
};

}  // namespace dravik
