// How each kind of field (scalar, enumeration, record, optional, list, map) is adapted to the one
// non-template mapper core in json_fields.cpp. Included by json_fields.h; not for direct use.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "toolbox/core/ordered_map.h"

namespace dravik::json {

namespace detail {
// The scalar adapters live in json_fields.cpp.
Fields::Adapter Scalar(bool& v);
Fields::Adapter Scalar(int32_t& v);
Fields::Adapter Scalar(int64_t& v);
Fields::Adapter Scalar(float& v);
Fields::Adapter Scalar(double& v);
Fields::Adapter Scalar(std::string& v);
Fields::Adapter Scalar(Json& v);

// An error of a nested value placed under its step (".name" or "[3]").
std::string Nest(std::string_view step, const std::string& error);
// Reads and writes a record through its Describe method.
bool ReadRecord(const Json& in, bool strict, const std::function<void(Fields&)>& describe, std::string& error);
Json WriteRecord(const std::function<void(Fields&)>& describe, bool allowNullFields);
std::string EnumError(const Json& in);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Only maps with std::string keys match, because keys become JSON member names; a map with another
// key type ends at the static_assert in For.
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsStringMap<OrderedMap<T>> : std::true_type {};

// Scalar takes non-const references, which rules out conversions between number types: an int16_t
// can't bind to int32_t&, so it does not count as a scalar and is refused at compile time.
template <class T>
concept HasScalar = requires(T& v) { Scalar(v); };
}  // namespace detail

// The first matching branch decides how the type is mapped, and containers call For again on their
// items, so nesting such as a map of lists of records needs no code of its own. The lambdas refer
// to v, so it must stay alive and in place while the adapter is in use.
template <class T>
Fields::Adapter Fields::Adapter::For(T& v) {
  using namespace detail;
  if constexpr (HasScalar<T>) {
    return Scalar(v);
  } else if constexpr (MappedEnum<T>) {
    // A string is matched by name and an integer by the value's number; both must be in the table.
    // A null is neither and fails with EnumError.
    return Adapter{
        .read =
            [&v](const Json& in, bool, std::string& error) {
              std::optional<T> e;
              if (auto* s = in.GetString())
                e = EnumFromString<T>(*s);
              else if (auto n = in.GetInt())
                for (auto& [value, name] : EnumStrings<T>::TABLE)
                  if (static_cast<int64_t>(value) == *n) e = value;
              if (!e) {
                error = EnumError(in);
                return false;
              }
              v = *e;
              return true;
            },
        .write = [&v](bool) { return Json(EnumToString(v)); },
        .isNone = [] { return false; },
    };
  } else if constexpr (Describable<T>) {
    return Adapter{
        .read =
            [&v](const Json& in, bool strict, std::string& error) {
              // Starting from a fresh record keeps old values from showing through where members
              // are missing, and makes a null read as a record with all its defaults, in strict
              // mode too.
              v = T{};
              if (in.IsNull()) return true;
              return ReadRecord(in, strict, [&](Fields& f) { v.Describe(f); }, error);
            },
        .write = [&v](bool allowNull) { return WriteRecord([&](Fields& f) { v.Describe(f); }, allowNull); },
        .isNone = [] { return false; },
    };
  } else if constexpr (IsOptional<T>::value) {
    using U = typename T::value_type;
    return Adapter{
        .read =
            [&v](const Json& in, bool strict, std::string& error) {
              v.reset();
              if (in.IsNull()) return true;
              // The value is read into a local first, so after a failed read the optional is empty
              // and not half filled.
              U item{};
              if (!For(item).read(in, strict, error)) return false;
              v = std::move(item);
              return true;
            },
        .write = [&v](bool allowNull) { return v ? For(*v).write(allowNull) : Json(); },
        .isNone = [&v] { return !v.has_value(); },
        .skipWhenNone = true,
    };
  } else if constexpr (IsVector<T>::value) {
    using U = typename T::value_type;
    return Adapter{
        .read =
            [&v](const Json& in, bool strict, std::string& error) {
              v.clear();
              if (in.IsNull()) return true;
              auto* items = in.Items();
              if (!items) {
                error = "expected an array";
                return false;
              }
              v.reserve(items->size());
              for (size_t i = 0; i < items->size(); ++i) {
                U item{};
                std::string e;
                if (!For(item).read((*items)[i], strict, e)) {
                  // The item's index becomes a path step: for the list [1, "x"] of int32 the error
                  // is "[1]: expected an integer, got a string", and the enclosing field puts its
                  // name in front. Items read before the failure stay in the list.
                  error = Nest("[" + std::to_string(i) + "]", e);
                  return false;
                }
                v.push_back(std::move(item));
              }
              return true;
            },
        .write =
            [&v](bool allowNull) {
              Json out = Json::MakeArray();
              // The forwarding reference also binds the temporary proxies that a std::vector<bool>
              // yields; the copy below turns them into a plain bool an adapter can refer to.
              for (auto&& element : v) {
                U item = element;  // a copy: list items are written by the same adapters, which take a reference
                auto a = For(item);
                // Skipped items close up, so positions are not kept: 1, none, 3 is written as [1,
                // 3].
                if (a.skipWhenNone && a.isNone()) continue;
                out.Push(a.write(allowNull));
              }
              return out;
            },
        .isNone = [&v] { return v.empty(); },
    };
  } else if constexpr (IsStringMap<T>::value) {
    using U = typename T::mapped_type;
    return Adapter{
        .read =
            [&v](const Json& in, bool strict, std::string& error) {
              v.clear();
              if (in.IsNull()) return true;
              auto* members = in.Members();
              if (!members) {
                error = "expected an object";
                return false;
              }
              // A null member is left to the item's own adapter: with optional items the key is
              // kept with an empty value, with numbers the whole read fails.
              for (auto& [key, value] : *members) {
                U item{};
                std::string e;
                if (!For(item).read(value, strict, e)) {
                  error = Nest("." + key, e);
                  return false;
                }
                v.insert_or_assign(key, std::move(item));
              }
              return true;
            },
        .write =
            [&v](bool allowNull) {
              Json out = Json::MakeObject();
              for (auto& [key, value] : v) {
                auto a = For(value);
                // Keys holding an empty std::optional are dropped, while an empty nested list is
                // still written as [].
                if (a.skipWhenNone && a.isNone()) continue;
                out.Set(key, a.write(allowNull));
              }
              return out;
            },
        .isNone = [&v] { return v.empty(); },
    };
  } else {
    // The condition depends on T, so it is evaluated only for a type that reaches this branch and
    // does not break the build for the mapped ones.
    static_assert(sizeof(T) == 0, "this type has no JSON mapping: give it a Describe method or an EnumStrings table");
  }
}

template <class T>
std::optional<T> FromTree(const Json& tree, bool strict, std::string* error) {
  T value{};
  std::string e;
  bool ok;
  if constexpr (Describable<T>)  // at the top, a record must be an object (null is not a record)
    ok = detail::ReadRecord(tree, strict, [&](Fields& f) { value.Describe(f); }, e);
  else
    ok = Fields::Adapter::For(value).read(tree, strict, e);
  if (!ok) {
    // Only a leading dot is dropped; the path of a top-level list keeps its bracket, as in
    // "[2].speed: missing". The partly read value is thrown away.
    if (error) *error = e.starts_with('.') ? e.substr(1) : e;
    return std::nullopt;
  }
  return value;
}

// The value is taken by non-const reference because Describe and the adapters need one, though
// writing goes only from it to the tree. At the top nothing can be left out: an empty
// std::optional becomes null and an empty list [].
template <class T>
Json ToTree(T& value, bool allowNullFields) {
  return Fields::Adapter::For(value).write(allowNullFields);
}

}  // namespace dravik::json
