/*
 * Scans the text once, character by character, collecting a field, then a row, then the table.
 */
#include "engine/io/csv.h"

#include <fmt/format.h>

namespace dravik {

Result<CsvTable> ParseCsv(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  CsvTable rows;
  std::vector<std::string> row;
  std::string field;
  int line = 1;
  size_t i = 0;
  const size_t n = text.size();
  auto endRow = [&] {
    row.push_back(std::move(field));
    // A moved-from string has no promised content, so it is cleared before reuse.
    field.clear();
    rows.push_back(std::move(row));
    row.clear();
  };
  while (i < n) {
    if (text[i] == '"') {
      int startLine = line;
      ++i;
      while (true) {
        if (i >= n) return Failure{fmt::format("csv: quote opened on line {} is never closed", startLine)};
        char c = text[i++];
        if (c == '"') {
          // A doubled quote stands for one: "a""b" gives a"b.
          if (i < n && text[i] == '"') {
            field += '"';
            ++i;
            continue;
          }
          break;
        }
        if (c == '\n') ++line;
        field += c;
      }
      if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
        return Failure{fmt::format("csv: unexpected character after a closing quote on line {}", line)};
      }
    }
    if (i >= n) break;
    char c = text[i];
    if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (c == '\n' || (c == '\r' && i + 1 < n && text[i + 1] == '\n')) {
      i += c == '\r' ? 2 : 1;
      endRow();
      ++line;
    } else {
      field += c;
      ++i;
    }
  }
  // Adds a last row that has no line break. The quote test is for text that ends in an empty
  // quoted field, where field and row can both be empty: "" alone still gives one row with one
  // empty field.
  if (!field.empty() || !row.empty() || (n > 0 && text[n - 1] == '"')) endRow();
  return rows;
}

}  // namespace dravik
