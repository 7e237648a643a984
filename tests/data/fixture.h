// Reads the hand-written JSON fixtures that show the wire form of the main documents.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dravik::test {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(DRAVIK_TESTS_DIR) / "data" / "fixtures" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace dravik::test
