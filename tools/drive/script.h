// A play script: one command to a line, '#' starting a comment. Reading checks every line before
// anything runs, so a typo fails at once with its line number.
#pragma once

#include <filesystem>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dravik::drive {

enum class Verb {
  WaitScene,
  WaitPage,
  WaitText,
  WaitSeconds,
  Tap,
  Down,
  Move,
  Up,
  Type,
  Back,
  Drive,
  Monkey,
  Faults,
  Memory,
  Shot,
  Tree,
  Restart,
  IfPage,
  IfText,
  End,
  Quality,
  Requests
};

struct Command {
  int line = 0;
  std::string source;  // the line as written, without its comment
  Verb verb = Verb::Tree;
  std::string
      word;  // a name, key, id, text or file; wait page and if page: ids separated by '|'; requests: a path prefix
  float x = 0, y = 0;  // down and move: 0..1 of the screen, y up
  double seconds = 0;  // wait; drive: how long to race (0: to the finish); shot: metres above the car (0: the game's view)
  int count = 0;  // monkey, faults; quality: 0 low, 1 medium, 2 high
  size_t afterEnd = 0;  // if: the index of the command after its end, where a false test goes on
};

struct Script {
  std::string name;  // the file's name, for messages
  std::vector<Command> commands;
};

// The commands a script may use, one to a line, for the program's help.
extern const char* const COMMANDS_HELP;

// The script, or one line "FILE:LINE: what is wrong" in error.
std::optional<Script> ReadScript(const std::filesystem::path& path, std::string& error);
std::optional<Script> ParseScript(std::string_view text, std::string name, std::string& error);

}  // namespace dravik::drive
