#include "visuals/driver/driver_visualization.h"

namespace dravik {

void DriverVisualization::InitializeDriver(Ref<Object> seat, Gender gender, const AvatarSet::Items& clothing) {
  if (!seat) {
    // Nowhere to sit: done, with the reason, so the race does not wait for this driver.
    initialized = true;
    streamingError = "Driver has no seat";
    return;
  }
  auto root = Object::Create("DriverRig", seat);
  root->SetTag(combiner::ROOT_BONE_TAG);
  rig = root->Add<CombineInfo>();
  for (auto slot : {TargetType::Helmet, TargetType::Jacket, TargetType::Pants, TargetType::Gloves, TargetType::Arms,
                    TargetType::Boots, TargetType::Head, TargetType::Shirt})
    rig->combinerTargets.push_back({slot, root});
  rig->SetVisible(false);
  avatarSet = root->Add<AvatarSet>();
  avatarSet->InitializeAsDriver(rig, gender, clothing);
  StartTask(task_Stream());
}

void DriverVisualization::SetItems(const AvatarSet::Items& clothing) {
  if (avatarSet) avatarSet->SetItems(clothing);
}

Task DriverVisualization::task_Stream() {
  co_await NextFrame();
  co_await Until([this] { return !avatarSet || !avatarSet->IsStreaming(); });
  initialized = true;
  streamingError = avatarSet ? avatarSet->StreamingError() : std::optional<std::string>("Driver avatar set missing");
  if (!streamingError) rig->SetVisible(true);
}

}  // namespace dravik
