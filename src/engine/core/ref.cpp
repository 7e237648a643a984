#include "engine/core/ref.h"

#include <vector>

namespace dravik {
namespace {

struct Slot {
  Handled* target = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never used, so a zero handle is always empty.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

}  // namespace

Handled::Handled() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot].target = this;
  generation = slots[slot].generation;
}

Handled::~Handled() { ReleaseHandle(); }

void Handled::ReleaseHandle() {
  auto& s = Slots()[slot];
  if (s.target != this) return;
  s.target = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  FreeSlots().push_back(slot);
}

bool Handled::IsAlive() const {
  const auto& s = Slots()[slot];
  return s.target == this && s.generation == generation;
}

bool WeakHandle::IsAlive() const { return Resolve() != nullptr; }

Handled* WeakHandle::Resolve() const {
  if (generation == 0) return nullptr;
  const auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const auto& s = slots[slot];
  return s.generation == generation ? s.target : nullptr;
}

}  // namespace dravik
