// A bounds-checked reader and a writer of the .NET binary serialization stream, limited to the shapes
// the analytics files hold: a generic list of texts, of sessions, of purchases, or of (text,
// date-time-offset) pairs. Anything else in a stream is refused with BinaryRecordError.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravik {

struct BinaryRecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An instant as the stream keeps it: UTC ticks of 100 ns since 0001-01-01, and the offset it was taken at.
struct DateTimeOffsetValue {
  int64_t utcTicks = 0;
  int16_t offsetMinutes = 0;
  friend bool operator==(const DateTimeOffsetValue&, const DateTimeOffsetValue&) = default;
};

struct SessionRecord {
  DateTimeOffsetValue sessionStartTime;
  DateTimeOffsetValue sessionEndTime;
  int64_t sessionLength = 0;  // ticks of 100 ns
  bool sessionEnded = false;
  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

struct PurchaseRecord {
  DateTimeOffsetValue purchaseTime;
  std::string itemId;
  int32_t priceTier = -1;
  friend bool operator==(const PurchaseRecord&, const PurchaseRecord&) = default;
};

struct AdViewRecord {
  std::string key;
  DateTimeOffsetValue value;
  friend bool operator==(const AdViewRecord&, const AdViewRecord&) = default;
};

namespace BinaryRecords {

// Streams larger than this are refused unread (the files grow by one small entry per event).
inline constexpr size_t MAX_STREAM_BYTES = 4 * 1024 * 1024;

std::vector<std::byte> WriteTexts(const std::vector<std::string>& list);
std::vector<std::byte> WriteSessions(const std::vector<SessionRecord>& list);
std::vector<std::byte> WritePurchases(const std::vector<PurchaseRecord>& list);
std::vector<std::byte> WriteAdViews(const std::vector<AdViewRecord>& list);

std::vector<std::string> ReadTexts(std::span<const std::byte> stream);
std::vector<SessionRecord> ReadSessions(std::span<const std::byte> stream);
std::vector<PurchaseRecord> ReadPurchases(std::span<const std::byte> stream);
std::vector<AdViewRecord> ReadAdViews(std::span<const std::byte> stream);

}  // namespace BinaryRecords
}  // namespace dravik
