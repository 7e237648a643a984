// Text tables: one CSV per language in content/texts ("KEY,text" rows, named by the language's short
// code). English is complete; every other table takes the English text for each key it lacks or leaves
// empty, so no player ever sees a missing key, and the build lists every such gap.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::kit {

inline constexpr std::string_view SOURCE_LANGUAGE = "en";

// The language's table with its gaps filled from English, in English's key order (the language's own
// texts win); the keys it filled go to `gaps`, in that order, when given. Throws, naming the table and
// key, on unreadable CSV, a key twice, a row of more than two fields (an unquoted comma), or a key
// English lacks.
std::string FillTextGaps(std::string_view english, std::string_view table, std::string_view tableName,
                         std::vector<std::string>* gaps = nullptr);

// The build's list of untranslated texts: one line for each key that some language lacks, naming
// those languages, in English's key order. `gaps` holds each language's filled keys.
std::vector<std::string> DescribeTextGaps(std::string_view english,
                                          const std::map<std::string, std::vector<std::string>>& gaps);

// One CSV row, quoted where the text needs it.
std::string CsvRow(std::string_view key, std::string_view text);

}  // namespace dravik::kit
