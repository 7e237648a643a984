/*
 * Turns canvas graphics into triangles. Mesh() refreshes the graphic, empties the mesh it owns,
 * lets the subclass fill it from the local rectangle in Populate, then passes the result through
 * the enabled mesh modifiers on the same object. Populate first calls Use to choose a texture and
 * material, which opens a run, and the quads and triangles added next are counted in the last run.
 * The sprite helpers give pixel sizes and texture coordinates, from which the image code crops,
 * slices or sweeps its shape.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/video/video_player.h"

namespace dravik::ui {

// ---- UiMesh ----

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  runs.clear();
}

void UiMesh::Use(std::shared_ptr<const Texture> texture, CanvasMaterial material, Color chromaKey) {
  // Only the last run is compared, so textures A, B, A give three runs and the drawing order is
  // kept.
  if (!runs.empty() && runs.back().texture == texture && runs.back().material == material &&
      runs.back().chromaKey == chromaKey)
    return;
  // A run that received no triangles is dropped, so a change of mind between two calls leaves
  // nothing empty to draw.
  if (!runs.empty() && runs.back().indexCount == 0) runs.pop_back();
  auto first = static_cast<uint32_t>(indices.size());
  runs.push_back({std::move(texture), material, chromaKey, first, 0});
}

void UiMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  // The index count below goes to the last run, so there has to be one: a mesh without a run gets
  // an untextured one.
  if (runs.empty()) Use(nullptr, CanvasMaterial::Normal);
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({min, uvMin, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({max, uvMax, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  // The corners go bottom left, top left, top right, bottom right. With four vertices already
  // present the indices are 4 5 6 and 4 6 7, two triangles sharing the diagonal.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  runs.back().indexCount += 6;
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  if (runs.empty()) Use(nullptr, CanvasMaterial::Normal);
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
  runs.back().indexCount += 3;
}

void Slant::ModifyMesh(UiMesh& m, const Rectangle& rect) {
  // Vertices at the middle height stay put. With y from 0 to 100 and a shift of 0.2, the top edge
  // moves 10 right and the bottom edge 10 left.
  float mid = rect.Center().y;
  for (auto& v : m.vertices) v.position.x += (v.position.y - mid) * shift;
}

// ---- Graphic ----

void Graphic::Awake() { Owner().GetOrAdd<Rect>(); }

// Relies on the Rect that Awake adds; the pointer is not checked here.
Rect& Graphic::GetRect() const { return *Owner().Get<Rect>(); }

void Graphic::SetColor(Color c) { color = c; }
void Graphic::SetMaterial(CanvasMaterial m) { material = m; }

bool Graphic::HitTest(Vec2 local) const { return GetRect().LocalRect().Contains(local); }

const UiMesh& Graphic::Mesh() {
  // Runs before Populate, so what a subclass prepares here is ready when the mesh is built.
  Refresh();
  mesh.Clear();
  Rectangle rect = GetRect().LocalRect();
  Populate(mesh, rect);
  for (auto& c : Owner().GetAll<Component>()) {
    // Modifiers run in the order GetAll lists them, each working on what the one before it left.
    auto* modifier = dynamic_cast<MeshModifier*>(c.Get());
    if (modifier && c->Enabled()) modifier->ModifyMesh(mesh, rect);
  }
  // The same mesh is refilled on the next call, so a caller must not count on the contents behind
  // this reference after that.
  return mesh;
}

// ---- Sprite ----

Vec2 Sprite::PixelSize() const {
  // Equal corners mean the whole texture. Without a texture the size is then zero, which makes
  // Simple skip its aspect fit.
  if (pixelMax != pixelMin) return pixelMax - pixelMin;
  return texture ? Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) : Vec2(0);
}

Vec2 Sprite::UvMin() const {
  // The whole texture maps to 0..1; a region divides its pixel corners by the texture size, so
  // pixel 64 of 256 becomes 0.25.
  if (!texture || pixelMax == pixelMin) return Vec2(0);
  return pixelMin / Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
}

Vec2 Sprite::UvMax() const {
  if (!texture || pixelMax == pixelMin) return Vec2(1);
  return pixelMax / Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
}

// ---- Image ----

void Image::SetSprite(Sprite s) { sprite = std::move(s); }
void Image::SetOverrideSprite(std::optional<Sprite> s) { overrideSprite = std::move(s); }
void Image::SetType(ImageType t) { type = t; }
void Image::SetPreserveAspect(bool v) { preserveAspect = v; }
void Image::SetFillCenter(bool v) { fillCenter = v; }
void Image::SetBorderScale(float s) { borderScale = s; }
void Image::SetFillAmount(float v) { fillAmount = Clamp01(v); }
void Image::SetFill(FillMethod method, FillOrigin origin, bool clockwise) {
  fillMethod = method;
  fillOrigin = origin;
  fillClockwise = clockwise;
}

void Image::Populate(UiMesh& m, const Rectangle& rect) {
  const Sprite& s = GetSprite();
  m.Use(s.texture, material);
  // A sliced image without a texture or borders has nothing to slice and is drawn by Simple, which
  // also applies preserveAspect.
  if (type == ImageType::Sliced && s.texture && s.border != Vec4(0))
    Sliced(m, rect);
  else if (type == ImageType::Filled)
    Filled(m, rect);
  else
    Simple(m, rect);
}

void Image::Simple(UiMesh& m, Rectangle rect) const {
  const Sprite& s = GetSprite();
  Vec2 px = s.PixelSize();
  if (preserveAspect && px.x > 0 && px.y > 0) {
    Vec2 size = rect.Size();
    float aspect = px.x / px.y;
    // The tighter side decides. A 200x100 sprite has aspect 2: in 300x100 the height limits it to
    // 200x100, in 100x100 the width limits it to 100x50.
    Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
    Vec2 c = rect.Center();
    rect = {c - fit * 0.5f, c + fit * 0.5f};
  }
  m.AddQuad(rect.min, rect.max, s.UvMin(), s.UvMax(), color);
}

void Image::Sliced(UiMesh& m, const Rectangle& rect) const {
  const Sprite& s = GetSprite();
  Vec2 texSize(static_cast<float>(s.texture->Width()), static_cast<float>(s.texture->Height()));
  Vec2 uv0 = s.UvMin(), uv1 = s.UvMax();
  // Converts border pixels to canvas units: 20 pixels at 2 pixels per unit and scale 1 are 10
  // units wide. The lower bound avoids dividing by zero.
  float unit = borderScale / std::max(s.pixelsPerUnit, 1e-4f);
  Vec2 lo(s.border.x * unit, s.border.y * unit), hi(s.border.z * unit, s.border.w * unit);
  Vec2 size = rect.Size();
  // Borders wider than the rectangle shrink together.
  for (int a = 0; a < 2; ++a) {
    // Borders of 30 and 10 on a width of 20 are scaled by 20/40 to 15 and 5. The middle column is
    // then empty and is skipped below.
    float sum = lo[a] + hi[a];
    if (sum > size[a] && sum > 0) {
      lo[a] *= size[a] / sum;
      hi[a] *= size[a] / sum;
    }
  }
  float xs[4] = {rect.min.x, rect.min.x + lo.x, rect.max.x - hi.x, rect.max.x};
  float ys[4] = {rect.min.y, rect.min.y + lo.y, rect.max.y - hi.y, rect.max.y};
  // Texture cuts use the unscaled border, so borderScale and the shrinking change how large a
  // corner is drawn, not which pixels it shows.
  float us[4] = {uv0.x, uv0.x + s.border.x / texSize.x, uv1.x - s.border.z / texSize.x, uv1.x};
  float vs[4] = {uv0.y, uv0.y + s.border.y / texSize.y, uv1.y - s.border.w / texSize.y, uv1.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      m.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
    }
}

void Image::Filled(UiMesh& m, const Rectangle& rect) const {
  if (fillAmount <= 0) return;
  const Sprite& s = GetSprite();
  Vec2 uv0 = s.UvMin(), uv1 = s.UvMax();
  auto uvAt = [&](Vec2 p) {
    // Maps a local point to the sprite's region, so a partial shape shows the matching part of the
    // picture instead of a squeezed whole.
    Vec2 t = (p - rect.min) / glm::max(rect.Size(), Vec2(1e-6f));
    return uv0 + (uv1 - uv0) * t;
  };
  if (fillMethod != FillMethod::Radial) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Rectangle r = rect;
    // Half a horizontal fill from origin 0 on x 0..100 covers 0..50 and shows the left half of the
    // sprite.
    float length = rect.Size()[axis] * fillAmount;
    if (fillOrigin == 0)
      r.max[axis] = r.min[axis] + length;
    else
      r.min[axis] = r.max[axis] - length;
    m.AddQuad(r.min, r.max, uvAt(r.min), uvAt(r.max), color);
    return;
  }
  // A fan from the centre, swept from the origin's edge, with a point at each corner it passes.
  Vec2 c = rect.Center();
  Vec2 half = rect.Size() * 0.5f;
  // Degrees run counterclockwise from the right, with y up, in the order bottom, left, top, right.
  static constexpr float ORIGIN_ANGLES[4] = {-90, 180, 90, 0};
  float start = ORIGIN_ANGLES[std::clamp(fillOrigin, 0, 3)];
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = 360.0f * fillAmount;
  auto edgePoint = [&](float degrees) {
    Vec2 d(std::cos(degrees * DEG2RAD), std::sin(degrees * DEG2RAD));
    // Distance along the ray to the vertical and the horizontal edges; the nearer one is hit
    // first. A ray parallel to an edge gets infinity there, so the other distance wins.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
    return c + d * std::min(tx, ty);
  };
  std::vector<float> steps{0};
  float cornerAngle = std::atan2(half.y, half.x) * RAD2DEG;
  for (float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
    // How far into the sweep a corner lies. On a square swept clockwise from the bottom, the
    // corners come at 45, 135, 225 and 315 degrees; a half fill keeps the first two and draws
    // three triangles. Without them the fan would cut straight across the corners.
    float k = Repeat(dir * (corner - start), 360);
    if (k > 0 && k < sweep) steps.push_back(k);
  }
  // The corners are not listed in sweep order. The end of the sweep exceeds every kept step, so it
  // can be appended after sorting.
  std::sort(steps.begin(), steps.end());
  steps.push_back(sweep);
  UiVertex centre{c, uvAt(c), color};
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    Vec2 a = edgePoint(start + dir * steps[i]), b = edgePoint(start + dir * steps[i + 1]);
    m.AddTriangle(centre, {a, uvAt(a), color}, {b, uvAt(b), color});
  }
}

// ---- RawImage ----

void RawImage::SetTexture(std::shared_ptr<const Texture> t) { texture = std::move(t); }
void RawImage::SetUvRect(Vec4 r) { uvRect = r; }

void RawImage::ShowVideo(Ref<VideoPlayer> player) { video = player; }

void RawImage::Populate(UiMesh& m, const Rectangle& rect) {
  // The rectangle holds a size, not a second corner: x 0.25 with width 0.5 shows 0.25 to 0.75.
  Vec2 uvMin(uvRect.x, uvRect.y), uvMax(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  if (video) {
    // Nothing shows until the film has a frame: a white quad would flash first.
    if (auto frame = video->GetTexture()) {
      m.Use(frame, CanvasMaterial::Video, video->chromaKey);
      m.AddQuad(rect.min, rect.max, uvMin, uvMax, color);
    }
    return;
  }
  m.Use(texture, material);
  m.AddQuad(rect.min, rect.max, uvMin, uvMax, color);
}

// ---- BlurredImage ----

void BlurredImage::Refresh() {
  // Cleared first, so that an early return leaves null and Populate draws the plain colour.
  shown = nullptr;
  if (!Renderer::Exists() || WorldCanvasCamera(Owner())) return;
  shown = Renderer::Get().BlurredScene();
}

void BlurredImage::Populate(UiMesh& m, const Rectangle& rect) {
  if (!shown) {
    m.Use(nullptr, CanvasMaterial::Normal);
    m.AddQuad(rect.min, rect.max, Vec2(0), Vec2(1), color);
    return;
  }
  // The blurred copy covers the whole frame: each corner samples where it lies on screen.
  Rect& r = GetRect();
  Vec2 screen = glm::max(Vec2(Renderer::Get().ViewportSize()), Vec2(1));
  auto uv = [&](Vec2 local) { return r.LocalToScreen(local) / screen; };
  m.Use(shown, CanvasMaterial::Blurred);
  // Each corner gets its own screen position, which two opposite corners could not express for a
  // rotated node. Hence two triangles instead of AddQuad.
  UiVertex a{rect.min, uv(rect.min), color}, b{{rect.min.x, rect.max.y}, uv({rect.min.x, rect.max.y}), color},
      c{rect.max, uv(rect.max), color}, d{{rect.max.x, rect.min.y}, uv({rect.max.x, rect.min.y}), color};
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
}

}  // namespace dravik::ui
