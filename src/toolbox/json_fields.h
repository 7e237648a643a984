// The JSON mapping of records. A record lists its fields once, in its Describe method, and one
// mapper reads and writes them all in that order:
//
//   struct DataAttributionEventToken {
//     std::string id;
//     std::string token;
//     void Describe(json::Fields& f) { f("id", id)("token", token); }
//   };
//
// Writing: fields come out in declaration order; Omitted fields never; Optional fields and
// std::optional fields only when they hold a value (or, for lists and maps, when not empty/none).
// Reading: a missing Required field is an error in strict mode; Optional ones keep their defaults.
// A wrong type, an out-of-range number or an unknown enumeration string is an error with its path.
// Enumerations map through their string table (see EnumStrings below).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/io/json.h"

namespace dravik::json {

enum class Presence { Required, Optional, Omitted };

class Fields;

template <class R>
concept Describable = requires(R& r, Fields& f) { r.Describe(f); };

// Names of an enumeration's values, for the wire: specialise for each enumeration with
//   template <> struct EnumStrings<CarTier> { static constexpr std::pair<CarTier, std::string_view> TABLE[] = {...}; };
template <class E>
struct EnumStrings;

template <class E>
concept MappedEnum = std::is_enum_v<E> && requires { EnumStrings<E>::TABLE; };

template <MappedEnum E>
std::string_view EnumToString(E value) {
  for (auto& [v, s] : EnumStrings<E>::TABLE)
    if (v == value) return s;
  return {};
}

template <MappedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
  for (auto& [v, s] : EnumStrings<E>::TABLE)
    if (s == text) return v;
  return std::nullopt;
}

// One mapper for reading and writing. The templates only adapt a type to the non-template core.
class Fields {
 public:
  // A mapper that writes into an object.
  static Fields Writer(Json& out, bool allowNullFields = false);
  // A mapper that reads from an object; strict: missing required fields are errors.
  static Fields Reader(const Json& in, bool strict);

  bool IsReading() const { return reading; }
  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }

  Fields& operator()(std::string_view name, bool& v, Presence p = Presence::Required);
  Fields& operator()(std::string_view name, int32_t& v, Presence p = Presence::Required);
  Fields& operator()(std::string_view name, int64_t& v, Presence p = Presence::Required);
  Fields& operator()(std::string_view name, float& v, Presence p = Presence::Required);
  Fields& operator()(std::string_view name, double& v, Presence p = Presence::Required);
  Fields& operator()(std::string_view name, std::string& v, Presence p = Presence::Required);
  // A raw JSON member kept as it is.
  Fields& operator()(std::string_view name, Json& v, Presence p = Presence::Required);

  template <MappedEnum E>
  Fields& operator()(std::string_view name, E& v, Presence p = Presence::Required) {
    return Value(name, p, Adapter::For(v));
  }
  template <Describable R>
  Fields& operator()(std::string_view name, R& v, Presence p = Presence::Required) {
    return Value(name, p, Adapter::For(v));
  }
  template <class T>
  Fields& operator()(std::string_view name, std::optional<T>& v, Presence p = Presence::Optional) {
    return Value(name, p, Adapter::For(v));
  }
  template <class T>
  Fields& operator()(std::string_view name, std::vector<T>& v, Presence p = Presence::Required) {
    return Value(name, p, Adapter::For(v));
  }
  template <class T>
  Fields& operator()(std::string_view name, std::map<std::string, T>& v, Presence p = Presence::Required) {
    return Value(name, p, Adapter::For(v));
  }

  // How a value of some type is read from and written to a JSON value; the core calls these.
  struct Adapter {
    std::function<bool(const Json& in, bool strict, std::string& error)> read;
    std::function<Json(bool allowNullFields)> write;
    std::function<bool()> isNone;  // an empty optional or a none list/map: skipped when writing Optional fields

    template <class T>
    static Adapter For(T& v);
  };

 private:
  Fields& Value(std::string_view name, Presence p, Adapter adapter);

  bool reading = false;
  bool strict = false;
  bool allowNull = false;
  Json* out = nullptr;
  const Json* in = nullptr;
  std::string error;
};

// Reads a whole record from JSON text or a tree. An error (with a path such as "cars[3].stats.speed")
// leaves the record unspecified and returns false.
bool ReadJson(const Json& in, bool strict, const std::function<void(Fields&)>& describe, std::string& error);
Json WriteJson(const std::function<void(Fields&)>& describe, bool allowNullFields = false);

template <Describable R>
std::optional<R> Parse(std::string_view text, bool strict = true, std::string* error = nullptr) {
  std::string parseError;
  auto tree = Json::Parse(text, &parseError);
  if (!tree) {
    if (error) *error = parseError;
    return std::nullopt;
  }
  R record{};
  std::string e;
  if (!ReadJson(*tree, strict, [&](Fields& f) { record.Describe(f); }, e)) {
    if (error) *error = e;
    return std::nullopt;
  }
  return record;
}

template <Describable R>
std::string ToJson(R& record, bool pretty = false, bool allowNullFields = false) {
  return WriteJson([&](Fields& f) { record.Describe(f); }, allowNullFields).Dump(pretty);
}

}  // namespace dravik::json

#include "toolbox/json_fields_adapters.h"
