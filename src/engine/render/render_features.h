// Render features: optional fullscreen passes known by name and switched on per camera
// (Camera::SetFeature). A feature is a material drawn over the camera's picture; its shader reads the
// picture as "mainTex", the depth as "depthTex" (0..1 as stored), "clipPlanes" (near, far, 1 when
// orthographic) and "texelSize". Built in: "DepthOfField" (focusDistance and focusRange in metres,
// blurRadius in pixels) and "RadialBlur" (center in 0..1, strength 0..1).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"

namespace dravik::RenderFeatures {

inline constexpr std::string_view DEPTH_OF_FIELD = "DepthOfField";
inline constexpr std::string_view RADIAL_BLUR = "RadialBlur";

// Adds or replaces a feature.
void Register(std::string name, std::shared_ptr<Material> material);
void Unregister(std::string_view name);
// The feature's material (shared by every camera that uses it), or null when none has that name.
std::shared_ptr<Material> Find(std::string_view name);
std::vector<std::string> Names();

}  // namespace dravik::RenderFeatures
