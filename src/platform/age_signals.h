// The device's age-signals service: whether age-group rules apply to the player and in which age range
// they are. A check answers once, as JSON text, possibly on another thread. The test hooks make the
// next check fail with an error code or answer given values.
//
// The desktop has no such service; its stand-in answers success with no user status (the rules do not
// apply), unless a test hook says otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dravik {

class AgeSignalsService {
 public:
  virtual ~AgeSignalsService() = default;
  virtual void Initialize(bool test) = 0;
  virtual void CheckAgeSignals(std::function<void(std::string json)> onResult) = 0;
  virtual void SetNextAgeSignalsException(int errorCode) = 0;
  virtual void SetNextAgeSignalsResult(std::optional<int> statusCode, std::optional<int> ageLower,
                                       std::optional<int> ageUpper, std::string date) = 0;
};

class DesktopAgeSignals final : public AgeSignalsService {
 public:
  void Initialize(bool test) override { testMode = test; }
  void CheckAgeSignals(std::function<void(std::string json)> onResult) override;
  void SetNextAgeSignalsException(int errorCode) override { nextError = errorCode; }
  void SetNextAgeSignalsResult(std::optional<int> statusCode, std::optional<int> ageLower,
                               std::optional<int> ageUpper, std::string date) override;
  int Checks() const { return checks; }

 private:
  struct Answer {
    std::optional<int> status, lower, upper;
    std::string date;
  };
  bool testMode = false;
  std::optional<int> nextError;
  std::optional<Answer> nextAnswer;
  int checks = 0;
};

}  // namespace dravik
