// Trackside grass and water, both finished once the weather is known. A grass patch draws its baked
// grass instances with one instanced draw per mesh and material, tinted by the ground's normal and
// darkened where rays towards the sun hit something. Water switches its materials' keywords and gives
// them a reflection (its own probe, a given one, or the scene's).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "visuals/world/weather.h"

namespace dravik {

class GrassPatch : public RenderComponent, public IWeatherChangeListener {
 public:
  static constexpr float SHADOW_RAY_LENGTH = 50;
  static constexpr const char* MATERIALPROPERTY_TERRAIN_NORMAL = "_mblock_TerrainNormal";
  static constexpr const char* MATERIALPROPERTY_TERRAIN_COLOR = "_mblock_TerrainColor";
  static constexpr const char* MATERIALPROPERTY_SHADOW_COVERAGE = "_mblock_ShadowCoverage";

  struct GrassUnitSettings {
    float scaleVariance = 0.1f;
    float alignToTerrain = 0;
    int variantIndex = 0;
    Vec3 terrainNormal{0, 1, 0};
    std::vector<int> shadowPoints;  // into shadowProbePoints
    std::vector<float> shadowPointWeights;
  };
  struct RenderableGrass {
    int variantIndex = 0;
    GrassUnitSettings settings;
    float unitScale = 1;
    Mat4 matrix{1};
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<dravik::Material> material;
  };
  struct MaterialProperties {
    std::vector<Vec3> terrainNormals;
    std::vector<Color> terrainColors;
    std::vector<float> shadowCoverage;
  };
  struct InstanceData {
    std::vector<Mat4> matrixList;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<dravik::Material> material;
  };

  // Baked data (the patch object's position and scale give its box).
  std::vector<RenderableGrass> grass;
  std::vector<Vec3> shadowProbePoints;
  bool isBaked = false;

  bool IsVisible() const;
  void CreateInstanceData();
  void UpdateMaterialProperties();
  void UpdateShadowProbe();
  const MaterialProperties& Properties() const { return materialProperties; }
  const std::vector<InstanceData>& Batches() const { return instanceData; }
  bool HasPropertyBlock() const { return propertyBlock.has_value(); }

  std::string ListenerName() const override { return Owner().Name(); }
  void OnWeatherSettingsChanged() override;

  void Awake() override;
  void OnDestroy() override;
  std::optional<Bounds> WorldBounds() const override { return std::nullopt; }  // it culls itself
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  MaterialProperties materialProperties;
  std::optional<std::vector<ShaderProperties>> propertyBlock;  // one per batch once built
  mutable std::vector<InstanceData> instanceData;
  mutable std::vector<ShaderProperties> drawProperties;
  mutable std::optional<Bounds> patchBounds;
  bool sunDirectionQueried = false;
  Vec3 sunDirection{0};
};

class Water : public Component, public IWeatherChangeListener {
 public:
  Ref<Object> probeOverride;  // a probe object with a ReflectionHelper
  float detailsFadeStartDistance = 180;
  float detailsFadeExponent = 0.05f;
  bool useRiverFlow = false;
  bool useSpecular = true;
  bool useSphericalHarmonicFog = false;

  void UpdateWater();
  void UpdateShaderKeywords();
  std::string ListenerName() const override { return Owner().Name(); }
  void OnWeatherSettingsChanged() override { UpdateWater(); }
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetReflection(const std::shared_ptr<Texture>& texture);
  std::vector<Ref<MeshRenderer>> renderers;
};

// |a - b| below a millionth of the larger, or a few of the smallest floats.
bool ApproximatelyEqual(float a, float b);

}  // namespace dravik
