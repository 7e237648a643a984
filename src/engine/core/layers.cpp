/*
 * Keeps one process-wide table of layer names, indexed by layer, which lookups scan and Mask turns
 * into bits.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/errors.h"

namespace dravik::Layers {
namespace {

// Built on first use, so static initialisers elsewhere can call in at any time.
std::array<std::string, COUNT>& Names() {
  static std::array<std::string, COUNT> names = [] {
    std::array<std::string, COUNT> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

void Define(int layer, std::string name) {
  if (layer < 0 || layer >= COUNT) throw EngineError(fmt::format("layer {} is out of range 0..31", layer));
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first free
  // one.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < COUNT; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= COUNT) return none;
  return Names()[static_cast<size_t>(layer)];
}

uint32_t Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) throw EngineError(fmt::format("layer \"{}\" is not defined", name));
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    mask |= Bit(layer);
  }
  return mask;
}

}  // namespace dravik::Layers
