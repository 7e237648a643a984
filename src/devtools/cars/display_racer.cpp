/*
 * Puts together a car and a dressed driver and starts their visualization. It first makes a
 * built-in assembly from content paths, then replaces it with the served one if the static data
 * has the car. The slot's parity decides the driver's gender for both the clothing paths and the
 * avatar.
 */
#include "devtools/cars/display_racer.h"

#include <memory>

namespace dravik::devtools {
namespace {

const char* const OUTFIT[][2] = {{"HELMET", "helmet/helmet_full"}, {"JACKET", "jacket/jacket_racing"},
                                 {"PANTS", "pants/pants_racing"}, {"GLOVES", "gloves/gloves_rally"},
                                 {"BOOTS", "boots/boots_racing"}};

// A garment that fills exactly one slot and excludes no others; the gender argument is ignored
// because the prefab path already contains it.
struct Clothing : IAssembly {
  AssemblySlot slot;
  std::string ID() const override { return slot.prefabName; }
  std::vector<AssemblySlot> GetAssemblyItems(Gender) const override { return {slot}; }
  std::vector<TargetType> ExcludeSlots() const override { return {}; }
};

// The fallback assembly: a body from the car's own folder and four wheels from the shared parts,
// each point offering a single prefab.
DataCarAssembly Assembly(const std::string& car, bool truck) {
  DataCarAssembly a;
  a.id = car;
  a.combiner = "cars/" + car + "/combiner";
  auto add = [&](std::string key, std::string address) {
    DataAssemblyPoint point;
    point.attachTarget = std::move(key);
    point.availablePrefabs = {std::move(address)};
    a.assemblyPoints.push_back(point);
  };
  add("BODY", "cars/" + car + "/body");
  for (auto key : {"WHEEL_LF", "WHEEL_LB", "WHEEL_RF", "WHEEL_RB"}) add(key, truck ? "cars/parts/wheel_truck" : "cars/parts/wheel");
  return a;
}

}  // namespace

Ref<PlayerVisualization> CreateDisplayRacer(const std::string& car, int slot, CarVisualization::Racer who,
                                            const StaticDataBlob* data, std::optional<Color> skin) {
  auto racer = Object::Create("Racer_" + car)->Add<PlayerVisualization>();
  bool truck = car == "kestrel_dune" || car == "marrow_crawler";
  AvatarSet::Items clothing;
  std::string gender = slot % 2 ? "female" : "male";
  for (auto& [key, item] : OUTFIT) {
    auto c = std::make_shared<Clothing>();
    c->slot = {DeserializeTargetType(key), "drivers/" + gender + "/" + item};
    clothing.emplace_back(c->slot.attachSlot, c);
  }
  DataCarAssembly assembly = Assembly(car, truck);
  if (data) {
    // The lookup uses who.carId, not the folder name in car, since the two may be spelled
    // differently. If nothing is found, the built-in assembly stays.
    if (auto* served = data->GetDataWithID<DataCarAssembly>(who.carId)) assembly = *served;
    // Only the address is stored, so the static data must outlive every use of it through who.
    who.customizationItems = &data->carCustomizations;
  }
  if (skin) racer->skinColor = skin;
  racer->Initialize(assembly, who, slot % 2 ? Gender::Female : Gender::Male, clothing);
  return racer;
}

}  // namespace dravik::devtools
