// The driver seated in a car: a rig on the car's driver joint onto which the clothing parts stream.
// It stays hidden until every part has loaded; a failed part ends as a StreamingError, never a hang.
#pragma once

#include <optional>
#include <string>

#include "visuals/car/combine_info.h"

namespace dravik {

class DriverVisualization : public Component {
 public:
  void InitializeDriver(Ref<Object> seat, Gender gender, const AvatarSet::Items& clothing);
  bool Initialized() const { return initialized; }
  std::optional<std::string> StreamingError() const { return streamingError; }
  void SetItems(const AvatarSet::Items& clothing);
  Ref<AvatarSet> Avatar() const { return avatarSet; }
  void PrepareForStaticDisplay(int) {}

 private:
  Task task_Stream();
  Ref<CombineInfo> rig;
  Ref<AvatarSet> avatarSet;
  bool initialized = false;
  std::optional<std::string> streamingError;
};

}  // namespace dravik
