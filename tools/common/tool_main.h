// The outer edge of a development program: a failure ends the run with one line naming the program
// and the reason, and exit status 1, rather than an abort.
#pragma once

#include <cstdio>
#include <exception>

namespace dravik::tools {

inline int RunToolMain(const char* program, int (*main)(int, char**), int argc, char** argv) {
  try {
    return main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: failed\n", program);
  }
  return 1;
}

}  // namespace dravik::tools
