// Helpers over scene objects' transforms, layers and children.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace dravik::TransformExtension {

inline Vec3 Ext_DropY(Vec3 v) { return {v.x, 0, v.z}; }
inline Color Ext_CopyWithAlpha(Color c, float alpha) {
  c.a = alpha;
  return c;
}

// Local position zero, rotation identity, scale one.
void Ext_ResetLocal(Object& node);
// World position zero, rotation identity, local scale one.
void Ext_ResetGlobal(Object& node);
// Puts the child under the parent with a reset local pose.
void Ext_ParentGameObject(Ref<Object> parent, Ref<Object> child);
// Builds an object from a template function under the parent, resets its local pose and returns it.
Ref<Object> Ext_InstantiateAndParent(Ref<Object> parent, const std::function<Ref<Object>(Ref<Object> parent)>& build);
// Copies world position and rotation, and local scale unless excluded.
void Ext_CopyPose(Object& target, const Object& source, bool excludeScale = false);
void Ext_SetLocalRotation(Object& node, float x, float y, float z);

std::vector<Ref<Object>> Ext_GetChildren(const Object& node);
// Destroys the children, the last first, except those `keep` spares.
void Ext_ClearChildren(Object& node, const std::function<bool(const Object&)>& keep = {});

// Sets the layer of the object and, when recursive, of every descendant, inactive ones included.
void Ext_SetLayer(Object& node, int layer, bool recursive);
// By name; an unknown name changes nothing and returns false.
bool Ext_SetLayer(Object& node, std::string_view layerName, bool recursive);
// Moves every object of the tree on the source layer to the target layer.
void Ext_SwapLayers(Object& root, std::string_view targetLayer, std::string_view sourceLayer);

// The rectangle spanned by the node's world corners, bottom-left to top-right: screen pixels on an
// overlay canvas.
ui::Rectangle ToPixels(const ui::Rect& rect);
// The node's rectangle in the canvas's own units around its centre, moved by half the reference
// resolution times the scale factor, so that the canvas's bottom-left corner is about the origin.
ui::Rectangle ToPixelsFromScreenSpace(const ui::Rect& rect, const ui::Canvas& canvas);

template <class T>
Ref<T> Ext_GetOrAddComponent(Object& node) {
  return node.GetOrAdd<T>();
}

}  // namespace dravik::TransformExtension
