// Stretches a suspension part (a damper, a spring) between two moving points of the car's rig: the
// object sits on the start point, looks at the end point and scales along its forward axis by how far
// the points are apart against the rest length.
#pragma once

#include "engine/core/object.h"

namespace dravik {

class SuspensionScaler : public Component {
 public:
  Ref<Object> targetStart, targetEnd;
  bool ignoreScale = false;
  Vec3 up{0, 1, 0};
  // Start-to-end distance at rest, in the parent's scale; the part's mesh is this long along +z.
  float referenceLength = 0;

  bool HasTargets() const { return targetStart && targetEnd; }
  // The rest length from where the targets are now.
  void RefreshReferenceLength();
  // Refreshes every scaler under the chassis that holds this one.
  void RefreshAllRefLengths();
  void LateUpdate() override;

 private:
  float ParentScale() const;
};

}  // namespace dravik
