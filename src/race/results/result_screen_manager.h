// The race result screen: the podium seen by its own camera, which visits the first three places and
// then circles the winner; a placement row per racer; and the rewards page, laid out for the game mode
// (league, qualifier, career, event tiers, event durability). Continue returns to the menu; doubling
// the rewards plays a video once the menu is back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/race.h"
#include "data/player/player_identity.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "race/results/result_layouts.h"
#include "race/results/results_diorama.h"
#include "race/session/race_seams.h"
#include "race/session/session_params.h"

namespace dravik {

class PageSwiper;
class PlayerIconWidget;

class ResultScreenManager final : public Component, public RaceResultScreen {
 public:
  enum class Layout : int32_t { League = 0, Qualifier = 1, Career = 2, EventTiers = 3, EventDurability = 4 };
  struct LayoutChoice {
    std::optional<Layout> layout;  // none keeps the one shown
    bool skipRewardsPage = false;
  };
  // Which rewards layout a result takes.
  static LayoutChoice ChooseLayout(const SessionParams& params, const PlayerIdentity& identity, int32_t placement);
  // The camera group and fraction a pager offset in pages maps to; none for a value that is no number.
  static std::optional<std::pair<int32_t, float>> SwipeGroup(float x);

  static Ref<ResultScreenManager> Create();

  static constexpr float PODIUM_PAGE_WIDTH = 600;  // the podium pager's page, in canvas units
  // In a landscape canvas both pages stand in a column at the right and the podium has the rest. The
  // column is laid out as wide as a portrait canvas and taller than the landscape one, so that the
  // pages fit as they do in portrait, and drawn at this scale.
  static constexpr float LANDSCAPE_COLUMN_WIDTH = 1080;
  static constexpr float LANDSCAPE_COLUMN_SCALE = 0.75f;
  float chillCycleFrequency = 4, chillTweenTime = 4, startTweenTime = 1;  // s

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Initialize(Ref<Object> diorama, const DataTrack& track) override;
  void UpdateScores(const std::vector<SessionScore::ScoreData>& scores,
                    const std::vector<Ref<PlayerDataRoot>>& racersInOrder) override;
  void Show() override;
  void InitializeRewardLayout(const PlayerIdentity& identity, const answer::RaceResult& response,
                              const DataCarConfig& carConfig, int32_t collectedStars, std::shared_ptr<const SessionParams> params,
                              std::optional<std::pair<int32_t, SessionScore::ScoreData>> playerResult) override;

  void SetSwipePosition(float x);
  void OnClick_ToRewards();
  void OnClick_ToResults();
  void OnClick_ReturnToMenu();
  void OnClick_DoubleResults();
  // A placement row's racer's card: the player's own, or another player's by public id; a racer
  // without one (a bot, a recorded run of nobody's) has no card.
  void OnClick_Row(int32_t placement);
  // What a row's tap opens: empty for the local player's own card, the public id for another's; none
  // for a row without a card.
  std::optional<std::string> RowCard(int32_t placement) const;

  bool RewardsToggled() const { return rewardsToggled; }
  bool SkipRewardsPage() const { return skipRewardsPage; }
  int32_t ActiveLayout() const { return activeLayout; }
  Ref<IRewardsLayout> RewardsLayout(Layout which) const {
    auto i = static_cast<size_t>(which);
    return i < layouts.size() ? layouts[i] : Ref<IRewardsLayout>();
  }
  int32_t Rows() const { return static_cast<int32_t>(rows.size()); }
  Ref<ResultsDiorama> Diorama() const { return diorama; }
  // The pager over the podium: a drag across it swings the camera from place to place.
  Ref<PageSwiper> Pager() const { return pager; }

 private:
  struct RowView {
    Ref<Object> object, highlight, iconBadge;
    Ref<PlayerIconWidget> icon;
    Ref<ui::Text> place, name, time, stars;
    Ref<ui::Button> button;
    std::optional<std::string> card;  // see RowCard
  };
  void TweenCameraTransform(int32_t index, int32_t tweenIndex, float time, bool startFromCurrentPos, bool linear);
  void RefreshVideoPlacementStatus(bool available);
  void SetDoubleButtonAvailable(bool value);
  // The pill's "place / places" over the podium.
  void ShowPlaceInView(int32_t place);
  void ShowPage(bool rewards);
  // Lays the pages out for the canvas's shape (portrait: across the whole canvas, over the podium;
  // landscape: in the column at the right) and centres the podium in the space it has.
  void Arrange(Vec2 canvas);
  RowView MakeRow(int32_t placement);
  Ref<IRewardsLayout> ActiveRewardsLayout() const;

  Ref<ResultsDiorama> diorama;
  Ref<Object> cameraObject, resultsPage, rewardsPage, rowsRoot, doubleButton;
  // The podium's swipe strip lives in the results page's free space in portrait, on the stage (the
  // canvas left of the column) in landscape.
  Ref<Object> stage, podiumSpace, podiumStrip;
  Vec2 arrangedFor{0};
  std::vector<Ref<IRewardsLayout>> layouts;
  Ref<ui::Text> trackName, pageDots;
  Ref<PageSwiper> pager;
  std::vector<RowView> rows;
  int32_t recordedResults = 0, currentCameraPosIndex = 0, currentCameraTweenIndex = 0, activeLayout = 0;
  int32_t pages = 1;
  float tweenTimer = 0;
  bool cycling = false, looped = false, rewardsToggled = false, skipRewardsPage = false;
  bool canDoubleRewards = false, hasAdRefreshHandler = false;
  struct Move {
    Vec3 fromPos, toPos;
    Quat fromRot, toRot;
    float duration = 0, t = 0;
    bool linear = false;
  };
  std::optional<Move> move;
  friend struct ResultScreenBuilder;
};

}  // namespace dravik
