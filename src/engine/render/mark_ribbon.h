// Ground marks drawn as ribbons: sections laid one by one as a point moves over the ground, each
// continuing an earlier one, kept in a ring and written as quads into one dynamic mesh in world
// space. Tyre trails and the track painter both lay their marks through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace dravik {

class Mesh;

class MarkRibbon {
 public:
  struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  // One ring slot. A new slot has every vector zero and LastIndex 0.
  struct Section {
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    Vec3 Pos{0}, Normal{0};  // the centre (lifted off the ground) and the ground normal
    Vec4 Tangent{0};         // the ribbon's side direction, w 1
    Vec3 Posl{0}, Posr{0};   // the left and right edge points
    Color32 Colour;
    int LastIndex = 0;  // the section this one continues; -1 starts a ribbon
    // NOLINTEND(readability-identifier-naming)
  };
  struct Settings {
    float groundOffset = 0.2f;  // metres along the normal
    float width = 0.35f;        // metres
    float minDistance = 0.2f;   // metres between sections
    // Metres beyond which a section starts a new ribbon instead of continuing; 0 always continues.
    float maxGap = 0;
  };

  // Recreates `count` empty sections and starts writing at slot 0. The mesh's arrays stay; with
  // `fullSize` they are sized for the whole ring at once, else they grow with the slots laid.
  void Reset(int count, bool fullSize);
  // Lays a section at p and writes its quad: its index, or `last` when p lies closer than the minimum
  // distance to that section (`laid` then false). A `last` outside the ring starts a new ribbon.
  int Add(Vec3 p, Vec3 n, Color32 colour, int last, bool* laid = nullptr);
  // Writes slot k's quad from its section and the one it continues; a ribbon's first slot collapses
  // to its point, so the quad that slot held on an earlier pass round the ring goes.
  void WriteQuad(int k);

  Settings settings;
  std::shared_ptr<Mesh> mesh;  // written in place; the owner pushes it
  int NextIndex() const { return markIndex; }
  void SetNextIndex(int k) { markIndex = k; }
  int Count() const { return static_cast<int>(sections.size()); }
  const Section& At(int index) const { return sections.at(static_cast<size_t>(index)); }

 private:
  void Grow(size_t slots);
  std::vector<Section> sections;
  int markIndex = 0;
};

}  // namespace dravik
