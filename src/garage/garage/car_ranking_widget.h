// A car's trophy badge: its matchmaking trophies (or "-"), the badge of the rung they reach and the
// progress toward the next rung, with a red dot for a ranking reward waiting; a tap opens the car's
// ranking page. The car upgrade page shows it.
//
//   auto badge = CarRankingWidget::Create(row, "Ranking");
//   badge->SetContent(config, carState);
#pragma once

#include "data/player/car_state.h"
#include "data/static/car_config.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/widgets/markers/attention_marker_item.h"

namespace dravik {

class CarRankingWidget : public Component {
 public:
  Ref<ui::Text> textTrophies;
  Ref<ui::Image> trophyIcon;
  Ref<ui::Image> trophyProgress;  // its fill amount is the progress
  Ref<AttentionMarkerItem> trophyAttentionMarker;
  Ref<ui::Image> buttonImage;
  Ref<ui::Image> highlightImage;  // optional

  static ui::Placed<CarRankingWidget> Create(ui::Node parent, std::string name);

  void SetContent(const DataCarConfig& data, const DataCarState& carState);
  // Pushes "RANKING_INFO" with the car id.
  void OnClick_ShowRankingPopup();
  const DataCarConfig& CarData() const { return carData; }

 private:
  DataCarConfig carData;
};

}  // namespace dravik
