// The game data tables as shipped in content/, by address, for tests that load the real definitions.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "toolbox/definitions/data_manager.h"

namespace dravik::testing {

inline std::map<std::string, std::string, std::less<>> SampleTables() {
  namespace fs = std::filesystem;
  std::map<std::string, std::string, std::less<>> tables;
  fs::path folder = fs::path(DRAVIK_TESTS_DIR) / "../content/data/definitions";
  for (const auto& address : DataManager::TableAddresses()) {
    std::ifstream in(folder / (fs::path(address).filename().string() + ".csv"));
    tables[address] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tables;
}

}  // namespace dravik::testing
