/*
 * Parses JSON text into a tree, reads and edits that tree, and writes it back as text. Parse
 * checks the size, then lets nlohmann read the text and send events to TreeBuilder, which keeps
 * one frame for each open array or object and hands a finished node to its parent. Dump walks the
 * tree through DumpTo, in member order. A tree owns its nodes by value, so the pointers and
 * references handed out point into it, and an edit can end them.
 */
#include "engine/io/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace dravik {

std::optional<bool> Json::GetBool() const {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  return std::nullopt;
}

std::optional<int64_t> Json::GetInt() const {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double LIMIT = 9223372036854775808.0;
    // -2^63 itself fits, so the lower bound is inclusive and the upper is not. The range must be
    // tested before the cast, which is undefined for a value that does not fit.
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -LIMIT && *d < LIMIT) return static_cast<int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> Json::GetDouble() const {
  if (auto* d = std::get_if<double>(&value)) return *d;
  // Integers beyond 2^53 may be rounded here.
  if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  return std::nullopt;
}

const std::string* Json::GetString() const { return std::get_if<std::string>(&value); }

const std::vector<Json>* Json::Items() const { return std::get_if<std::vector<Json>>(&value); }
std::vector<Json>* Json::Items() { return std::get_if<std::vector<Json>>(&value); }

// An item pushed onto a kind other than null or array is dropped, whereas Set replaces such a
// value.
void Json::Push(Json item) {
  if (IsNull()) value = std::vector<Json>();
  if (auto* items = Items()) items->push_back(std::move(item));
}

const std::vector<Json::Member>* Json::Members() const { return std::get_if<std::vector<Member>>(&value); }

const Json* Json::Find(std::string_view key) const {
  if (auto* members = Members())
    for (auto& [k, v] : *members)
      if (k == key) return &v;
  return nullptr;
}

// Casting const away is sound because this overload is only chosen for a tree that may be changed.
Json* Json::Find(std::string_view key) { return const_cast<Json*>(std::as_const(*this).Find(key)); }

// The reference returned points into the member list, so a later Set that appends, or a Remove,
// can invalidate it.
Json& Json::Set(std::string key, Json member) {
  if (IsNull()) value = std::vector<Member>();
  auto* members = std::get_if<std::vector<Member>>(&value);
  if (!members) {
    // Setting a member on a non-object replaces it with an object, as a tree builder expects.
    value = std::vector<Member>();
    members = std::get_if<std::vector<Member>>(&value);
  }
  for (auto& [k, v] : *members)
    if (k == key) return v = std::move(member);
  members->emplace_back(std::move(key), std::move(member));
  return members->back().second;
}

bool Json::Remove(std::string_view key) {
  auto* members = std::get_if<std::vector<Member>>(&value);
  if (!members) return false;
  for (auto it = members->begin(); it != members->end(); ++it)
    if (it->first == key) {
      // Erasing shifts the later members down and keeps their order. Set never adds a name twice,
      // so the first match is the only one.
      members->erase(it);
      return true;
    }
  return false;
}

size_t Json::Size() const {
  if (auto* items = Items()) return items->size();
  if (auto* members = Members()) return members->size();
  return 0;
}

namespace {

// Builds our tree from nlohmann's SAX events, refusing depth beyond the limit and duplicate members.
class TreeBuilder {
 public:
  using Base = nlohmann::json;
  explicit TreeBuilder(size_t maxDepth) : maxDepth(maxDepth) {}

  bool null() { return Put(Json()); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(Base::number_integer_t v) { return Put(Json(static_cast<int64_t>(v))); }
  // nlohmann reports non-negative integers here. 9223372036854775807 stays an integer; one more
  // becomes a double.
  bool number_unsigned(Base::number_unsigned_t v) {
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Put(Json(static_cast<int64_t>(v)));
    return Put(Json(static_cast<double>(v)));
  }
  bool number_float(Base::number_float_t v, const Base::string_t&) {
    if (!std::isfinite(v)) return Fail("number out of range");
    return Put(Json(static_cast<double>(v)));
  }
  bool string(Base::string_t& v) { return Put(Json(std::move(v))); }
  bool binary(Base::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(size_t) { return Open(Json::MakeObject()); }
  bool key(Base::string_t& k) {
    auto& frame = stack.back();
    // insert copies the name into the set, so k is still whole for the move below.
    if (!frame.keys.insert(k).second) return Fail("duplicate member \"" + k + "\"");
    frame.pendingKey = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(Json::MakeArray()); }
  bool end_array() { return Close(); }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // nlohmann's message carries its own prefix; keep only what was wrong and where.
    std::string what = e.what();
    auto cut = what.find("syntax error");
    // Without that phrase, as with other kinds of error, the whole message is kept.
    error = cut == std::string::npos ? what : what.substr(cut);
    error += " (at byte " + std::to_string(position) + ")";
    return false;
  }

  std::optional<Json> result;
  std::string error;

 private:
  // One open array or object. For an object, pendingKey is the name read last, waiting for its
  // value, and keys holds the names seen so far.
  struct Frame {
    Json node;
    std::string pendingKey;
    std::unordered_set<std::string> keys;
  };

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  // Every finished value passes through here, scalar or container. With no frame open it is the
  // root; otherwise it joins the innermost frame.
  bool Put(Json v) {
    if (stack.empty()) {
      result = std::move(v);
      return true;
    }
    auto& frame = stack.back();
    if (frame.node.IsArray())
      frame.node.Items()->push_back(std::move(v));
    else
      frame.node.Set(std::move(frame.pendingKey), std::move(v));
    return true;
  }
  // The root container counts as level one: with maxDepth 2, [[1]] parses, and the third bracket
  // of [[[1]]] fails.
  bool Open(Json node) {
    if (stack.size() >= maxDepth) return Fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    stack.push_back(Frame{std::move(node), {}, {}});
    return true;
  }
  // The pop must come before Put, so that Put sees the parent, or an empty stack when the root
  // closes. The node is moved out first because the pop destroys its frame.
  bool Close() {
    Json node = std::move(stack.back().node);
    stack.pop_back();
    return Put(std::move(node));
  }

  size_t maxDepth;
  std::vector<Frame> stack;
};

void DumpString(const std::string& s, std::string& out) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  out += '"';
}

void DumpFloat(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";  // JSON has no infinities or NaN
    return;
  }
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, and
  // 32 characters are enough for it. So 2.0 comes out as 2 and gets its .0 below, while 1e+30 is
  // left alone.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  out += text;
  // A whole float keeps a fraction so it reads back as a float.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void Indent(std::string& out, bool pretty, int depth) {
  if (!pretty) return;
  out += '\n';
  out.append(static_cast<size_t>(depth) * 2, ' ');
}

}  // namespace

// error may be null and is written only on failure. The size is tested before the parser sees the
// text.
std::optional<Json> Json::Parse(std::string_view text, std::string* error, JsonLimits limits) {
  auto fail = [&](std::string message) -> std::optional<Json> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes)
    return fail("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(limits.maxBytes));
  TreeBuilder builder(limits.maxDepth);
  // The last argument makes the parse strict: anything but white space after the value is an
  // error. A handler that returns false stops the parse and leaves its reason in builder.error.
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok || !builder.result) return fail(builder.error.empty() ? "malformed JSON" : builder.error);
  return std::move(builder.result);
}

namespace {
// Each case runs only for its own kind, so the pointers it follows are not null and the value_or
// fallbacks are not used.
void DumpTo(const Json& j, std::string& out, bool pretty, int depth) {
  switch (j.GetKind()) {
    case Json::Kind::Null: out += "null"; break;
    case Json::Kind::Bool: out += j.GetBool().value_or(false) ? "true" : "false"; break;
    case Json::Kind::Int: out += std::to_string(j.GetInt().value_or(0)); break;
    case Json::Kind::Float: DumpFloat(j.GetDouble().value_or(0), out); break;
    case Json::Kind::String: DumpString(*j.GetString(), out); break;
    case Json::Kind::Array: {
      auto& items = *j.Items();
      out += '[';
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        Indent(out, pretty, depth + 1);
        DumpTo(items[i], out, pretty, depth + 1);
      }
      // The closing bracket goes on its own line at the parent's depth. An empty array stays []
      // even in pretty form.
      if (!items.empty()) Indent(out, pretty, depth);
      out += ']';
      break;
    }
    case Json::Kind::Object: {
      auto& members = *j.Members();
      out += '{';
      for (size_t i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        Indent(out, pretty, depth + 1);
        DumpString(members[i].first, out);
        out += pretty ? ": " : ":";
        DumpTo(members[i].second, out, pretty, depth + 1);
      }
      if (!members.empty()) Indent(out, pretty, depth);
      out += '}';
      break;
    }
  }
}
}  // namespace

std::string Json::Dump(bool pretty) const {
  std::string out;
  DumpTo(*this, out, pretty, 0);
  return out;
}

}  // namespace dravik
