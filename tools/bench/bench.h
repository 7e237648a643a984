// The benchmarks' frame. A benchmark is a named function that records figures; dravik-bench runs
// the ones asked for (all by default) and prints every figure as one JSON object.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dravik::bench {

class Recorder {
 public:
  // A figure: "core.tasks.resume" -> 0.12 "us".
  void Figure(const std::string& name, double value, const std::string& unit);
  // Times body over repetitions and records the mean time of one, in microseconds.
  void TimeEach(const std::string& name, int repetitions, const std::function<void()>& body);

  struct Entry {
    std::string name;
    double value;
    std::string unit;
  };
  const std::vector<Entry>& Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

using Benchmark = std::function<void(Recorder&)>;

// Registers a benchmark at start-up: `const bench::Registration reg("core.tasks", Run);`
struct Registration {
  Registration(std::string name, Benchmark run);
};

struct Named {
  std::string name;
  Benchmark run;
};
std::vector<Named>& All();

}  // namespace dravik::bench
