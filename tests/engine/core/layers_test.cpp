/*
 * Checks the layer table through its two lookups, name to number and number to name, and through
 * the bit masks built from several names.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/layers.h"

namespace dravik {
namespace {

TEST(Layers, NamesMasksAndErrors) {
  Layers::Define(9, "LayersTestRoad");
  Layers::Define(12, "LayersTestWater");
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("LayersTestRoad"), 9);
  EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(Layers::LayerName(12), "LayersTestWater");
  EXPECT_EQ(Layers::LayerName(40), "");
  EXPECT_EQ(Layers::Mask({"LayersTestRoad", "LayersTestWater"}), (1u << 9) | (1u << 12));
  EXPECT_THROW(Layers::Mask({"LayersTestRoad", "Nowhere"}), EngineError);
  EXPECT_THROW(Layers::Define(32, "Past"), EngineError);
  // An empty name clears the slot. Define is static, so a name left here could be met by later
  // tests.
  Layers::Define(12, "");
  EXPECT_EQ(Layers::NameToLayer("LayersTestWater"), -1);
  Layers::Define(9, "");
}

}  // namespace
}  // namespace dravik
