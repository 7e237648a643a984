// The JSON mapping of records. A record lists its fields once, in its Describe method, and one
// mapper reads and writes them all in that order:
//
//   struct DataAttributionEventToken {
//     std::string id;
//     std::string token;
//     void Describe(json::Fields& f) { f("id", id)("token", token); }
//   };
//
// Writing: fields come out in declaration order; Omitted fields never; an empty std::optional never.
// A list or map counts as "none" when empty: an Optional one (or any one, with allowNullFields) is
// then left out, otherwise it is written as [] or {}. Empty std::optional items of a list are skipped.
// Use std::optional<std::vector<T>> where "none" and "empty" must differ on the wire.
// Reading: members come by name, in any order; unknown members are ignored. A missing Required field
// is an error in strict mode; otherwise, and for Optional fields, the field keeps its default. A JSON
// null reads as none/empty for optionals, strings, lists, maps and records, and is an error for
// numbers, booleans and enumerations. A wrong type, an out-of-range number or an unknown enumeration
// value is an error with its path, in both modes. Omitted fields are neither read nor written.
// Enumerations are written as their string (see EnumStrings below) and read from it or from their number.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolbox/core/ordered_map.h"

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
  // The first error, relative to this object: ".cars[3].speed: expected a number", or a bare message.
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
  // A map kept in the document's order.
  template <class T>
  Fields& operator()(std::string_view name, OrderedMap<T>& v, Presence p = Presence::Required) {
    return Value(name, p, Adapter::For(v));
  }

  // How a value of some type is read from and written to a JSON value; the core calls these.
  // read() reports either a bare message or one under a relative path (starting with '.' or '[').
  struct Adapter {
    std::function<bool(const Json& in, bool strict, std::string& error)> read;
    std::function<Json(bool allowNullFields)> write;
    std::function<bool()> isNone;  // an empty optional or an empty list/map
    bool skipWhenNone = false;     // std::optional: an empty one is never written

    template <class T>
    static Adapter For(T& v);
  };

 private:
  Fields& Value(std::string_view name, Presence p, const Adapter& adapter);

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

// Any mapped value from a tree: a record, a list of records, a map, a scalar.
template <class T>
std::optional<T> FromTree(const Json& tree, bool strict = true, std::string* error = nullptr);
template <class T>
Json ToTree(T& value, bool allowNullFields = false);

// A record (or a list of them) from JSON text; none, with the reason in *error, on any failure.
template <class T>
std::optional<T> Parse(std::string_view text, bool strict = true, std::string* error = nullptr) {
  std::string parseError;
  auto tree = Json::Parse(text, &parseError);
  if (!tree) {
    if (error) *error = parseError;
    return std::nullopt;
  }
  return FromTree<T>(*tree, strict, error);
}

template <class T>
std::string ToJson(T& value, bool pretty = false, bool allowNullFields = false) {
  return ToTree(value, allowNullFields).Dump(pretty);
}

}  // namespace dravik::json

#include "toolbox/json_fields_adapters.h"
