#include "engine/core/ref.h"

#include <algorithm>
#include <vector>

namespace dravik {

constinit detail::HandleTable detail::handleTable;

namespace {

// A fresh slot at the end of the table, which grows by doubling. Slot 0 is taken the first time and
// never handed out. The table lives as long as the program.
uint32_t NewSlot() {
  auto& table = detail::handleTable;
  if (table.count == 0) table.count = 1;
  if (table.count == table.capacity || !table.slots) {
    uint32_t capacity = std::max<uint32_t>(1024, table.capacity * 2);
    auto* grown = new detail::HandleSlot[capacity];
    if (table.slots) std::copy(table.slots, table.slots + table.count, grown);
    delete[] table.slots;
    table.slots = grown;
    table.capacity = capacity;
  }
  return table.count++;
}

std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

}  // namespace

Handled::Handled() {
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = NewSlot();
  }
  auto& s = detail::handleTable.slots[slot];
  s.target = this;
  generation = s.generation;
}

Handled::~Handled() { ReleaseHandle(); }

void Handled::ReleaseHandle() {
  auto& s = detail::handleTable.slots[slot];
  if (s.target != this) return;
  s.target = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  FreeSlots().push_back(slot);
}

bool Handled::IsAlive() const {
  const auto& s = detail::handleTable.slots[slot];
  return s.target == this && s.generation == generation;
}

}  // namespace dravik
