// The visual root of one racer: its car and, when the racer has a driver, the driver seated on the
// car's rig. The racer's car logic pushes one state per fixed step into it through the car view.
#pragma once

#include <optional>
#include <string>

#include "visuals/car/car_visualization.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {

class PlayerVisualization : public Component {
 public:
  // Streams the car and then the driver (none for Undefined gender). A second call does nothing.
  void Initialize(const DataCarAssembly& assembly, const CarVisualization::Racer& racer, Gender gender,
                  AvatarSet::Items clothing);
  bool Initialized() const;
  // The car's error first, then the driver's; none while all is well.
  std::optional<std::string> StreamingError() const;
  void SetUpdateData(const VisualizationPacket& packet);
  void PrepareForStaticDisplay(int resultIndex);
  const VisualizationPacket& LastUpdateData() const { return lastUpdateData; }
  Ref<CarVisualization> Visualization() const { return car; }
  Ref<DriverVisualization> Driver() const { return driver; }

  // The driver's skin tone (from the avatar state); set before Initialize.
  std::optional<Color> skinColor;

  int ExecutionOrder() const override { return -10; }  // hands the driver the car's latest state first
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Task task_InitializeDriver(Gender gender, AvatarSet::Items clothing, std::string playerName);
  Ref<CarVisualization> car;
  Ref<DriverVisualization> driver;
  VisualizationPacket lastUpdateData;
};

}  // namespace dravik
