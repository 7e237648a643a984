#include "toolbox/core/layers.h"

#include <array>

namespace dravik::Layers {

namespace {
constexpr std::array<std::string_view, 18> NAMES = {
    "Default",      "Road",           "Obstacles", "ObstaclesDynamic", "Car",
    "CarBody",      "Terrain",        "Bumps",     "Triggers",         "Sensors",
    "Diorama",      "HLOD",           "3D UI",     "CarUnlock",        "Invisible",
    "SmallFoliage", "RoadWorldSpace", "Water"};
}  // namespace

std::span<const std::string_view> All() { return NAMES; }

int NameToLayer(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<int>(i);
  return -1;
}

std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < static_cast<int>(NAMES.size()) ? NAMES[static_cast<size_t>(layer)] : std::string_view{};
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names)
    if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
  return mask;
}

uint32_t CarCollisionLayerMask() {
  static const uint32_t mask = GetMask({"Road", "Obstacles", "Terrain", "Invisible"});
  return mask;
}
uint32_t CarBodyCollisionLayerMask() {
  static const uint32_t mask = GetMask({"CarBody"});
  return mask;
}
uint32_t WheelCollisionLayerMask() {
  static const uint32_t mask = GetMask({"Road", "Obstacles", "Terrain", "Bumps", "Invisible"});
  return mask;
}
int LayerCar() { return NameToLayer("Car"); }
int LayerObstacles() { return NameToLayer("Obstacles"); }
int LayerObstaclesDynamic() { return NameToLayer("ObstaclesDynamic"); }

}  // namespace dravik::Layers
