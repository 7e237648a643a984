// A page of the car upgrade page (Power, Tuning, Customize), opened on a car and closed again.
#pragma once

#include <string>

#include "data/player/player_identity.h"
#include "data/static/car_config.h"

namespace dravik {

class ITabViewContext {
 public:
  virtual ~ITabViewContext() = default;
  virtual std::string TabTag() const = 0;
  virtual void Open(const DataCarConfig& car, const PlayerIdentity& identity) = 0;
  virtual void Close() = 0;
};

}  // namespace dravik
