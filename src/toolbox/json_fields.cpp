/*
 * Core of the JSON mapper: a record's describe function runs over one Fields object that either
 * reads members from a JSON object or writes them into one. Each field call wraps its variable in
 * an adapter and goes through Value, which finds or sets the member and lets the adapter convert
 * it. The first error is kept in the Fields object and turns the later field calls into no-ops, so
 * describe needs no checks of its own. Adapters and Fields hold references and pointers to the
 * record and the JSON, which must outlive them.
 */
#include "toolbox/json_fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace dravik::json {

namespace {

constexpr const char* KindName(Json::Kind kind) {
  switch (kind) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Bool: return "a boolean";
    case Json::Kind::Int: return "an integer";
    case Json::Kind::Float: return "a number";
    case Json::Kind::String: return "a string";
    case Json::Kind::Array: return "an array";
    case Json::Kind::Object: return "an object";
  }
  return "?";
}

// The kind names carry their article to complete this sentence, as in "expected a boolean, got a
// string".
std::string Expected(const char* what, const Json& got) {
  return fmt::format("expected {}, got {}", what, KindName(got.GetKind()));
}

// An adapter for a value that is never none: `convert` gives the value the JSON holds, or none with
// what was wrong in `error`; `toJson` writes the value back.
template <class T, class Convert, class ToJson>
Fields::Adapter Present(T& v, Convert convert, ToJson toJson) {
  // The lambdas capture the field by reference, so an adapter must not outlive it. The field is
  // assigned only after a successful conversion; a failed read leaves its old value.
  return Fields::Adapter{
      .read =
          [&v, convert](const Json& in, bool, std::string& error) {
            std::optional<T> got = convert(in, error);
            if (got) v = std::move(*got);
            return got.has_value();
          },
      .write = [&v, toJson](bool) { return toJson(v); },
      .isNone = [] { return false; },
  };
}

template <class I>
Fields::Adapter Integer(I& v, const char* typeName) {
  return Present(
      v,
      [typeName](const Json& in, std::string& error) -> std::optional<I> {
        // A number that GetInt can't give gets its own message, since "got a number" alone would
        // not tell what is wrong with it.
        auto n = in.GetInt();
        if (!n) {
          error = in.IsNumber() ? fmt::format("expected a whole number for {}", typeName) : Expected("an integer", in);
          return std::nullopt;
        }
        // The range is checked on the 64-bit value before the cast: 3000000000 read into an int32
        // is an error instead of a wrapped negative number. For int64 the check always passes.
        if (*n < std::numeric_limits<I>::min() || *n > std::numeric_limits<I>::max()) {
          error = fmt::format("{} is out of range for {}", *n, typeName);
          return std::nullopt;
        }
        return static_cast<I>(*n);
      },
      [](I n) { return Json(static_cast<int64_t>(n)); });
}

// The double nearest to a float's shortest decimal form, so 0.1f is written as 0.1.
double FloatToWire(float f) {
  if (!std::isfinite(f)) return f;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  double d = f;
  // Reading the same short digits back as a double gives 0.1, where widening 0.1f directly would
  // give 0.10000000149011612.
  std::from_chars(buffer, end, d);
  return d;
}

}  // namespace

namespace detail {

// An error that already starts with a path is joined directly, a bare message after a colon:
// ".cars" and "[3]: missing" give ".cars[3]: missing", while ".speed" and "expected a number" give
// ".speed: expected a number". Bare messages must therefore not start with '.' or '['.
std::string Nest(std::string_view step, const std::string& error) {
  if (error.starts_with('.') || error.starts_with('[')) return std::string(step) + error;
  return std::string(step) + ": " + error;
}

std::string EnumError(const Json& in) {
  if (auto* s = in.GetString()) return fmt::format("unknown value \"{}\"", *s);
  if (auto n = in.GetInt()) return fmt::format("unknown value {}", *n);
  return Expected("an enumeration name", in);
}

// The reader has failed already when the JSON is not an object, and describe is then not run at
// all. After a later failure the fields read before it keep their new values, so callers must
// discard the record.
bool ReadRecord(const Json& in, bool strict, const std::function<void(Fields&)>& describe, std::string& error) {
  auto f = Fields::Reader(in, strict);
  if (!f.Failed()) describe(f);
  if (!f.Failed()) return true;
  error = f.Error();
  return false;
}

Json WriteRecord(const std::function<void(Fields&)>& describe, bool allowNullFields) {
  Json out = Json::MakeObject();
  auto f = Fields::Writer(out, allowNullFields);
  describe(f);
  return out;
}

Fields::Adapter Scalar(bool& v) {
  return Present(
      v,
      [](const Json& in, std::string& error) -> std::optional<bool> {
        auto b = in.GetBool();
        if (!b) error = Expected("a boolean", in);
        return b;
      },
      [](bool b) { return Json(b); });
}

Fields::Adapter Scalar(int32_t& v) { return Integer(v, "int32"); }
Fields::Adapter Scalar(int64_t& v) { return Integer(v, "int64"); }

Fields::Adapter Scalar(float& v) {
  return Present(
      v,
      [](const Json& in, std::string& error) -> std::optional<float> {
        auto d = in.GetDouble();
        if (!d) {
          error = Expected("a number", in);
          return std::nullopt;
        }
        // Checked before the cast, because converting a double beyond the float range is undefined
        // behaviour: 1e39 is refused, as the largest float is about 3.4e38.
        if (std::abs(*d) > std::numeric_limits<float>::max()) {
          error = fmt::format("{} is out of range for float", *d);
          return std::nullopt;
        }
        return static_cast<float>(*d);
      },
      [](float f) { return Json(FloatToWire(f)); });
}

Fields::Adapter Scalar(double& v) {
  return Present(
      v,
      [](const Json& in, std::string& error) -> std::optional<double> {
        auto d = in.GetDouble();
        if (!d) error = Expected("a number", in);
        return d;
      },
      [](double d) { return Json(d); });
}

// A null reads as the empty string.
Fields::Adapter Scalar(std::string& v) {
  return Present(
      v,
      [](const Json& in, std::string& error) -> std::optional<std::string> {
        if (in.IsNull()) return std::string();
        auto* s = in.GetString();
        if (!s) {
          error = Expected("a string", in);
          return std::nullopt;
        }
        return *s;
      },
      [](const std::string& s) { return Json(s); });
}

// A raw member accepts whatever is there, so its read can't fail. It counts as none while it holds
// null: an Optional one is then left out, a Required one is written as null unless allowNull is
// set.
Fields::Adapter Scalar(Json& v) {
  return Fields::Adapter{
      .read =
          [&v](const Json& in, bool, std::string&) {
            v = in;
            return true;
          },
      .write = [&v](bool) { return v; },
      .isNone = [&v] { return v.IsNull(); },
  };
}

}  // namespace detail

Fields Fields::Writer(Json& out, bool allowNullFields) {
  Fields f;
  // An object passed in keeps the members it has and the fields are added to it; anything else is
  // replaced by an empty object.
  if (!out.IsObject()) out = Json::MakeObject();
  f.out = &out;
  f.allowNull = allowNullFields;
  return f;
}

Fields Fields::Reader(const Json& in, bool strict) {
  Fields f;
  f.reading = true;
  f.strict = strict;
  f.in = &in;
  // With the error set here, each field call returns at once and never calls Find on a value that
  // is not an object.
  if (!in.IsObject()) f.error = Expected("an object", in);
  return f;
}

Fields& Fields::operator()(std::string_view name, bool& v, Presence p) { return Value(name, p, detail::Scalar(v)); }
Fields& Fields::operator()(std::string_view name, int32_t& v, Presence p) { return Value(name, p, detail::Scalar(v)); }
Fields& Fields::operator()(std::string_view name, int64_t& v, Presence p) { return Value(name, p, detail::Scalar(v)); }
Fields& Fields::operator()(std::string_view name, float& v, Presence p) { return Value(name, p, detail::Scalar(v)); }
Fields& Fields::operator()(std::string_view name, double& v, Presence p) { return Value(name, p, detail::Scalar(v)); }
Fields& Fields::operator()(std::string_view name, std::string& v, Presence p) {
  return Value(name, p, detail::Scalar(v));
}
Fields& Fields::operator()(std::string_view name, Json& v, Presence p) { return Value(name, p, detail::Scalar(v)); }

Fields& Fields::Value(std::string_view name, Presence p, const Adapter& adapter) {
  // Since the first error stops the rest, the one reported is the first in the record's
  // declaration order, not in the order of the JSON text.
  if (p == Presence::Omitted || Failed()) return *this;
  if (reading) {
    const Json* member = in->Find(name);
    if (!member) {
      // Outside strict mode a missing member leaves the variable untouched, so its initial value
      // serves as the default.
      if (strict && p == Presence::Required) error = fmt::format(".{}: missing", name);
      return *this;
    }
    std::string e;
    if (!adapter.read(*member, strict, e)) error = detail::Nest(fmt::format(".{}", name), e);
    return *this;
  }
  if (adapter.isNone()) {
    // An empty Required list gets past this and is written as [], an Optional one is left out. An
    // empty std::optional is left out even when Required, through skipWhenNone. Despite its name,
    // allowNull drops none values and does not write nulls.
    if (adapter.skipWhenNone || p == Presence::Optional || allowNull) return *this;
  }
  out->Set(std::string(name), adapter.write(allowNull));
  return *this;
}

bool ReadJson(const Json& in, bool strict, const std::function<void(Fields&)>& describe, std::string& error) {
  if (detail::ReadRecord(in, strict, describe, error)) return true;
  // The leading dot is needed while Nest joins the steps and is dropped only here, at the top:
  // ".cars[3].speed" becomes "cars[3].speed".
  if (error.starts_with('.')) error.erase(0, 1);
  return false;
}

Json WriteJson(const std::function<void(Fields&)>& describe, bool allowNullFields) {
  return detail::WriteRecord(describe, allowNullFields);
}

}  // namespace dravik::json
