// The 32 named layers that objects sit on. Cameras draw and rays hit by layer masks (bit i is layer i).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dravik {

class Layers {
 public:
  static constexpr int COUNT = 32;
  static constexpr uint32_t ALL = 0xffffffffu;
  static constexpr int DEFAULT = 0;

  // Names a layer (0..31); a later call renames it.
  static void Define(int index, std::string name);
  // The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" when it has none.
  static const std::string& LayerToName(int index);
  // The mask of the named layers; unknown names add nothing.
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static uint32_t Bit(int index) { return index >= 0 && index < COUNT ? 1u << index : 0u; }
};

}  // namespace dravik
