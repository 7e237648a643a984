// Settings that the track's authoring writes into the scene beside what the race uses: the level of
// detail set-up of a track, the pieces of generated terrain, and the settings the road mesh was made
// with. They travel with the track so that it can be rebuilt the same way; nothing in a race reads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace dravik {

// Level of detail settings of a whole track.
class MasterLODNode : public Component {
 public:
  // The objects whose children are the switchable scenery groups.
  std::vector<Ref<Object>> lodPrebapParents;
  std::vector<float> lodWeights{0.6f, 0.3f, 0.05f, 0.01f, 0};
  bool useAnimatedFadeMode = false;
  float terrainDetailDistance = 200;  // metres

  const std::vector<Ref<Object>>& LodPrefabParents() const { return lodPrebapParents; }
  const std::vector<float>& LodWeights() const { return lodWeights; }
  bool UseAnimatedFadeMode() const { return useAnimatedFadeMode; }
  float TerrainDetailDistance() const { return terrainDetailDistance; }
};

// One piece of generated terrain mesh.
class TerrainPatch : public Component {
 public:
  enum class PatchType : int { Undefined = 0, Foreground = 1, Background = 2 };

  void Set(PatchType type, int slice, int submesh);
  PatchType Type() const { return patchType; }
  int SliceIndex() const { return sliceIndex; }
  int SubmeshIndex() const { return submeshIndex; }
  // "Type (Foreground), Slice (0), SubMesh (0)".
  std::string ToString() const;

 private:
  PatchType patchType = PatchType::Undefined;
  int sliceIndex = 0;
  int submeshIndex = 0;
};

// The settings a road mesh was generated with.
struct RoadMeshProperties {
  float widthModifier = 1;
  float visualHeight = 0.01f;        // metres above the road surface
  float lineFeedbackHeight = 0.075f;  // metres, the lane feedback lines
  std::shared_ptr<Material> roadMaterial, feedbackMaterial, edgeMaterial;

  void Reset() { *this = RoadMeshProperties{}; }
  void Copy(const RoadMeshProperties& source) { *this = source; }
};

// Keeps a road mesh's settings on its object.
class RoadMeshSerializable : public Component {
 public:
  std::unique_ptr<RoadMeshProperties> properties;
  // Creates the settings with their defaults when missing, then takes props' values.
  void Initialize(const RoadMeshProperties& props);
};

}  // namespace dravik
