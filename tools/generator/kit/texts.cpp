/*
 * Parses CSV tables of keys and texts, fills a language's table from the English one and reports
 * what had to be filled. Tables come in through Read, which refuses malformed ones, and merged
 * rows go out through CsvRow. FillTextGaps collects the keys it filled for a language;
 * DescribeTextGaps takes such lists and turns them round, from keys per language to languages per
 * key.
 */
#include "tools/generator/kit/texts.h"

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/io/csv.h"

namespace dravik::kit {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows Read(std::string_view csv, std::string_view name) {
  auto parsed = ParseCsv(csv);
  if (!parsed) throw std::runtime_error("texts " + std::string(name) + ": " + parsed.Error());
  Rows rows;
  std::set<std::string> seen;
  for (auto& row : *parsed) {
    // Blank lines and rows without a key are skipped before the duplicate test, so they can't
    // count as repeats.
    if (row.empty() || row[0].empty()) continue;
    if (!seen.insert(row[0]).second)
      throw std::runtime_error("texts " + std::string(name) + ": key " + row[0] + " appears twice");
    // A comma outside quotes splits the text, and the game would show only what stands before it.
    if (row.size() > 2)
      throw std::runtime_error("texts " + std::string(name) + ": key " + row[0] +
                               " has a comma outside quotes (quote the text)");
    // A row with a key alone gets an empty text, which FillTextGaps then treats as a gap.
    rows.emplace_back(row[0], row.size() > 1 ? row[1] : std::string());
  }
  return rows;
}

}  // namespace

std::string CsvRow(std::string_view key, std::string_view text) {
  std::string out(key);
  out += ',';
  // For example, say "hi", Bo is written as "say ""hi"", Bo". Only the text is ever quoted; the
  // key goes out as it stands.
  if (text.find_first_of(",\"\n\r") == std::string_view::npos && !text.starts_with(' ')) {
    out += text;
  } else {
    out += '"';
    for (char c : text) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += '\n';
  return out;
}

std::string FillTextGaps(std::string_view english, std::string_view table, std::string_view tableName,
                         std::vector<std::string>* gaps) {
  Rows source = Read(english, SOURCE_LANGUAGE);
  std::map<std::string, std::string> own;
  for (auto& [key, text] : Read(table, tableName)) own.emplace(key, text);
  std::set<std::string> known;
  for (auto& row : source) known.insert(row.first);
  for (auto& [key, text] : own)
    if (!known.contains(key))
      throw std::runtime_error("texts " + std::string(tableName) + ": key " + key + " is not in the English table");

  std::string out;
  for (auto& [key, text] : source) {
    auto it = own.find(key);
    bool translated = it != own.end() && !it->second.empty();
    if (!translated && gaps) gaps->push_back(key);
    out += CsvRow(key, translated ? it->second : text);
  }
  return out;
}

std::vector<std::string> DescribeTextGaps(std::string_view english,
                                          const std::map<std::string, std::vector<std::string>>& gaps) {
  std::map<std::string, std::vector<std::string>> byKey;
  for (auto& [language, keys] : gaps)
    for (auto& key : keys) byKey[key].push_back(language);
  std::vector<std::string> lines;
  for (auto& [key, text] : Read(english, SOURCE_LANGUAGE)) {
    // Walking the English table gives the lines its order; a key in `gaps` that it lacks yields no
    // line.
    auto it = byKey.find(key);
    if (it == byKey.end()) continue;
    std::string line = "text " + key + " is shown in English in";
    for (size_t i = 0; i < it->second.size(); ++i) line += (i == 0 ? " " : ", ") + it->second[i];
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace dravik::kit
