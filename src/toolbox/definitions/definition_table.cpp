/*
 * Reads CSV text into trimmed cells keyed by column name, then converts those cells into typed
 * fields. ReadRawTable refuses a malformed table as a whole and keeps a line number beside each
 * row for messages. A record's Describe chains calls on Columns; each call returns the same
 * object, so the chain runs on after a failure and error must be looked at once it ends.
 */
#include "toolbox/definitions/definition_table.h"

#include <charconv>

#include "engine/io/csv.h"

namespace dravik::definitions {
namespace {

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

Result<RawTable> ReadRawTable(std::string_view table, std::string_view text) {
  auto csv = ParseCsv(text);
  if (!csv) return Failure{std::string(table) + ": " + csv.Error()};
  if (csv->empty() || csv->front().empty()) return Failure{std::string(table) + ": no header row"};
  const auto& header = csv->front();
  // Names are compared after trimming, so "id" and " id" count as the same column. Without this
  // test the later one would overwrite the earlier in the cell map.
  std::set<std::string> names;
  for (auto& name : header) {
    if (Trim(name).empty()) return Failure{std::string(table) + " line 1: a column has no name"};
    if (!names.insert(Trim(name)).second)
      return Failure{std::string(table) + " line 1: the column \"" + Trim(name) + "\" appears twice"};
  }
  RawTable out;
  // Rows are counted as lines; a quoted cell with a line break makes later numbers approximate.
  for (size_t r = 1; r < csv->size(); ++r) {
    const auto& row = (*csv)[r];
    int line = static_cast<int>(r) + 1;
    bool blank = true;
    for (auto& cell : row) blank = blank && Trim(cell).empty();
    // Blank rows are passed over before the cell count is compared, so an empty line with too few
    // cells is not refused. The line number still counts it.
    if (blank) continue;
    if (row.size() != header.size())
      return Failure{std::string(table) + " line " + std::to_string(line) + ": " + std::to_string(row.size()) +
                     " cells for " + std::to_string(header.size()) + " columns"};
    std::map<std::string, std::string, std::less<>> cells;
    for (size_t c = 0; c < row.size(); ++c) cells[Trim(header[c])] = Trim(row[c]);
    out.rows.push_back(std::move(cells));
    out.lines.push_back(line);
  }
  return out;
}

// A column must exist even when its value is optional; only the cell may be empty.
const std::string* Columns::Cell(std::string_view name) {
  auto it = cells.find(name);
  if (it == cells.end()) {
    Fail(name, "the column is missing");
    return nullptr;
  }
  return &it->second;
}

void Columns::Fail(std::string_view name, std::string_view what) {
  if (error.empty()) error = where + ", column \"" + std::string(name) + "\": " + std::string(what);
}

Columns& Columns::operator()(std::string_view name, std::string& field, bool required) {
  if (auto cell = Cell(name)) {
    if (required && cell->empty()) Fail(name, "a value is required");
    field = *cell;
  }
  return *this;
}

Columns& Columns::operator()(std::string_view name, std::vector<std::string>& field) {
  if (auto cell = Cell(name)) {
    field.clear();
    size_t start = 0;
    // The test uses <= so that an empty last item ends the loop cleanly. For "a; b;" of length 5,
    // start goes 0, 2, 5, giving "a", "b" and an empty item that is dropped, and then 6 stops it.
    while (start <= cell->size()) {
      size_t end = cell->find(';', start);
      if (end == std::string::npos) end = cell->size();
      auto item = Trim(std::string_view(*cell).substr(start, end - start));
      if (!item.empty()) field.push_back(std::move(item));
      start = end + 1;
    }
  }
  return *this;
}

Columns& Columns::operator()(std::string_view name, Color& field) {
  if (auto cell = Cell(name)) {
    // An empty cell leaves the field as the record initialised it, such as white for nameColor.
    if (cell->empty()) return *this;
    auto c = cell->starts_with('#') ? Color::Parse(*cell) : std::nullopt;
    if (!c)
      Fail(name, "\"" + *cell + "\" is not a colour like #ff7000");
    else
      field = *c;
  }
  return *this;
}

Columns& Columns::operator()(std::string_view name, float& field) {
  if (auto cell = Cell(name)) {
    if (cell->empty()) return *this;
    float v = 0;
    auto [end, ec] = std::from_chars(cell->data(), cell->data() + cell->size(), v);
    // The whole cell must be used up: "1.5x" parses as 1.5 but stops at the x, so it is refused.
    if (ec != std::errc() || end != cell->data() + cell->size())
      Fail(name, "\"" + *cell + "\" is not a number");
    else
      field = v;
  }
  return *this;
}

}  // namespace dravik::definitions
