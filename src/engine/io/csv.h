// A CSV reader (RFC 4180) for localisation tables: comma-separated fields, double quotes around
// fields that hold commas, quotes or line breaks, LF or CRLF line ends, and an optional UTF-8 mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/bytes.h"

namespace dravik {

using CsvTable = std::vector<std::vector<std::string>>;

// Rows of fields, as written. A final line break adds no empty row. Fails, naming the line, on an
// unterminated quote or a character between a closing quote and the next separator.
Result<CsvTable> ParseCsv(std::string_view text);

}  // namespace dravik
