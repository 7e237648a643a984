// A JSON tree that keeps object members in their order. Parsing is strict and bounded (depth and
// size), so hostile text gives an error, never a crash or a hang. Integers that fit in 64 bits stay
// integers; other numbers are doubles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dravik {

struct JsonLimits {
  size_t maxDepth = 64;
  size_t maxBytes = 64u << 20;
};

class Json {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool v) : value(v) {}
  Json(int v) : value(static_cast<int64_t>(v)) {}
  Json(int64_t v) : value(v) {}
  Json(double v) : value(v) {}
  Json(std::string v) : value(std::move(v)) {}
  Json(std::string_view v) : value(std::string(v)) {}
  Json(const char* v) : value(std::string(v)) {}
  static Json MakeArray() {
    Json j;
    j.value = std::vector<Json>();
    return j;
  }
  static Json MakeObject() {
    Json j;
    j.value = std::vector<Member>();
    return j;
  }

  Kind GetKind() const { return static_cast<Kind>(value.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsBool() const { return GetKind() == Kind::Bool; }
  bool IsInt() const { return GetKind() == Kind::Int; }
  bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }

  // Values; each returns nothing when the kind does not match (a float reads as an integer only when whole).
  std::optional<bool> GetBool() const;
  std::optional<int64_t> GetInt() const;
  std::optional<double> GetDouble() const;
  const std::string* GetString() const;

  // Arrays.
  const std::vector<Json>* Items() const;
  std::vector<Json>* Items();
  void Push(Json item);  // turns null into an array first

  // Objects, in member order.
  const std::vector<Member>* Members() const;
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  // Sets a member, keeping its place if it exists, else appending. Turns null into an object first.
  Json& Set(std::string key, Json member);
  bool Remove(std::string_view key);

  size_t Size() const;  // items or members; 0 for other kinds

  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr, JsonLimits limits = {});
  // Compact, or indented by two spaces. Floats are written in their shortest exact form.
  std::string Dump(bool pretty = false) const;

  bool operator==(const Json&) const = default;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<Json>, std::vector<Member>> value;
};

}  // namespace dravik
