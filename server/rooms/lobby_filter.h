// The filter a random join tests a lobby's rooms with: comparisons of a room's lobby properties with
// integers and quoted texts, joined by AND and OR, with parentheses, for instance
// "C0 >= 0 AND C0 <= 10000 AND C1 = 'GENERATED'". It is parsed and evaluated here, never handed on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/net/room_values.h"

namespace dravik::server::rooms {

class LobbyFilter {
 public:
  static constexpr size_t MAX_DEPTH = 16;
  static constexpr size_t MAX_TERMS = 64;

  // An empty or blank text passes every room. None, with the reason, for a text that is not a filter.
  static std::optional<LobbyFilter> Parse(std::string_view text, std::string* error = nullptr);

  // Whether a room with these lobby properties passes. A key the room lacks compares false, as does
  // a text with a number.
  bool Matches(const dravik::rooms::RoomProperties& lobbyProperties) const;

  enum class Op : uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
  struct Key {
    std::string name;
  };
  using Operand = std::variant<Key, int64_t, std::string>;
  struct Node {
    enum class Kind : uint8_t { All, And, Or, Compare } kind = Kind::All;
    Op op = Op::Eq;
    Operand left, right;
    std::vector<Node> children;
  };

 private:
  Node root;
};

}  // namespace dravik::server::rooms
