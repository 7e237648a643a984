// The kinds of ground that car sensors report and track settings default to.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A surface material.
enum class MaterialType : int32_t {
  Undefined = 0,
  Gravel = 1,
  Dirt = 2,
  Tarmac = 3,
  Concrete = 4,
  Rock = 5,
  DeepSand = 6,
  DeepMud = 7,
  Water = 8,
  Mud = 9,
  Snow = 10,
  Sand = 11,
  DeepSnow = 12,
  SolidWood = 13,
  SheetMetal = 14,
  DenseMetal = 15,
  WoodConstruct = 16,
  PlywoodRamp = 17,
};

}  // namespace dravik
