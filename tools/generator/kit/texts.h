// Text tables: one CSV per language in content/texts ("KEY,text" rows, named by the language's short
// code). English is complete; every other table takes the English text for each key it lacks or leaves
// empty, so no player ever sees a missing key.
#pragma once

#include <string>
#include <string_view>

namespace dravik::kit {

inline constexpr std::string_view SOURCE_LANGUAGE = "en";

// The language's table with its gaps filled from English, in English's key order (the language's own
// texts win). Throws, naming the table and key, on unreadable CSV, a key twice, a row of more than
// two fields (an unquoted comma), or a key English lacks.
std::string FillTextGaps(std::string_view english, std::string_view table, std::string_view tableName);

// One CSV row, quoted where the text needs it.
std::string CsvRow(std::string_view key, std::string_view text);

}  // namespace dravik::kit
