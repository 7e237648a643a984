#include "race/session/player_data_root.h"

#include "race/ghosts/ghost_recorder.h"

namespace dravik {

void PlayerDataRoot::Create(PlayerDetails value) {
  Owner().SetName(value.ToString());
  details = std::move(value);
}

void PlayerDataRoot::InitializeSimulation(CarLogic::Setup setup) {
  if (!details || initialized) return;
  auto object = Object::Create("CarLogic", OwnerRef());
  shared = object->Add<SharedCarLogic>();
  shared->Build({});
  auto logic = shared->Initialize(details->PlayerType());
  carData = setup.data;
  setup.details = *details;
  LoadRecordedRun(*details, logic);
  if (logic) logic->InitializeSimulation(std::move(setup));
  initialized = true;
}

void PlayerDataRoot::Reset() {
  initialized = false;
  carData.reset();
  if (shared) Object::Destroy(shared->OwnerRef());
  shared = {};
}

void PlayerDataRoot::ChangeRemoteIntoLocalBot() {
  if (!details || !details->IsRemote() || !shared) return;
  details->ChangeType(PlayerDetails::Type::LocalBot);
  // The new driver copies the running car's state and replaces the old one.
  shared->Initialize(PlayerDetails::Type::LocalBot);
  Owner().SetName(Owner().Name() + " (--> BOT)");
}

}  // namespace dravik
