// The game's layer names and the collision masks built from them. DefineGameLayers() names the engine's
// layers once at start-up; a layer's index is its place in All().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/core/layers.h"

namespace dravik::Layers {

// "Default", "Road", "Obstacles", "ObstaclesDynamic", "Car", "CarBody", "Terrain", "Bumps", "Triggers",
// "Sensors", "Diorama", "HLOD", "3D UI", "CarUnlock", "Invisible", "SmallFoliage", "RoadWorldSpace", "Water".
std::span<const std::string_view> All();
// Gives the engine's layers the game's names. Safe to call more than once.
void DefineGameLayers();
// The mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);

// What the car's ground ray hits: Road, Obstacles, Terrain, Invisible.
uint32_t CarCollisionLayerMask();
// Other cars' bodies, for the free-slot test.
uint32_t CarBodyCollisionLayerMask();
// The chassis wheel raycasts: Road, Obstacles, Terrain, Bumps, Invisible.
uint32_t WheelCollisionLayerMask();
int LayerCar();
int LayerObstacles();
int LayerObstaclesDynamic();

}  // namespace dravik::Layers
