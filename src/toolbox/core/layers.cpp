/*
 * Turns layer names into indices and masks by searching one fixed table. The engine's layers are
 * defined from the same table, so index and name agree on both sides.
 */
#include "toolbox/core/layers.h"

#include <array>
#include <string>

namespace dravik::Layers {

namespace {
// The position is the layer's index: "Road" is 1 and "Car" is 4, so inserting or reordering a name
// renumbers those after it.
constexpr std::array<std::string_view, 18> NAMES = {
    "Default",      "Road",           "Obstacles", "ObstaclesDynamic", "Car",
    "CarBody",      "Terrain",        "Bumps",     "Triggers",         "Sensors",
    "Diorama",      "HLOD",           "3D UI",     "CarUnlock",        "Invisible",
    "SmallFoliage", "RoadWorldSpace", "Water"};

int GameLayer(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::span<const std::string_view> All() { return NAMES; }

void DefineGameLayers() {
  for (size_t i = 0; i < NAMES.size(); ++i) Define(static_cast<int>(i), std::string(NAMES[i]));
}

// Ors one bit per name, so order and duplicates do not matter, and an empty list gives 0.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) mask |= Bit(GameLayer(n));
  return mask;
}

// The game's layers are fixed, so each mask and index is looked up by name once: cars ask for them
// every step.
uint32_t CarCollisionLayerMask() {
  // Built from indices 1, 2, 6 and 14; the wheel mask adds "Bumps", index 7.
  static const uint32_t MASK = GetMask({"Road", "Obstacles", "Terrain", "Invisible"});
  return MASK;
}
uint32_t CarBodyCollisionLayerMask() {
  static const uint32_t MASK = GetMask({"CarBody"});
  return MASK;
}
uint32_t WheelCollisionLayerMask() {
  static const uint32_t MASK = GetMask({"Road", "Obstacles", "Terrain", "Bumps", "Invisible"});
  return MASK;
}
int LayerCar() {
  static const int LAYER = GameLayer("Car");
  return LAYER;
}
int LayerObstacles() {
  static const int LAYER = GameLayer("Obstacles");
  return LAYER;
}
int LayerObstaclesDynamic() {
  static const int LAYER = GameLayer("ObstaclesDynamic");
  return LAYER;
}

}  // namespace dravik::Layers
