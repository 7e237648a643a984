// The driver: a gendered rig streamed by address, dressed with skinned clothing parts bound to its
// bones, tinted with the skin colour and moved by its animation states. In a race it follows the car's
// driver joint each frame and, for the local player, scrubs a steering pose by the car's turn; on the
// podium it plays its place's pose. A rig that cannot load ends initialised with the error, hidden.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/store/server_static_data.h"
#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "simulation/packets/data_packets.h"
#include "toolbox/math/smooth_float.h"
#include "visuals/car/combine_info.h"

namespace dravik {

struct DriverOptions {
  bool animateDriving = false;  // the local player's steering
  bool inactive = false;        // kept hidden
  std::optional<Color> skinColor;
  std::string playerName;  // the driver's object is named "Driver_" and this
};

class DriverVisualization : public Component {
 public:
  using Options = DriverOptions;
  enum class State { Undefined = 0, Inactive = 1, Driving = 2, Results = 3, GearTab = 4 };
  static constexpr float MAX_ANGLE = 45;
  static constexpr const char* ANIM_STEER_LEFT = "turn_left";
  static constexpr const char* ANIM_STEER_RIGHT = "turn_right";
  static constexpr const char* ANIM_GEARTAB = "GearSelectionAnimation";
  static constexpr const char* ANIM_MATCHMAKING = "Matchmaking";
  // The pieces every driver wears; an avatar without one takes it from the first initial set.
  static constexpr std::array<TargetType, 6> REQUIRED_SLOTS = {TargetType::Helmet, TargetType::Jacket, TargetType::Shirt,
                                                               TargetType::Pants,  TargetType::Gloves, TargetType::Boots};
  static constexpr std::array<const char*, 4> ANIM_RESULTS = {"result_1stPlace", "result_1stPlace", "result_3rdPlace",
                                                              "result_3rdPlace"};

  std::string combinerMale = "drivers/male/rig", combinerFemale = "drivers/female/rig";
  int maximumRandomVictoryPose = 7, maximumMatchmakingPose = 7;
  Curve steerCurve = Curve::Linear(0, 0, 1, 1);

  // Where clothing ids are looked up (the logged-in session's static data); the start-up plugs it.
  static void PlugStaticData(std::function<const ServerStaticData*()> source);

  void InitializeDriver(Ref<Object> seat, dravik::Gender gender, const AvatarSet::Items& clothing,
                        const Options& options = {});
  // A figure standing on its own, out of any car (a menu's line-up): streamed at the object's parent,
  // then put in the state, playing the animation, with every part on the layer (none keeps its own).
  void InitializeStandalone(dravik::Gender gender, const AvatarSet::Items& clothing, std::optional<Color> skinColor,
                            State standState, std::string animation, std::optional<std::string> layer);
  bool Initialized() const { return initialized; }
  bool IsStreaming() const { return avatarSet && avatarSet->IsStreaming(); }
  dravik::Gender Gender() const { return avatarGender; }
  // "Not initialized yet!" while streaming; the rig's or a part's load error once done.
  std::optional<std::string> StreamingError() const;
  // Dresses the driver in clothing items by id, once the static data is there: each item goes to its
  // own slot, ids the data lacks are skipped. Before the driver is streamed the items wait and are put
  // on right after.
  void ApplyClothing(const DataClothingItem& item);
  void ApplyClothing(const std::map<TargetType, std::string>& itemIds);
  void ApplyClothing(TargetType slot, const std::string& itemId);
  // Takes off the item fitted under that slot, emptying its slots.
  void ClearClothing(TargetType slot);
  void SetUpdateData(const VisualizationPacket& packet) { latestData = packet; }
  void SetState(State value);
  State CurrentState() const { return state; }
  // A state by name; empty stops the animation.
  void PlayAnimation(std::string name);
  const std::string& ActiveAnimation() const { return activeAnimation; }
  void ApplySkinColor(Color color);
  void PrepareForStaticDisplay(int resultIndex);
  Ref<AvatarSet> Avatar() const { return avatarSet; }
  Ref<Animator> Animation() const { return animator; }

  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Task task_Stream(dravik::Gender gender, AvatarSet::Items clothing, Options options, std::optional<std::string> layer);
  Task task_Stand(State standState, std::string animation);
  Task task_ReplaceClothing(std::map<TargetType, std::string> itemIds);
  void PutOn(const AvatarSet::Items& clothing);
  void DressMaterials();
  Ref<Object> driverJoint;
  Ref<CombineInfo> rig;
  Ref<AvatarSet> avatarSet;
  Ref<Animator> animator;
  std::optional<AssetInstance<Model>> loadedRig;
  std::optional<AvatarSet::Items> deferredClothing;
  VisualizationPacket latestData;
  SmoothFloat steeringAngle{0.1f, 0};
  std::string activeAnimation;
  State state = State::Undefined;
  dravik::Gender avatarGender = dravik::Gender::Undefined;
  bool animateDriving = false, initialized = false;
  std::optional<std::string> streamingError;
  std::optional<Color> skin;
  Random random{11};
};

}  // namespace dravik
