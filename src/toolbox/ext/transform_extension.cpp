/*
 * Resets, parents, copies and relayers scene objects, and turns UI rects into rectangles. The
 * parenting helpers finish with Ext_ResetLocal, so a child ends at its parent's origin whatever
 * pose it had. Layer names are resolved to indices before an object is touched, so an unknown name
 * leaves the tree as it was.
 */
#include "toolbox/ext/transform_extension.h"

#include "toolbox/core/layers.h"

namespace dravik::TransformExtension {

void Ext_ResetLocal(Object& node) {
  node.SetLocalPose(Vec3(0), IDENTITY);
  node.SetLocalScale(Vec3(1));
}

void Ext_ResetGlobal(Object& node) {
  node.SetPositionAndRotation(Vec3(0), IDENTITY);
  node.SetLocalScale(Vec3(1));
}

void Ext_ParentGameObject(Ref<Object> parent, Ref<Object> child) {
  child->SetParent(parent, true);
  Ext_ResetLocal(*child);
}

Ref<Object> Ext_InstantiateAndParent(Ref<Object> parent, const std::function<Ref<Object>(Ref<Object>)>& build) {
  Ref<Object> made = build(parent);
  if (!made) return made;
  // A builder may already have parented its object; only one left elsewhere is moved here.
  if (made->Parent() != parent) made->SetParent(parent, false);
  Ext_ResetLocal(*made);
  return made;
}

void Ext_CopyPose(Object& target, const Object& source, bool excludeScale) {
  target.SetPositionAndRotation(source.Position(), source.Rotation());
  // The scale is a local value, so under parents of different scale the two objects differ in
  // world size.
  if (!excludeScale) target.SetLocalScale(source.LocalScale());
}

void Ext_SetLocalRotation(Object& node, float x, float y, float z) { node.SetLocalEulerAngles({x, y, z}); }

std::vector<Ref<Object>> Ext_GetChildren(const Object& node) { return node.Children(); }

void Ext_ClearChildren(Object& node, const std::function<bool(const Object&)>& keep) {
  auto children = node.Children();
  // Null entries are skipped, and without a predicate no child is spared.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (*it && !(keep && keep(**it))) Object::Destroy(*it);
}

void Ext_SetLayer(Object& node, int layer, bool recursive) {
  if (recursive)
    node.SetLayerRecursively(layer);
  else
    node.SetLayer(layer);
}

bool Ext_SetLayer(Object& node, std::string_view layerName, bool recursive) {
  int layer = Layers::NameToLayer(layerName);
  if (layer < 0) return false;
  Ext_SetLayer(node, layer, recursive);
  return true;
}

namespace {
void Swap(Object& node, int target, int source) {
  // Goes one way: objects already on the target layer stay there, and a node on another layer is
  // passed through to its children.
  if (node.Layer() == source) node.SetLayer(target);
  for (auto& child : node.Children()) Swap(*child, target, source);
}
}  // namespace

void Ext_SwapLayers(Object& root, std::string_view targetLayer, std::string_view sourceLayer) {
  int target = Layers::NameToLayer(targetLayer), source = Layers::NameToLayer(sourceLayer);
  if (target < 0 || source < 0) return;
  Swap(root, target, source);
}

ui::Rectangle ToPixels(const ui::Rect& rect) {
  auto c = rect.WorldCorners();
  return {Vec2(c[0]), Vec2(c[2])};
}

ui::Rectangle ToPixelsFromScreenSpace(const ui::Rect& rect, const ui::Canvas& canvas) {
  auto space = canvas.Get<ui::Rect>();
  ui::Rectangle out = ToPixels(rect);
  // Without a rect on the canvas, or when a corner cannot be converted, the unconverted
  // world-corner rectangle is returned.
  if (!space) return out;
  auto min = space->ScreenToLocal(out.min), max = space->ScreenToLocal(out.max);
  if (!min || !max) return out;
  // For a reference resolution of 1080 x 1920 and a scale factor of 0.5 the offset is (270, 480).
  Vec2 offset = canvas.referenceResolution * 0.5f * canvas.ScaleFactor();
  return {*min + offset, *max + offset};
}

}  // namespace dravik::TransformExtension
