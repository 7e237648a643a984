// The device's age-signals service: whether age-group rules apply to the player and in which age
// range they are. A check answers once, as JSON text, possibly on another thread. The test hooks make the
// next check fail with an error code or answer given values.
//
// The desktop has no such service. Its stand-in answers with a standing age group, chosen at launch
// (by default "none": the rules do not apply), unless a test hook sets the next answer; it records
// how it was initialised and how often it was asked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The answers the desktop stand-in can be told to give, by the player's age group.
enum class AgeSignalsAnswer {
  None,         // no user status: the rules do not apply
  Adult,        // verified, 18 or over
  Teen,         // supervised, 13 to 17
  Child,        // supervised, 12 or under
  Unknown,      // a status of unknown, no age range
  Error,        // every check fails with the service's error code
  ErrorOnce,    // the first check fails, later ones answer None
  Transport,    // every check fails in transport, with a message
};

// "none", "adult", "teen", "child", "unknown", "error", "error-once", "transport"; none for other text.
std::optional<AgeSignalsAnswer> ParseAgeSignalsAnswer(std::string_view text);
const std::vector<std::string_view>& AgeSignalsAnswerNames();

class DesktopAgeSignals final : public AgeSignalsService {
 public:
  // The service's error code of a failed check (the store's services are unavailable).
  static constexpr int ERROR_CODE = -1;
  static constexpr const char* TRANSPORT_MESSAGE = "the age-signals service did not answer";

  void Initialize(bool test) override {
    testMode = test;
    ++initializations;
  }
  void CheckAgeSignals(std::function<void(std::string json)> onResult) override;
  void SetNextAgeSignalsException(int errorCode) override { nextError = errorCode; }
  void SetNextAgeSignalsResult(std::optional<int> statusCode, std::optional<int> ageLower,
                               std::optional<int> ageUpper, std::string date) override;
  void SetStandingAnswer(AgeSignalsAnswer answer) { standing = answer; }
  AgeSignalsAnswer StandingAnswer() const { return standing; }

  int Checks() const { return checks; }
  int Initializations() const { return initializations; }
  bool TestMode() const { return testMode; }

 private:
  struct Answer {
    std::optional<int> status, lower, upper;
    std::string date;
  };
  bool testMode = false;
  AgeSignalsAnswer standing = AgeSignalsAnswer::None;
  std::optional<int> nextError;
  std::optional<Answer> nextAnswer;
  int checks = 0;
  int initializations = 0;
};

}  // namespace dravik
