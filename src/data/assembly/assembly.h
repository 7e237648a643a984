// What a car or a driver is assembled from: items that each fill slots with part addresses, and may
// force other slots empty (a jacket that hides the shirt).
#pragma once

#include <string>
#include <vector>

#include "data/assembly/target_type.h"
#include "data/enums/gender.h"

namespace dravik {

// One part to stream into one slot.
struct AssemblySlot {
  TargetType attachSlot = TargetType::Undefined;
  std::string prefabName;  // the part template's address

  bool operator==(const AssemblySlot&) const = default;
};

class IAssembly {
 public:
  virtual ~IAssembly() = default;
  virtual std::string ID() const = 0;
  virtual std::vector<AssemblySlot> GetAssemblyItems(Gender gender) const = 0;
  // The slots this item forces empty.
  virtual std::vector<TargetType> ExcludeSlots() const = 0;
};

}  // namespace dravik
