// dravik-bench [NAME...]: runs the benchmarks whose names start with one of the given names (all by
// default) and prints their figures as one JSON object on standard output.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string_view>

#include "tools/bench/bench.h"
#include "tools/common/tool_main.h"

namespace dravik::bench {

void Recorder::Figure(const std::string& name, double value, const std::string& unit) {
  entries.push_back({name, value, unit});
}

// The body runs once more than repetitions, since the warm-up run is not timed. Repetitions must
// be above zero because the total is divided by it: 200 runs in 50 ms give 250 us.
void Recorder::TimeEach(const std::string& name, int repetitions, const std::function<void()>& body) {
  using Clock = std::chrono::steady_clock;
  body();  // warm up
  auto start = Clock::now();
  for (int i = 0; i < repetitions; ++i) body();
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  Figure(name, us / repetitions, "us");
}

std::vector<Named>& All() {
  // Registrations run during static initialisation, whose order across source files is not fixed.
  // A local static is built on first use, so the list exists whichever comes first.
  static std::vector<Named> all;
  return all;
}

Registration::Registration(std::string name, Benchmark run) { All().push_back({std::move(name), std::move(run)}); }

}  // namespace dravik::bench

static int Main(int argc, char** argv) {
  using namespace dravik::bench;
  std::vector<std::string_view> wanted;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::puts("Usage: dravik-bench [NAME...]\nRuns the benchmarks (all, or those whose names start with a NAME)\n"
                "and prints their figures as one JSON object.\n\nBenchmarks:");
      for (auto& b : All()) std::printf("  %s\n", b.name.c_str());
      return 0;
    }
    if (arg.starts_with("-")) {
      std::fprintf(stderr, "dravik-bench: unknown option %s\n", argv[i]);
      return 2;
    }
    wanted.push_back(arg);
  }
  // Every name is checked before anything runs, so a mistyped one costs no benchmark time.
  // Matching is on registered names, not figures: "co" finds "core", but "core.frame" finds
  // nothing.
  for (auto w : wanted) {
    bool known = false;
    for (auto& b : All()) known |= b.name.starts_with(w);
    if (!known) {
      std::fprintf(stderr, "dravik-bench: no benchmark named %.*s\n", static_cast<int>(w.size()), w.data());
      return 2;
    }
  }
  Recorder recorder;
  // Runs in registration order, and once even if several names match.
  for (auto& b : All()) {
    bool run = wanted.empty();
    for (auto w : wanted) run |= b.name.starts_with(w);
    if (run) b.run(recorder);
  }
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The ordered object keeps the figures in the order they were recorded; a figure name used twice
  // keeps its last value.
  for (auto& e : recorder.Entries()) out[e.name] = {{"value", e.value}, {"unit", e.unit}};
  std::cout << out.dump(2) << "\n";
  return 0;
}

int main(int argc, char** argv) { return dravik::tools::RunToolMain("dravik-bench", Main, argc, argv); }
