// How a car is put together: the rig template and, per slot, the part addresses that may fill it.
#pragma once

#include <string>
#include <vector>

#include "data/assembly/assembly.h"
#include "toolbox/json_fields.h"

namespace dravik {

struct DataAssemblyPoint : IAssembly {
  std::string attachTarget;  // slot key
  std::vector<std::string> availablePrefabs;

  TargetType AttachTarget() const { return DeserializeTargetType(attachTarget); }
  // The slot type's key.
  std::string ID() const override { return attachTarget; }
  // One slot with the first available address; none without addresses.
  std::vector<AssemblySlot> GetAssemblyItems(Gender gender) const override;
  std::vector<TargetType> ExcludeSlots() const override { return {}; }

  void Describe(json::Fields& f) { f("attachTarget", attachTarget)("availablePrefabs", availablePrefabs); }
};

struct DataCarAssembly {
  std::string id;        // the car id
  std::string combiner;  // address of the car's rig template
  std::vector<DataAssemblyPoint> assemblyPoints;

  const std::string& ID() const { return id; }
  const std::vector<DataAssemblyPoint>& AssemblyPoints() const { return assemblyPoints; }

  void Describe(json::Fields& f) { f("id", id)("combiner", combiner)("assemblyPoints", assemblyPoints); }
};

}  // namespace dravik
