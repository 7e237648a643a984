// Byte buffers as the engine passes them around, and an outcome type for work that can fail on
// outside input: a value, or a message that says what was wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/errors.h"

namespace dravik {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string ToText(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

// The message of a failed Result.
struct Failure {
  std::string message;
};

// Either a value or a failure. Reading the value of a failure throws EngineError with its message.
template <class T>
class Result {
 public:
  Result(T value) : content(std::move(value)) {}
  Result(Failure failure) : content(std::move(failure)) {}

  bool Ok() const { return content.index() == 0; }
  explicit operator bool() const { return Ok(); }
  const T& Value() const& { return Checked(); }
  T& Value() & { return const_cast<T&>(Checked()); }
  T&& Value() && { return std::move(const_cast<T&>(Checked())); }
  const T* operator->() const { return &Checked(); }
  const T& operator*() const { return Checked(); }
  // Empty when it succeeded.
  const std::string& Error() const {
    static const std::string EMPTY;
    return Ok() ? EMPTY : std::get<1>(content).message;
  }

 private:
  const T& Checked() const {
    if (!Ok()) throw EngineError(std::get<1>(content).message);
    return std::get<0>(content);
  }
  std::variant<T, Failure> content;
};

}  // namespace dravik
