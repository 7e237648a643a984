// A countdown to a server time, in a localised label: refreshed once a second while the server clock
// is known, "fetching" while it is not, and the ended text once the time has come.
//
//   timer->Initialize(offer.endTime, "SHOP_OFFER_ENDS_FORMAT", "SHOP_OFFER_ENDED", Bind([this] { Refresh(); }));
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolbox/localization/text_localized.h"
#include "toolbox/time/time_utils.h"

namespace dravik {

class TimerView : public Component {
 public:
  static constexpr float UPDATE_RATE = 1.0f;  // seconds

  TimeUtils::TimeFormat timerFormat = TimeUtils::TimeFormat::DDOpt_HHMMSS_Zeroed;
  Ref<TextLocalized> timerText;

  void Initialize(int64_t endTime, std::string timerTag, std::string endTag, std::function<void()> onExpired);
  void Initialize(int64_t endTime, std::function<void()> onExpired) { Initialize(endTime, {}, {}, std::move(onExpired)); }
  void ResetTimer();
  bool Running() const { return running; }

  void Update() override;

 private:
  void Refresh();

  std::optional<int64_t> endTimestamp;
  std::string timerFormatTag;
  std::string timerEndedTag;
  std::function<void()> onTimerExpired;
  float updateTimer = 0;
  bool running = false;
};

}  // namespace dravik
