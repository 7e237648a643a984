/*
 * Holds one process-wide table of layer names and translates between names, indices and mask bits.
 * Lookups scan from index 0, so the lowest layer wins when two share a name.
 */
#include "engine/render/layers.h"

#include <array>

#include "engine/core/log.h"

namespace dravik {
namespace {
std::array<std::string, Layers::COUNT>& Names() {
  static std::array<std::string, Layers::COUNT> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                         "",        "Water",         "UI"};
  return names;
}
}  // namespace

void Layers::Define(int index, std::string name) {
  if (index < 0 || index >= COUNT) {
    Log::Error("Render", "layer index {} is outside 0..31", index);
    return;
  }
  Names()[static_cast<size_t>(index)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < COUNT; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int index) {
  static const std::string NONE;
  return index >= 0 && index < COUNT ? Names()[static_cast<size_t>(index)] : NONE;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // An unknown name gives -1, which Bit turns into 0. "Water" and "UI" give 16 + 32 = 48.
  for (auto n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

}  // namespace dravik
