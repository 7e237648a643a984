/*
 * Turns a record's JSON tree into a query string and back. QueryFromTree flattens each member to
 * text and escapes it; ParseQuery splits the pairs and unescapes them, and TreeFromQuery then
 * gives each text the JSON kind found in a shape tree. The spellings written by ScalarText have to
 * stay among those TreeFromQuery accepts. Escaping comes after a list is joined, and unescaping
 * after the pairs are split, so an escaped "&" never ends a pair.
 */
#include "data/api/wire.h"

#include <charconv>

namespace dravik::api {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char c) { return c == '&' || c == '#' || c == ' ' || c < 0x20 || c == 0x7f; }

// Returns -1 for a character that is no hex digit, which the caller tests before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value that is neither boolean, number nor string gives an empty text.
std::string ScalarText(const Json& value) {
  if (auto b = value.GetBool(); b && value.IsBool()) return *b ? "True" : "False";
  if (auto i = value.GetInt(); i && value.IsInt()) return std::to_string(*i);
  if (value.IsNumber()) return value.Dump();
  if (auto* s = value.GetString()) return *s;
  return {};
}

}  // namespace

std::string EscapeQueryValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    // Without the cast, bytes from 0x80 up could be negative, fall under 0x20 and be escaped; as
    // unsigned they pass unchanged, which keeps UTF-8 text as it is.
    auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      // The high half of the byte comes first: a blank, 0x20, becomes "%20".
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string UnescapeQueryValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // Both digits must lie inside the text. In "a%2" the "%" is at 1 and 1 + 2 is not below 3, so
    // it is copied as it stands.
    if (value[i] == '%' && i + 2 < value.size()) {
      int hi = HexValue(value[i + 1]), lo = HexValue(value[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

std::string QueryFromTree(const Json& tree) {
  std::string query;
  auto* members = tree.Members();
  // A tree that is not an object has no members and gives an empty query.
  if (!members) return query;
  for (auto& [name, value] : *members) {
    std::string text;
    if (auto* items = value.Items()) {
      for (size_t i = 0; i < items->size(); ++i) {
        if (i) text += ',';
        text += ScalarText((*items)[i]);
      }
    } else if (value.IsObject()) {
      text = value.Dump();
    } else {
      text = ScalarText(value);
    }
    // The first pair brings the "?", so a record without members gives an empty string and not a
    // lone "?".
    query += query.empty() ? '?' : '&';
    query += name;
    query += '=';
    query += EscapeQueryValue(text);
  }
  return query;
}

std::map<std::string, std::string> ParseQuery(std::string_view query) {
  std::map<std::string, std::string> result;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    // Splits at the first "=", so "a=1=2" reads as a with the value "1=2". A pair without "=" is a
    // name with an empty value.
    size_t eq = pair.find('=');
    std::string name = UnescapeQueryValue(pair.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : UnescapeQueryValue(pair.substr(eq + 1));
    // emplace leaves an existing entry alone, which is what keeps the first of repeated names.
    // Pairs without a name, as between the signs of "&&", are dropped.
    if (!name.empty()) result.emplace(std::move(name), std::move(value));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return result;
}

// Only names present in the query enter the tree; what a missing field means is left to the
// mapping that reads it. The first value that does not fit ends the read, with the field's name in
// the error when the caller asked for one.
std::optional<Json> TreeFromQuery(const Json& shape, const std::map<std::string, std::string>& query,
                                  std::string* error) {
  Json tree = Json::MakeObject();
  auto fail = [&](const std::string& name, const char* what) -> std::optional<Json> {
    if (error) *error = name + ": " + what;
    return std::nullopt;
  };
  auto* members = shape.Members();
  for (auto& [name, value] : query) {
    const Json* field = nullptr;
    if (members)
      for (auto& [n, v] : *members)
        if (n == name) field = &v;
    if (!field) {
      tree.Set(name, Json(value));  // optional fields absent from the shape read as text
      continue;
    }
    if (field->IsArray()) {
      // Lists travel joined with ","; items read as integers where they are ones.
      Json items = Json::MakeArray();
      std::string_view rest = value;
      // An empty value gives an empty list. "1,,2" gives 1, an empty text and 2, while the
      // trailing comma of "1," adds nothing.
      while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        int64_t n = 0;
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        // The whole item has to be consumed: "12" becomes an integer, while "12a" or a number too
        // large for 64 bits stays text.
        if (ec == std::errc() && p == item.data() + item.size())
          items.Push(Json(n));
        else
          items.Push(Json(item));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      tree.Set(name, std::move(items));
    } else if (field->IsBool()) {
      // Takes the query's own spelling and the JSON one; others, such as "1" or "TRUE", are
      // errors.
      if (value == "True" || value == "true")
        tree.Set(name, Json(true));
      else if (value == "False" || value == "false")
        tree.Set(name, Json(false));
      else
        return fail(name, "expected True or False");
    } else if (field->IsInt()) {
      int64_t n = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // Unlike a list item, a field of its own has no fallback to text: "", "12x" and values
      // beyond 64 bits fail.
      if (ec != std::errc() || p != value.data() + value.size()) return fail(name, "expected an integer");
      tree.Set(name, Json(n));
    } else if (field->IsNumber()) {
      double d = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
      if (ec != std::errc() || p != value.data() + value.size()) return fail(name, "expected a number");
      tree.Set(name, Json(d));
    } else {
      // Strings land here, and so does a nested object, which stays the JSON text that
      // QueryFromTree dumped.
      tree.Set(name, Json(value));
    }
  }
  return tree;
}

}  // namespace dravik::api
