// The 32 object layers and their names. Cameras cull by layer, physics filters by layer; a mask has
// bit N set for layer N. The game names its layers once at start-up; layer 0 is "Default".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dravik::Layers {

inline constexpr int COUNT = 32;
inline constexpr uint32_t ALL = 0xFFFFFFFFu;
inline constexpr uint32_t NONE = 0;

// Names a layer (0..31); an empty name frees it. Throws EngineError for an index out of range.
void Define(int layer, std::string name);
// The layer with this name, or -1.
int NameToLayer(std::string_view name);
// The layer's name, or "" for an unnamed one (or an index out of range).
const std::string& LayerName(int layer);
// The mask of the named layers. Throws EngineError naming a layer that is not defined.
uint32_t Mask(std::initializer_list<std::string_view> names);
// The mask of one layer index; 0 for an index out of range.
constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < COUNT ? 1u << layer : 0u; }

}  // namespace dravik::Layers
