// A set of enumeration flags in a 32-bit mask: enumeration value n is bit n. The low byte is the
// compact form that ghost recordings carry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace dravik {

template <class E>
  requires std::is_enum_v<E>
class BitMask {
 public:
  BitMask() = default;
  explicit BitMask(uint32_t mask) : mask(mask) {}

  static uint32_t Bit(E value) { return 1u << static_cast<uint32_t>(value); }

  // Sets or clears each listed flag.
  void SetBits(bool set, std::initializer_list<E> values) {
    for (E v : values) mask = set ? (mask | Bit(v)) : (mask & ~Bit(v));
  }
  // Bit i follows element i (up to 32 elements).
  void SetValues(std::span<const bool> values) {
    for (size_t i = 0; i < values.size() && i < 32; ++i) mask = values[i] ? (mask | (1u << i)) : (mask & ~(1u << i));
  }
  // Every listed flag is set; true for an empty list.
  bool HasBits(std::initializer_list<E> values) const {
    for (E v : values)
      if (!(mask & Bit(v))) return false;
    return true;
  }
  bool Has(E value) const { return mask & Bit(value); }

  uint32_t Mask() const { return mask; }
  uint8_t BitMask8() const { return static_cast<uint8_t>(mask & 0xFF); }
  bool operator==(const BitMask&) const = default;

 private:
  uint32_t mask = 0;
};

}  // namespace dravik
