/*
 * Measures the rest length between two targets and, each late update, lays the owner from the
 * first to the second, stretched by the ratio of current to rest distance.
 */
#include "visuals/car/suspension_scaler.h"

#include "visuals/car/chassis.h"

namespace dravik {

float SuspensionScaler::ParentScale() const {
  auto parent = Owner().Parent();
  return parent ? parent->LossyScale().x : 1.0f;
}

void SuspensionScaler::RefreshReferenceLength() {
  if (!HasTargets()) return;
  float scale = ParentScale();
  if (scale == 0) return;
  // Dividing by the parent's scale makes the length independent of it: targets 1 apart under a
  // parent scaled 2 give 0.5.
  referenceLength = glm::distance(targetStart->Position(), targetEnd->Position()) / scale;
}

void SuspensionScaler::RefreshAllRefLengths() {
  auto chassis = Owner().GetInParent<Chassis>();
  if (!chassis) return;
  for (auto& scaler : chassis->Owner().GetAllInChildren<SuspensionScaler>(true)) scaler->RefreshReferenceLength();
}

void SuspensionScaler::LateUpdate() {
  if (!HasTargets() || referenceLength == 0) return;
  Vec3 start = targetStart->Position(), end = targetEnd->Position();
  Vec3 along = end - start;
  Owner().SetPosition(start);
  // Coinciding targets give no direction, so the last rotation stays.
  if (SqrMagnitude(along) > 1e-12f) Owner().SetRotation(LookRotation(along, up));
  if (ignoreScale) return;
  float scale = ParentScale();
  if (scale == 0) return;
  Owner().SetLocalScale({1, 1, glm::length(along) / (referenceLength * scale)});
}

}  // namespace dravik
