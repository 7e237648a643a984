// One analytics event as every back-end receives it: a name, an optional number, an optional text and
// an optional ordered parameter list. The parameter list is shared between the back-ends and never
// changed after sending.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dravik {

// A parameter's value; the type matters, since some back-ends send each type as a different kind.
// Enumerations travel as their member name.
using AnalyticsValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

struct AnalyticsParam {
  std::string key;
  AnalyticsValue value;
};

// Parameters in insertion order. Add appends; keys are expected to be unique.
class AnalyticsParams {
 public:
  AnalyticsParams& Add(std::string key, AnalyticsValue value);
  AnalyticsParams& Add(std::string key, const char* text) { return Add(std::move(key), std::string(text)); }
  AnalyticsParams& Append(const AnalyticsParams& other);
  const AnalyticsValue* Find(std::string_view key) const;
  const std::vector<AnalyticsParam>& Entries() const { return entries; }
  std::vector<AnalyticsParam>& Entries() { return entries; }
  bool Empty() const { return entries.empty(); }
  size_t Size() const { return entries.size(); }

 private:
  std::vector<AnalyticsParam> entries;
};

using SharedParams = std::shared_ptr<const AnalyticsParams>;

struct AnalyticsEvent {
  std::string name;
  std::optional<double> value;
  std::optional<std::string> text;
  SharedParams data;      // null: no parameters at all (an empty list is a present, empty one)
  double timestamp = 0;   // real seconds when it was handed to a back-end
};

// "True"/"False", the way booleans travel as text.
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace dravik
