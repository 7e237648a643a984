/*
 * Turns script text into a flat list of commands, stopping at the first line that is wrong.
 * ReadScript loads a file and hands its text to ParseScript, which cuts comments, skips blank
 * lines and gives each remaining line to ParseLine. ParseLine knows one line only and reports a
 * bare reason; ParseScript puts the script's name and line number in front of it. Matching 'if'
 * with 'end' needs the whole list, so ParseScript does that too, with a stack of open 'if's.
 * Failure is an empty optional with the reason in `error`.
 */
#include "tools/drive/script.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace dravik::drive {
namespace {

// '\r' counts as blank because the file is read in binary, so lines ending in "\r\n" still carry
// it after getline. The result is a view into the caller's text and lives no longer than that.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first word, and the rest trimmed.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  // Expects no leading blanks: " a b" would give an empty first word. The callers pass trimmed
  // text or the rest from an earlier Split.
  size_t end = s.find_first_of(" \t");
  if (end == std::string_view::npos) return {s, {}};
  return {s.substr(0, end), Trim(s.substr(end))};
}

// The whole of `s` must be the number: "5x" stops before the end and is refused, as is an empty
// string. from_chars ignores the locale and takes no leading blank or '+', but does take an
// exponent, so "1e1" is 10.
std::optional<double> Number(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The command of one line, or what is wrong with it.
std::optional<Command> ParseLine(std::string_view text, std::string& error) {
  // Each verb reads its arguments into the shared fields of Command, whose meaning depends on the
  // verb. Words are copied into strings, since `text` views a line buffer that the next line
  // overwrites.
  Command c;
  auto [verb, rest] = Split(text);
  // Takes all that follows the verb as one word, inner spaces included, so "tap Play now" looks
  // for "Play now".
  auto needWord = [&](const char* what) {
    if (rest.empty()) error = fmt::format("'{}' needs {}", verb, what);
    c.word = std::string(rest);
    return !rest.empty();
  };
  auto noMore = [&] {
    if (!rest.empty()) error = fmt::format("'{}' takes nothing after it", verb);
    return rest.empty();
  };
  if (verb == "wait") {
    auto [what, arg] = Split(rest);
    // The number form comes first and only when it stands alone: "wait 2 x" falls through to the
    // names below and is refused there.
    if (auto s = Number(what); s && arg.empty()) {
      if (*s < 0) {
        error = "a wait can't be negative";
        return std::nullopt;
      }
      c.verb = Verb::WaitSeconds;
      c.seconds = *s;
      return c;
    }
    if (what == "scene") c.verb = Verb::WaitScene;
    else if (what == "page") c.verb = Verb::WaitPage;
    else if (what == "text") c.verb = Verb::WaitText;
    else {
      error = "'wait' takes 'scene NAME', 'page ID', 'text KEY' or a number of seconds";
      return std::nullopt;
    }
    if (arg.empty()) {
      error = fmt::format("'wait {}' needs a name", what);
      return std::nullopt;
    }
    c.word = std::string(arg);
    return c;
  }
  if (verb == "if") {
    auto [what, arg] = Split(rest);
    if (what == "page") c.verb = Verb::IfPage;
    else if (what == "text") c.verb = Verb::IfText;
    else {
      error = "'if' takes 'page ID' or 'text KEY'";
      return std::nullopt;
    }
    if (arg.empty()) {
      error = fmt::format("'if {}' needs a name", what);
      return std::nullopt;
    }
    c.word = std::string(arg);
    return c;
  }
  if (verb == "tap") {
    c.verb = Verb::Tap;
    return needWord("a control's name, button id or text key") ? std::optional(c) : std::nullopt;
  }
  if (verb == "down" || verb == "move") {
    c.verb = verb == "down" ? Verb::Down : Verb::Move;
    auto [xs, ys] = Split(rest);
    // `ys` holds everything after X, so a third value, as in "down 0.1 0.2 0.3", leaves "0.2 0.3",
    // which is no number, and the line is refused.
    auto x = Number(xs), y = Number(ys);
    if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1) {
      error = fmt::format("'{}' needs X and Y from 0 to 1", verb);
      return std::nullopt;
    }
    c.x = static_cast<float>(*x);
    c.y = static_cast<float>(*y);
    return c;
  }
  if (verb == "type") {
    c.verb = Verb::Type;
    return needWord("the text to type") ? std::optional(c) : std::nullopt;
  }
  if (verb == "monkey") {
    c.verb = Verb::Monkey;
    auto n = Number(rest);
    // The cast to int and back drops a fraction, so 2.5 becomes 2, differs and is refused.
    if (!n || *n < 1 || *n != static_cast<double>(static_cast<int>(*n))) {
      error = "'monkey' needs a whole number of actions";
      return std::nullopt;
    }
    c.count = static_cast<int>(*n);
    return c;
  }
  if (verb == "faults") {
    c.verb = Verb::Faults;
    auto n = Number(rest);
    if (!n || *n < 0 || *n != static_cast<double>(static_cast<int>(*n))) {
      error = "'faults' needs a whole number (one server call in N meets a fault; 0 for none)";
      return std::nullopt;
    }
    c.count = static_cast<int>(*n);
    return c;
  }
  // Only 'drive' with an argument is handled here; a bare one goes on to the table at the end and
  // leaves `seconds` at 0, which means to the finish. That is why 0 is refused as an argument.
  if (verb == "drive" && !rest.empty()) {
    auto s = Number(rest);
    if (!s || *s <= 0) {
      error = "'drive' takes nothing or a number of seconds above 0";
      return std::nullopt;
    }
    c.verb = Verb::Drive;
    c.seconds = *s;
    return c;
  }
  if (verb == "quality") {
    c.verb = Verb::Quality;
    // Matches the whole rest, so "low x" is refused. The level goes in `count`, the name in
    // `word`.
    if (rest == "low") c.count = 0;
    else if (rest == "medium") c.count = 1;
    else if (rest == "high") c.count = 2;
    else {
      error = "'quality' takes low, medium or high";
      return std::nullopt;
    }
    c.word = std::string(rest);
    return c;
  }
  if (verb == "requests") {
    c.verb = Verb::Requests;
    c.word = std::string(rest);
    return c;
  }
  if (verb == "shot") {
    c.verb = Verb::Shot;
    // The file is a single word, so its path can't hold a space. "shot a.png above 30" splits into
    // "a.png" and "above 30", then "above" and "30", and `seconds` becomes 30. A height of 0 is
    // refused because 0 stands for the game's own view.
    auto [file, more] = Split(rest);
    if (file.empty()) {
      error = "'shot' needs a PNG file to write";
      return std::nullopt;
    }
    c.word = std::string(file);
    if (more.empty()) return c;
    auto [above, height] = Split(more);
    auto metres = Number(height);
    if (above != "above" || !metres || *metres <= 0) {
      error = "'shot FILE' takes nothing more or 'above METRES' (over the race camera's car)";
      return std::nullopt;
    }
    c.seconds = *metres;
    return c;
  }
  struct Bare {
    const char* name;
    Verb verb;
  };
  // Verbs that stand alone; anything after them is an error, not ignored.
  for (auto [name, v] : {Bare{"up", Verb::Up}, Bare{"back", Verb::Back}, Bare{"drive", Verb::Drive},
                         Bare{"tree", Verb::Tree}, Bare{"memory", Verb::Memory}, Bare{"restart", Verb::Restart},
                         Bare{"end", Verb::End}})
    if (verb == name) {
      c.verb = v;
      return noMore() ? std::optional(c) : std::nullopt;
    }
  error = fmt::format("unknown command '{}'", verb);
  return std::nullopt;
}

}  // namespace

// Nothing ties this text to ParseLine: a change to a verb or its arguments there has to be made
// here by hand. The extern declaration in the header gives this constant external linkage, which a
// namespace-scope const lacks by default.
const char* const COMMANDS_HELP =
    "SCRIPT commands, one to a line, '#' starts a comment; a first line '# options: ...' gives the\n"
    "options the script is meant for (tools/ci_boot.sh reads it):\n"
    "  wait scene NAME | wait page ID | wait text KEY | wait SECONDS    (wait page A|B: either page;\n"
    "                     a text counts once it lies in the window, under no other canvas)\n"
    "  tap NAME           touch the middle of a visible control (object name, button id or text key);\n"
    "                     fails on one that reaches out of the window or whose middle another covers\n"
    "  down X Y | move X Y | up | type TEXT | back    raw input; X and Y run from 0 to 1\n"
    "  drive              wait for the race to start, then race it to its finish\n"
    "  drive SECONDS      the same for SECONDS of racing (or to the finish, if sooner); the race\n"
    "                     runs on under a later wait or drive, so a shot can catch it mid-way\n"
    "  quality low|medium|high   the graphics quality, as on the settings page (a track dresses\n"
    "                     itself for it as it loads: choose it before the race)\n"
    "  monkey N           N random touches, drags and back keys, from --seed\n"
    "  faults N           one call to the local server in N meets a fault (0: none)\n"
    "  memory             print the memory in use\n"
    "  requests [PREFIX]  print what the local server was sent so far (method, path, status, query),\n"
    "                     only the paths that start with PREFIX when one is given\n"
    "  shot FILE | tree   write a PNG; print the page stack and what is on screen\n"
    "  shot FILE above M  a PNG of the race seen straight down from M metres over the followed car\n"
    "  restart            quit the game and start it again on the same data folder and options\n"
    "  if page ID | if text KEY   run the lines up to the matching 'end' only when it is showing now\n"
    "  end                closes an 'if'\n";

std::optional<Script> ParseScript(std::string_view text, std::string name, std::string& error) {
  Script script{std::move(name), {}};
  std::istringstream in{std::string(text)};
  std::string raw;
  // Holds indexes, not pointers, because `script.commands` may move its elements as it grows.
  std::vector<size_t> open;  // the 'if's waiting for their 'end'
  // Blank and comment lines still advance `line`, so messages match the file as an editor shows
  // it.
  for (int line = 1; std::getline(in, raw); ++line) {
    std::string_view body = raw;
    // '#' starts a comment, except inside the text of a 'type' line.
    if (auto [verb, rest] = Split(Trim(body)); verb != "type")
      if (size_t hash = body.find('#'); hash != std::string_view::npos) body = body.substr(0, hash);
    // Trims again, since cutting the comment from "tap Play  # go" leaves blanks at the end.
    body = Trim(body);
    if (body.empty()) continue;
    std::string why;
    auto command = ParseLine(body, why);
    if (!command) {
      error = fmt::format("{}:{}: {}", script.name, line, why);
      return std::nullopt;
    }
    command->line = line;
    command->source = std::string(body);
    if (command->verb == Verb::IfPage || command->verb == Verb::IfText) open.push_back(script.commands.size());
    if (command->verb == Verb::End) {
      if (open.empty()) {
        error = fmt::format("{}:{}: 'end' without an 'if'", script.name, line);
        return std::nullopt;
      }
      // The 'end' is not yet in the list, so its index will be size() and the command after it
      // size() + 1. With 'if' at 1, a tap at 2 and 'end' at 3, size() is 3 here and afterEnd
      // becomes 4. When 'end' is the last line, afterEnd equals the final size, one past the last
      // command. The back of the stack is the innermost 'if', which makes nesting work.
      script.commands[open.back()].afterEnd = script.commands.size() + 1;
      open.pop_back();
    }
    script.commands.push_back(std::move(*command));
  }
  if (!open.empty()) {
    // With several left open, names the innermost, the last one opened.
    error = fmt::format("{}:{}: this 'if' has no 'end'", script.name, script.commands[open.back()].line);
    return std::nullopt;
  }
  return script;
}

std::optional<Script> ReadScript(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: can't read the script", path.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Messages carry only the file name here, without its folder; the one above for an unreadable
  // file gives the full path.
  return ParseScript(text.str(), path.filename().string(), error);
}

}  // namespace dravik::drive
