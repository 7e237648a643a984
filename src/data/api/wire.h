// How a request record travels: as a query string, a JSON body, a JSON array of one, or a form of its
// own. Each record declares its form; the client writes it and the server reads it back with the same
// rules, so both sides agree byte for byte.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik::api {

inline constexpr std::string_view CONTENT_TYPE_JSON = "application/json";
inline constexpr std::string_view CONTENT_TYPE_BINARY = "application/octet-stream";

using Headers = std::vector<std::pair<std::string, std::string>>;

// The parts of an HTTP request a record contributes.
struct WireRequest {
  std::string query;                       // appended to the path; starts with "?" when not empty
  std::optional<std::string> body;         // none: no body and no content type
  std::optional<std::string> contentType;  // set whenever there is a body
  Headers headers;                         // extra headers of the record
};

enum class RequestForm {
  None,       // no parameters
  Query,      // every field as name=value in the query
  JsonBody,   // the record as one JSON object
  JsonArray,  // a JSON array holding the record as its one element
  Custom,     // the record writes itself: WireRequest Wire() const
};

// Escapes what would change a query's shape: "&", "#", blanks and control bytes become %XX (upper-case
// hex). Everything else stays byte-identical, "%" and "=" included, so ordinary values sign as they read.
std::string EscapeQueryValue(std::string_view value);
// Undoes any %XX (either case); a "%" without two hex digits stays as it is.
std::string UnescapeQueryValue(std::string_view value);

// "?a=1&b=True" from a record's fields in order: numbers in decimal, booleans True/False, strings
// (and enumeration names) escaped as above, lists as their items joined with ",". Empty optional
// fields are left out.
std::string QueryFromTree(const Json& tree);
// name -> value of a query ("?" optional), values unescaped. Repeated names keep the first.
std::map<std::string, std::string> ParseQuery(std::string_view query);
// Reads query values into a record's shape: the record's defaults tell each field's JSON kind.
// Unknown names are ignored; a value that does not fit its kind is an error.
std::optional<Json> TreeFromQuery(const Json& shape, const std::map<std::string, std::string>& query,
                                  std::string* error);

template <class R>
concept HasForm = requires { R::FORM; };

// The wire parts of a record, by its form.
template <HasForm R>
WireRequest ToWire(const R& record) {
  if constexpr (R::FORM == RequestForm::Custom) {
    return record.Wire();
  } else {
    // The mapping visits a record's fields both ways, so it walks a copy.
    R copy = record;
    WireRequest wire;
    if constexpr (R::FORM == RequestForm::Query) {
      wire.query = QueryFromTree(json::ToTree(copy));
    } else if constexpr (R::FORM == RequestForm::JsonBody) {
      wire.body = json::ToJson(copy);
      wire.contentType = std::string(CONTENT_TYPE_JSON);
    } else if constexpr (R::FORM == RequestForm::JsonArray) {
      Json array = Json::MakeArray();
      array.Push(json::ToTree(copy));
      wire.body = array.Dump();
      wire.contentType = std::string(CONTENT_TYPE_JSON);
    }
    return wire;
  }
}

// Server side: a query record back from its query.
template <class R>
std::optional<R> FromQuery(std::string_view query, std::string* error = nullptr) {
  R shape{};
  auto tree = TreeFromQuery(json::ToTree(shape), ParseQuery(query), error);
  if (!tree) return std::nullopt;
  return json::FromTree<R>(*tree, false, error);
}

// Server side: a body record back from its body; a JsonArray form takes the array's first element.
template <class R>
std::optional<R> FromBody(std::string_view body, bool arrayForm, std::string* error = nullptr) {
  std::string parseError;
  auto tree = Json::Parse(body, &parseError);
  if (!tree) {
    if (error) *error = parseError;
    return std::nullopt;
  }
  if (arrayForm) {
    auto* items = tree->Items();
    if (!items || items->size() != 1) {
      if (error) *error = "expected an array of one record";
      return std::nullopt;
    }
    return json::FromTree<R>(items->front(), true, error);
  }
  return json::FromTree<R>(*tree, true, error);
}

}  // namespace dravik::api
