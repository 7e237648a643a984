/*
 * Types text by rewriting the label's whole string for each revealed token. The localised label's
 * texts are routed into SetText, which either starts the prompt task or leaves a request for
 * Update to pick up. The task writes straight to the ui::Text, past that route, so its own writes
 * do not start the typing again. Skipping and pausing only set flags, which the task reads as it
 * runs.
 */
#include "toolbox/localization/text_prompter.h"

#include <cctype>

#include "engine/core/time.h"
#include "engine/text/utf8.h"

namespace dravik {
namespace {

constexpr std::string_view HIDDEN = "<color=#00000000>";
constexpr std::string_view CLOSE = "</color>";
// Sums of frame times drift below exact multiples of the step.
constexpr double TIME_SLACK = 1e-6;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Tokens 0..shown keep their tags; the rest are laid out transparent and without their tags.
std::string Reveal(const std::vector<std::string>& tokens, int shown) {
  // For a red colour tag, "H", "i" and the closing tag with shown = 1, the output is the red tag,
  // H, a close, the transparent tag, i and a close. The later closing tag is dropped, since it
  // would end the transparent part early.
  std::string out;
  bool closeNeeded = false;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const auto& t = tokens[i];
    bool tag = t.front() == '<';  // a lone "<" too: it stays out of the tail until reached
    if (tag && i > shown) {
      closeNeeded = false;
    } else {
      if (tag) closeNeeded = !EqualsIgnoreCase(t, CLOSE);
      out += t;
    }
    if (i == shown) {
      if (closeNeeded) out += CLOSE;
      out += HIDDEN;
    }
  }
  out += CLOSE;
  return out;
}

}  // namespace

std::vector<std::string> TextPrompter::TokenizeText(std::string_view s) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < s.size()) {
    if (s[pos] == '<') {
      size_t end = s.find('>', pos);
      if (end != std::string_view::npos) {
        tokens.emplace_back(s.substr(pos, end - pos + 1));
        pos = end + 1;
        continue;
      }
    }
    size_t start = pos;
    text::NextCodePoint(s, pos);
    tokens.emplace_back(s.substr(start, pos - start));
  }
  return tokens;
}

Ref<TextLocalized> TextPrompter::Label() const {
  auto label = Owner().Get<TextLocalized>();
  return label ? label : Owner().Add<TextLocalized>();
}

Ref<ui::Text> TextPrompter::TextComponent() const { return Label()->TextComponent(); }

void TextPrompter::Awake() {
  Label()->RouteTo(Bind([this](std::string value) { SetText(std::move(value)); }));
}

void TextPrompter::SetText(std::string value) {
  text = std::move(value);
  if (Owner().ActiveInHierarchy() && Enabled()) {
    BeginPromptWriter();
  } else {
    // The label stays hidden until Update starts the prompt; task_Prompt enables it again.
    promptStartRequested = true;
    TextComponent()->SetEnabled(false);
  }
}

void TextPrompter::BeginPromptWriter() {
  promptStartRequested = false;
  if (text.empty()) return;
  skipped = false;
  // Stopped first, or the old task would go on writing the label beside the new one.
  prompt.Stop();
  prompt = StartTask(task_Prompt(text));
}

void TextPrompter::Update() {
  if (promptStartRequested) BeginPromptWriter();
}

void TextPrompter::OnEnable() {
  if (readTextAndRunOnEnable) SetText(TextComponent()->GetText());
}

void TextPrompter::OnDisable() {
  // A finished prompt has already written its full text; one cut off here would leave the label
  // partly transparent.
  if (!prompt.IsRunning()) return;
  prompt.Stop();
  TextComponent()->SetText(text);
}

void TextPrompter::Skip() {
  if (skipped) return;
  if (allowPredelaySkip || predelayPassed) skipped = true;
}

void TextPrompter::Reset() {
  paused = false;
  skipped = false;
  TextComponent()->SetEnabled(false);
}

float TextPrompter::FrameTime() const { return useTimeScale ? Time::Delta() : Time::UnscaledDelta(); }

Task TextPrompter::task_Prompt(std::string value) {
  predelayPassed = false;
  std::string target;
  target.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A typed backslash followed by n becomes one line break; a backslash at the very end stays.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      target += '\n';
      ++i;
    } else {
      target += value[i];
    }
  }
  auto tokens = TokenizeText(target);
  auto label = TextComponent();
  label->SetEnabled(true);

  std::string hidden(HIDDEN);
  for (auto& t : tokens)
    if (t.front() != '<') hidden += t;
  hidden += CLOSE;
  label->SetText(hidden);

  double timer = 0;
  while (predelay > 0 && !skipped && timer < predelay) {
    co_await EndOfFrame{};
    if (!paused) timer += Time::Delta();
  }
  predelayPassed = true;
  co_await NextFrame{};

  timer = 0;
  double step = 1.0 / charsPerSecond;
  // Token i is due at i / charsPerSecond: at 60 a second, token 30 appears after 0.5 s. Tags take
  // a step too. A long frame reveals several tokens without waiting between them, and after a skip
  // the remaining ones follow at once.
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    if (!skipped) {
      while (timer + TIME_SLACK < step * i) {
        co_await EndOfFrame{};
        if (!paused) timer += FrameTime();
      }
    }
    label->SetText(Reveal(tokens, i));
  }
  label->SetText(target);
}

}  // namespace dravik
