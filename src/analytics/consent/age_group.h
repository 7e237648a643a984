// Asks the device's age-signals service whether age-group rules apply to the player and in which age
// range they are. The answer arrives as JSON text on any thread and reaches the caller, read into an
// AgeGroupResult, on the main thread; an answer that cannot be read arrives as an error of type
// Serialization, so a waiting caller always hears back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dravik {

class AgeSignalsService;

enum class AgeSignalsErrorType {
  Unknown = 0,
  Transport = 1,
  Serialization = 2,
  LibraryUnavailable = 3,
  UnsupportedEnvironment = 4,
  StoreServicesUnavailable = 5,
  InvalidResponse = 6
};

struct AgeGroupSuccess {
  bool isEligibleForAgeGroup = false;  // age-group rules apply to this player
  std::optional<int> ageLower;
  std::optional<int> ageUpper;
  std::string installId;
  std::string mostRecentApprovalDate;
};

struct AgeGroupError {
  AgeSignalsErrorType type = AgeSignalsErrorType::Unknown;
  std::optional<std::string> message;
  std::optional<int> code;
};

struct AgeGroupResult {
  bool isSuccess = false;
  std::optional<AgeGroupSuccess> success;
  std::optional<AgeGroupError> error;
};

using AgeGroupCallback = std::function<void(const AgeGroupResult&)>;

class IAgeGroupBackend {
 public:
  virtual ~IAgeGroupBackend() = default;
  virtual void Initialize(bool test) = 0;
  virtual void CheckAgeSignals(int minimumAge, AgeGroupCallback onResult) = 0;
  virtual void Dispose() = 0;
};

// The backend over the device service's answers.
class AndroidAgeGroupBackend final : public IAgeGroupBackend {
 public:
  enum class UserStatus {
    VERIFIED = 0,
    SUPERVISED = 1,
    SUPERVISED_APPROVAL_PENDING = 2,
    SUPERVISED_APPROVAL_DENIED = 3,
    UNKNOWN = 4,
    DECLARED = 5
  };
  explicit AndroidAgeGroupBackend(AgeSignalsService& service) : service(&service) {}
  void Initialize(bool test) override;
  // The minimum age is the caller's to apply; the service answers the age range.
  void CheckAgeSignals(int minimumAge, AgeGroupCallback onResult) override;
  void Dispose() override { service = nullptr; }
  // Test hooks of the service: the next check fails with this code, or answers these values.
  void SetTestException(int errorCode);
  void SetTestResult(std::optional<int> statusCode, std::optional<int> ageLower, std::optional<int> ageUpper,
                     const std::string& dateString);

  // Reads one answer of the service.
  static AgeGroupResult ReadAnswer(const std::string& json);

 private:
  AgeSignalsService* service;
};

class TornvikAgeGroup {
 public:
  TornvikAgeGroup(AgeSignalsService& service, bool test);
  virtual ~TornvikAgeGroup() = default;
  void CheckAgeSignals(int minimumAge, AgeGroupCallback onResult);
  virtual void Dispose();
  // The service's test hooks: the next check fails with the error code, or answers the given status,
  // age range and approval date (an absent value is answered as none). SetTestResult logs its four
  // arguments first.
  void SetTestException(int errorCode);
  void SetTestResult(std::optional<int> statusCode, std::optional<int> ageLower, std::optional<int> ageUpper,
                     const std::string& dateString);

 private:
  std::unique_ptr<AndroidAgeGroupBackend> backend;
};

}  // namespace dravik
