// Reading the authored definition tables: CSV with a header row of column names, one record a row.
// A record names its columns once (the same way records name their JSON members); a list column holds
// its items separated by ';'. Every fault names the table, the line and the column.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/io/bytes.h"

namespace dravik::definitions {

// The columns of one row, by header name. A record's Describe(Columns&) reads its fields.
class Columns {
 public:
  Columns(const std::map<std::string, std::string, std::less<>>& cells, std::string where)
      : cells(cells), where(std::move(where)) {}

  // A text column; a required one must be present and not empty.
  Columns& operator()(std::string_view name, std::string& field, bool required = false);
  // A list column: items separated by ';', blanks dropped.
  Columns& operator()(std::string_view name, std::vector<std::string>& field);
  // A colour column ("#rrggbb" or "#rrggbbaa"); an empty cell keeps the default.
  Columns& operator()(std::string_view name, Color& field);
  Columns& operator()(std::string_view name, float& field);

  // The first fault of this row, naming the table, line and column; empty when the row read well.
  const std::string& Error() const { return error; }

 private:
  const std::string* Cell(std::string_view name);
  void Fail(std::string_view name, std::string_view what);

  const std::map<std::string, std::string, std::less<>>& cells;
  std::string where;
  std::string error;
};

// Parses a table of records R (each with an `id` column). Fails on bad CSV, a missing column that a
// record reads, a bad cell, or an id that is empty or appears twice.
template <class R>
Result<std::vector<R>> ReadTable(std::string_view table, std::string_view text);

// The rows of a table as maps from column name to cell, with the header's columns.
struct RawTable {
  std::vector<std::map<std::string, std::string, std::less<>>> rows;
  std::vector<int> lines;  // the source line of each row
};
Result<RawTable> ReadRawTable(std::string_view table, std::string_view text);

template <class R>
Result<std::vector<R>> ReadTable(std::string_view table, std::string_view text) {
  auto raw = ReadRawTable(table, text);
  if (!raw) return Failure{raw.Error()};
  std::vector<R> out;
  std::set<std::string, std::less<>> ids;
  for (size_t i = 0; i < raw->rows.size(); ++i) {
    std::string where = std::string(table) + " line " + std::to_string(raw->lines[i]);
    Columns columns(raw->rows[i], where);
    R record;
    record.Describe(columns);
    if (!columns.Error().empty()) return Failure{columns.Error()};
    if (record.id.empty()) return Failure{where + ": the id is empty"};
    if (!ids.insert(record.id).second)
      return Failure{where + ": the id \"" + record.id + "\" appears twice"};
    out.push_back(std::move(record));
  }
  return out;
}

}  // namespace dravik::definitions
