// The race HUD's feedback: two message areas of two rows each (the star area shows the running drift
// and its stars; the general area any other short message) and the large two-line messages on a
// splash, with stars that pop in one after another, for completed feats and mistakes (a mistake
// shakes). A new large message waits until the ones before it were cancelled one after another,
// 0.4 s apart; each shows for 1 s. It plugs the race's feedback slot and reads the local car's corner
// drift each fixed step.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "race/results/control_feedback_system.h"
#include "race/session/race_seams.h"

namespace dravik {

class FeedbackRoot final : public Component, public FeedbackDisplay, public RaceFeedback {
 public:
  static constexpr int32_t MAX_ROWS = 2;
  static constexpr float MESSAGE_DURATION = 1.0f;   // s a large message shows
  static constexpr float QUEUE_DELAY = 0.4f;        // s between cancelled messages
  static constexpr float ROW_TWEEN = 0.3f;          // s a row takes to move up
  static constexpr int32_t SPLASH_KINDS = 3;        // splash pictures a large message draws from
  static constexpr float STAR_STAGGER = 0.04f;      // s between the large message's stars
  static constexpr float STAR_POP = 0.18f;          // s a star takes to pop in
  static constexpr float SHAKE = 10;                // canvas units a mistake shakes by
  static constexpr float AREA_Y_PORTRAIT = -200;    // canvas units: where each message area stands
  static constexpr float AREA_Y_LANDSCAPE = -150;
  static constexpr float ROW_SHOW = 0.2f;           // s a row takes to come in
  static constexpr float ROW_HIDE = 0.3f;           // s a row takes to shrink away, at most its hide delay
  static constexpr float ROW_FULL_SIZE = 0.15f;     // s a revived row takes to grow back
  static constexpr float ROW_HIDDEN_SCALE = 0.8f;   // a row's size when it has shrunk away

  // Builds the feedback HUD under a canvas node.
  static Ref<FeedbackRoot> Create(ui::Node parent, bool landscape);

  void Awake() override;
  // Every pooled message goes; the HUD shows none left over when it comes back.
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;

  // RaceFeedback
  void Initialize(Ref<PlayerDataRoot> localPlayer) override;
  void OnLaunch(float minigameResult) override { ControlFeedbackSystem::OnLaunch(minigameResult); }

  // FeedbackDisplay
  void ShowLargeMessage(bool positive, std::optional<std::string> line1, std::optional<std::string> line2,
                        int32_t numStars) override;
  bool HasStarMessage(int32_t id) const override;
  bool CreateStarMessage(int32_t id, const std::string& key) override;
  void SetStarMessageStars(int32_t id, int32_t numComplete, bool showPartial) override;
  void HideStarMessage(int32_t id, float delay) override;
  void ShowCarEffect(int32_t amount) override;
  // Cancels the large messages (the slow-motion lessons keep the screen clear).
  void HideMessages() override;

  // The general message area, as the star area: one message to an id, false when no row is free.
  bool HasSmallMessage(int32_t id) const;
  bool CreateSmallMessage(int32_t id, const std::string& key);
  void SetSmallMessageStars(int32_t id, int32_t numComplete, bool showPartial);
  void HideSmallMessage(int32_t id, float delay);

  // What shows, for tests and scripts.
  int32_t ActiveRows() const;
  int32_t ActiveSmallRows() const;
  // The splash picture the shown large message drew, of SPLASH_KINDS; -1 with none shown.
  int32_t ShownSplash() const;
  // How many of the shown large message's stars have popped in.
  int32_t ShownLargeStars() const;
  Vec2 LargeMessageOffset() const;
  std::optional<std::pair<std::string, std::string>> ShownLargeMessage() const;
  bool LargeMessageInBackground() const { return largeRoot->ActiveSelf() && largeRoot->LocalScale().x < 1; }

 private:
  // A small star's look; a filled star pops in ("Appear") the first time it fills after an outline.
  enum class StarState { Undefined = 0, Hidden = 1, Outline = 2, Filled = 3 };
  struct Star {
    Ref<ui::Text> icon;
    bool appearSet = false;
    std::optional<double> appearFrom;  // game time its pop began
  };
  struct Row {
    Ref<Object> object;
    Ref<ui::CanvasGroup> group;
    Ref<ui::Text> text;
    std::array<Star, 3> stars;
    int32_t id = -1, slot = -1;
    bool active = false;
    bool isHiding = false, shouldDisable = false;
    std::vector<double> disableAt;  // game times of the pending hides; each then disables it if still hiding
    float fromY = 0, toY = 0, tween = 1;
    // Its look from 0 (shrunk away, clear) to 1 (full size), moving towards a target at a rate per second.
    float size = 1, sizeTarget = 1, sizeRate = 0;
  };
  struct Area {
    Ref<Object> root;
    std::array<Row, MAX_ROWS> rows;
    bool overlapsLargeMessages = false;  // a message here sends the large messages back
  };
  struct Large {
    bool positive = true;
    std::optional<std::string> line1, line2;
    int32_t stars = 0;
    double showAt = 0;                // game time of its delayed show
    std::optional<double> cancelAt;   // game time of its hide
    bool shown = false;
    bool background = false;  // a star row opened over it: it steps back, smaller
    float timer = 0;
    int32_t splash = 0;          // its splash picture, drawn when it shows
    std::optional<double> starsFrom;  // game time its first star pops in
  };
  static constexpr float BACKGROUND_SCALE = 0.75f;
  // Canvas units: a portrait star row fits beside the split times; a star's box; the large message.
  static constexpr float PORTRAIT_ROW_WIDTH = 400, STAR_BOX = 52;
  static constexpr float LARGE_WIDTH = 720, LARGE_HEIGHT = 380;
  void LayOut(Row& row);
  static void Animate(Row& row, float target, float seconds);
  static void SetStarState(Star& star, StarState state);
  void Hide(Area& area, int32_t id, float delay);
  void Disable(Area& area, Row& row);
  void Draw();
  Row* FindRow(Area& area, int32_t id);
  const Row* FindRow(const Area& area, int32_t id) const;
  bool CreateMessage(Area& area, int32_t id, const std::string& key);
  static void SetStars(Row& row, int32_t numComplete, bool showPartial);
  void UpdateArea(Area& area);
  void OnShown(Large& message);

  Area starArea, messagesArea;
  Ref<Object> largeRoot, splash;
  std::array<ui::Sprite, SPLASH_KINDS> splashSprites;
  Vec2 largeAnchor{0};
  Ref<ui::Text> largeLine1, largeLine2;
  std::array<Ref<ui::Text>, 3> largeStars;
  std::vector<Large> queue;
  Ref<PlayerDataRoot> local;
  float rowHeight = 110;
  friend struct FeedbackRootBuilder;
};

}  // namespace dravik
