// Injectable clocks: a monotonic one that drives frames, and the wall clock for UTC and local time.
#pragma once

#include <cstdint>

namespace dravik {

// Monotonic seconds since an arbitrary start.
class RealClock {
 public:
  virtual ~RealClock() = default;
  virtual double Now() const = 0;
};

// Calendar time: Unix seconds in UTC and the local zone's offset.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double UtcNow() const = 0;  // Unix seconds
  virtual int LocalOffsetSeconds() const = 0;
  double LocalNow() const { return UtcNow() + LocalOffsetSeconds(); }
};

class SystemRealClock final : public RealClock {
 public:
  double Now() const override;
};

class SystemWallClock final : public WallClock {
 public:
  double UtcNow() const override;
  int LocalOffsetSeconds() const override;
};

// A clock that moves only when told to; tests and scripted play use it.
class ManualClock final : public RealClock, public WallClock {
 public:
  explicit ManualClock(double start = 0, double utcStart = 1'800'000'000) : now(start), utc(utcStart) {}
  double Now() const override { return now; }
  double UtcNow() const override { return utc + (now - start); }
  int LocalOffsetSeconds() const override { return localOffset; }
  void Advance(double seconds) { now += seconds; }
  void SetUtc(double unixSeconds) {
    utc = unixSeconds;
    start = now;
  }
  void SetLocalOffset(int seconds) { localOffset = seconds; }

 private:
  double now;
  double start = now;
  double utc;
  int localOffset = 0;
};

}  // namespace dravik
