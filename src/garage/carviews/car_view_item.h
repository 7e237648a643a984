// One car tile of a player card's grid: the car's picture, its power against its maximum, its rank
// icon and rank stars, framed in its rarity's colour. It carries the car for the card's four sort
// orders and reports a tap so that the card can show the car full-screen.
//
//   auto item = CarViewItem::Create(grid, "Car_" + config.id);
//   item->Initialize(config, state, mentors, Bind(&PlayerCardPage::OnCarPressed));
#pragma once

#include <vector>

#include "data/player/car_state.h"
#include "data/player/mentor_state.h"
#include "data/static/car_config.h"
#include "engine/core/callback.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace dravik {

class StreamedIcon;

class CarViewItem : public Component {
 public:
  static constexpr float WIDTH = 312;
  static constexpr float HEIGHT = 300;

  Ref<ui::Image> carImage;
  Ref<ui::Text> powerText, maxPowerText;
  Ref<Object> rankRoot;  // optional
  Ref<ui::Image> rankIcon;
  Ref<Object> starsContainer;  // optional
  Ref<ui::Image> rarityBadge, rarityBorder;

  // The tile under the parent, inactive until initialised.
  static Ref<CarViewItem> Create(ui::Node parent, std::string name);

  void Initialize(const DataCarConfig& data, DataCarState state, std::vector<DataMentorState> mentors,
                  Callback<Ref<CarViewItem>> inspectCallback);
  void Refresh(DataCarState state, std::vector<DataMentorState> mentors);
  void SetIndex(int32_t value) { index = value; }
  void OnClick_Inspect();

  const DataCarConfig& CarData() const { return carData; }
  const DataCarState& CarState() const { return carState; }
  const std::vector<DataMentorState>& Mentors() const { return mentors; }
  int32_t Index() const { return index; }
  Ref<StreamedIcon> GetStreamedIcon();
  int32_t StarCount() const;

  // The card's orders: negative puts a first.
  static int SortFuncDefault(const CarViewItem& a, const CarViewItem& b);
  static int SortFuncRarity(const CarViewItem& a, const CarViewItem& b);
  static int SortFuncPower(const CarViewItem& a, const CarViewItem& b);
  static int SortFuncMastery(const CarViewItem& a, const CarViewItem& b);
  // The car's combined full display power, with the mentors' bonus or without.
  int32_t Power(bool withMentors) const;

 private:
  void SetInfo();
  void SetPower();
  void SetRank();
  void SetStars();

  Ref<StreamedIcon> streamedIcon;
  DataCarConfig carData;
  DataCarState carState;
  std::vector<DataMentorState> mentors;
  int32_t index = -1;
  Callback<Ref<CarViewItem>> onCarPressed;
};

}  // namespace dravik
