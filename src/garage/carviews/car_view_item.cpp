/*
 * Fills one car tile from a car's config, its state and the mentors' states, and compares tiles
 * for sorting. Initialize and Refresh store their data first and then redraw everything through
 * SetInfo, whose steps read the stored members. Widgets are tested before use, so a tile that
 * lacks one skips that part. The sort functions read the same stored data, so tiles need to be
 * initialised before they are compared.
 */
#include "garage/carviews/car_view_item.h"

#include "data/static/mentor.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/widgets/rank_upgrade_panel_star.h"
#include "frontend/widgets/streamed_icon.h"
#include "garage/garage/garage_support.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {
namespace {

int Compare(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

void CarViewItem::Initialize(const DataCarConfig& data, DataCarState state, std::vector<DataMentorState> mentorStates,
                             Callback<Ref<CarViewItem>> inspectCallback) {
  carData = data;
  carState = std::move(state);
  mentors = std::move(mentorStates);
  onCarPressed = std::move(inspectCallback);
  SetInfo();
  // Only Initialize resets the index; Refresh keeps the one given through SetIndex.
  index = -1;
}

void CarViewItem::Refresh(DataCarState state, std::vector<DataMentorState> mentorStates) {
  carState = std::move(state);
  mentors = std::move(mentorStates);
  SetInfo();
}

Ref<StreamedIcon> CarViewItem::GetStreamedIcon() {
  // The icon is looked up on the picture's own object and then kept; a lookup that finds nothing
  // is tried again on the next call.
  if (!streamedIcon && carImage) streamedIcon = carImage->Owner().Get<StreamedIcon>();
  return streamedIcon;
}

void CarViewItem::SetInfo() {
  if (auto icon = GetStreamedIcon(); icon && DataManager::CarImageDatabase())
    if (auto address = DataManager::CarImageDatabase()->GetFilePath(carData.id))
      icon->InitializeAddressable(*address, std::nullopt, true);
  Color rarity = garage::RarityColor(carData.GetRarity());
  // Only the hue changes: each image keeps its own alpha.
  for (auto& image : {rarityBorder, rarityBadge})
    if (image) image->SetColor(rarity.WithAlpha(image->GetColor().a));
  SetPower();
  SetRank();
  SetStars();
}

int32_t CarViewItem::Power(bool withMentors) const {
  // Mentor states go in only together with their definitions, so the calculation gets both or
  // neither.
  const auto* definitions = withMentors ? garage::Mentors() : nullptr;
  return carData.stats.GetStatsCombinedFullDisplayValue(carState, definitions ? &mentors : nullptr, definitions);
}

void CarViewItem::SetPower() {
  if (powerText) powerText->SetText(std::to_string(Power(true)));
  if (maxPowerText) maxPowerText->SetText("/" + std::to_string(carData.GetStatsCombinedMaxDisplayValue(garage::Mentors())));
}

void CarViewItem::SetRank() {
  if (!rankRoot) return;
  rankRoot->SetActive(carState.matchmakingRank.has_value());
  if (!rankIcon) return;
  // Clear until the bank has the rung's picture.
  rankIcon->SetColor(Color::White().WithAlpha(0));
  if (!UIBank::HasInstance()) return;
  // A car without a rank looks up rank 0 here, which stays unseen because the root was switched
  // off above.
  if (auto id = carData.GetRankingSprite(carState.matchmakingRank.value_or(0)))
    if (auto sprite = UIBank::Instance()->FindSprite(*id)) {
      rankIcon->SetSprite(*sprite);
      rankIcon->SetColor(Color::White());
    }
}

int32_t CarViewItem::StarCount() const { return starsContainer ? static_cast<int32_t>(starsContainer->ChildCount()) : 0; }

void CarViewItem::SetStars() {
  if (!starsContainer) return;
  // Refresh comes through here too, so the old stars go first; otherwise they would pile up.
  starsContainer->DestroyChildren();
  // One filled star for each rank reached; ranks still ahead show none.
  for (int32_t i = 0; i < carState.rank; ++i) {
    auto star = RankUpgradePanelStar::Create(ui::Node(starsContainer), "Star" + std::to_string(i), 34);
    star->SetType(RankUpgradePanelStar::Type::Active);
    star->SetRarity(carData.GetRarity());
  }
}

void CarViewItem::OnClick_Inspect() {
  if (onCarPressed) onCarPressed(Ref<CarViewItem>(this));
}

// Ascending, and the first difference decides: a lower tier comes first even when its stock power
// is higher.
int CarViewItem::SortFuncDefault(const CarViewItem& a, const CarViewItem& b) {
  if (int c = Compare(static_cast<int32_t>(a.carData.GetTier()), static_cast<int32_t>(b.carData.GetTier()))) return c;
  if (int c = Compare(static_cast<int32_t>(a.carData.GetRarity()), static_cast<int32_t>(b.carData.GetRarity())))
    return c;
  return Compare(a.carData.stats.stockPower, b.carData.stats.stockPower);
}

// Descending, by passing b before a in each comparison, and with rarity ahead of tier.
int CarViewItem::SortFuncRarity(const CarViewItem& a, const CarViewItem& b) {
  if (int c = Compare(static_cast<int32_t>(b.carData.GetRarity()), static_cast<int32_t>(a.carData.GetRarity())))
    return c;
  if (int c = Compare(static_cast<int32_t>(b.carData.GetTier()), static_cast<int32_t>(a.carData.GetTier()))) return c;
  return Compare(b.carData.stats.stockPower, a.carData.stats.stockPower);
}

int CarViewItem::SortFuncPower(const CarViewItem& a, const CarViewItem& b) {
  // Highest power first. The mentors' bonus is left out, so the order can differ from the figures
  // on the tiles, which ask for it.
  if (int c = Compare(b.Power(false), a.Power(false))) return c;
  return SortFuncDefault(a, b);
}

int CarViewItem::SortFuncMastery(const CarViewItem& a, const CarViewItem& b) {
  const auto& ra = a.carState.matchmakingRank;
  const auto& rb = b.carState.matchmakingRank;
  if (ra.has_value() != rb.has_value()) return ra.has_value() ? 1 : -1;
  // The higher rank comes first: 7 against 3 gives Compare(3, 7), which is -1. Equal ranks, or two
  // cars without one, fall through to the default order.
  if (ra && rb && *ra != *rb) return Compare(*rb, *ra);
  return SortFuncDefault(a, b);
}

}  // namespace dravik
