/*
 * Lays ground marks as a ring of sections and mirrors each into a quad of one mesh. Reset sizes
 * the ring and makes the mesh, and must come first: with no sections Add returns -1. Add stores a
 * section, derives its edges from the step since the one it continues, and has WriteQuad fill slot
 * k's vertices, 4k to 4k + 3, and indices, 6k to 6k + 5. Once the write index wraps, earlier slots
 * are overwritten.
 */
#include "engine/render/mark_ribbon.h"

#include <algorithm>

#include "engine/render/mesh.h"

namespace dravik {

void MarkRibbon::Reset(int count, bool fullSize) {
  sections.assign(static_cast<size_t>(std::max(count, 0)), Section{});
  markIndex = 0;
  if (!mesh) mesh = std::make_shared<Mesh>("Marks");
  if (fullSize) Grow(sections.size());
}

void MarkRibbon::Grow(size_t slots) {
  auto& m = *mesh;
  size_t v = slots * 4;
  if (m.positions.size() >= v) return;
  m.positions.resize(v, Vec3(0));
  m.normals.resize(v, Vec3(0));
  m.tangents.resize(v, Vec4(0));
  m.colors.resize(v, Color::Clear());
  m.uv.resize(v, Vec2(0));
  m.indices.resize(slots * 6, 0);
}

int MarkRibbon::Add(Vec3 p, Vec3 n, Color32 colour, int last, bool* laid) {
  if (laid) *laid = false;
  if (sections.empty()) return -1;
  // Lifted before measuring, because the stored Pos it is compared with is lifted too.
  p += n * settings.groundOffset;
  Vec3 d(0);
  bool continues = last >= 0 && last < Count();
  if (continues) {
    d = p - sections[static_cast<size_t>(last)].Pos;
    float distSq = glm::dot(d, d);
    if (distSq < settings.minDistance * settings.minDistance) return last;
    if (settings.maxGap > 0 && distSq > settings.maxGap * settings.maxGap) continues = false;
  }
  auto& cur = sections[static_cast<size_t>(markIndex)];
  cur.Pos = p;
  cur.Normal = n;
  cur.Colour = colour;
  cur.LastIndex = continues ? last : -1;
  if (continues) {
    auto& prev = sections[static_cast<size_t>(last)];
    // For a step along +z on ground facing +y, side is -x and, at a width of 0.35, the edges lie
    // 0.175 either side of p. A step straight along the normal has no side, so the mark gets zero
    // width there.
    Vec3 side = glm::cross(d, n);
    float len = glm::length(side);
    side = len > 1e-5f ? side / len : Vec3(0);
    cur.Posl = p + side * (settings.width / 2);
    cur.Posr = p - side * (settings.width / 2);
    cur.Tangent = Vec4(side, 1);
    if (prev.LastIndex == -1) {
      // A ribbon's first quad has zero length: both its ends lie at the new point.
      prev.Tangent = cur.Tangent;
      prev.Posl = cur.Posl;
      prev.Posr = cur.Posr;
    }
  }
  WriteQuad(markIndex);
  if (laid) *laid = true;
  int written = markIndex;
  markIndex = (markIndex + 1) % Count();
  return written;
}

void MarkRibbon::WriteQuad(int k) {
  if (k < 0 || k >= Count()) return;
  Grow(static_cast<size_t>(k) + 1);
  const auto& cur = sections[static_cast<size_t>(k)];
  auto v = static_cast<size_t>(k) * 4;
  auto& m = *mesh;
  if (cur.LastIndex < 0 || cur.LastIndex >= Count()) {
    // The indices need no change: with four equal corners the slot's triangles have no area.
    for (size_t i = 0; i < 4; ++i) {
      m.positions[v + i] = cur.Pos;
      m.colors[v + i] = Color::Clear();
    }
    return;
  }
  const auto& prev = sections[static_cast<size_t>(cur.LastIndex)];
  auto toColor = [](Color32 c) {
    return Color{static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                 static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
  };
  m.positions[v] = prev.Posl;
  m.positions[v + 1] = prev.Posr;
  m.positions[v + 2] = cur.Posl;
  m.positions[v + 3] = cur.Posr;
  for (size_t i = 0; i < 4; ++i) {
    const auto& s = i < 2 ? prev : cur;
    m.normals[v + i] = s.Normal;
    m.tangents[v + i] = s.Tangent;
    m.colors[v + i] = toColor(s.Colour);
  }
  m.uv[v] = {0, 0};
  m.uv[v + 1] = {1, 0};
  m.uv[v + 2] = {0, 1};
  m.uv[v + 3] = {1, 1};
  auto base = static_cast<uint32_t>(v);
  // Under the mesh's clockwise rule this order makes both triangles face along the ground normal.
  const uint32_t quad[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
  std::copy(std::begin(quad), std::end(quad), m.indices.begin() + static_cast<std::ptrdiff_t>(k) * 6);
}

}  // namespace dravik
