// Requests of timed events: registration, leaderboards, tickets, claims and purchases.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/common/resource_value.h"

namespace dravik::request {

// The consent given for an event's terms.
struct DataIdrunConsent {
  std::string language;
  std::string country;
  std::string formAlias;
  std::string campaignId;
  std::string participationUrl;
  std::string source;
  std::vector<std::string> policyTypes;

  void Describe(json::Fields& f) {
    f("language", language)("country", country)("formAlias", formAlias)("campaignId", campaignId)(
        "participationUrl", participationUrl)("source", source)("policyTypes", policyTypes);
  }
};

// Query "?eventId=..&policyConsent=True|False" and a body: the consent, or "{}" without one.
struct EventRegistered {
  static constexpr auto FORM = api::RequestForm::Custom;
  std::string eventId;
  std::optional<DataIdrunConsent> consent;

  api::WireRequest Wire() const;
  void Describe(json::Fields& f) { f("eventId", eventId)("consent", consent); }
};

struct EventClaimReward {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string eventId;
  std::vector<std::string> rewardIds;

  void Describe(json::Fields& f) { f("eventId", eventId)("rewardIds", rewardIds); }
};

struct EventLeaderboard {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string eventId;
  std::string boardId;

  void Describe(json::Fields& f) { f("eventId", eventId)("boardId", boardId); }
};

struct EventGetPhaseTiers {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string phaseId;

  void Describe(json::Fields& f) { f("phaseId", phaseId); }
};

struct EventPurchaseTicket {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string eventId;

  void Describe(json::Fields& f) { f("eventId", eventId); }
};

struct EventPurchaseCustom {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string eventId;
  std::string key;

  void Describe(json::Fields& f) { f("eventId", eventId)("key", key); }
};

struct EventClaimPhase {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string eventId;
  std::string phaseId;

  void Describe(json::Fields& f) { f("eventId", eventId)("phaseId", phaseId); }
};

// The purchased resource travels as its content, "WIRE_TYPE:value" (for example "EVENT_POINT:50").
struct EventPurchaseResource {
  static constexpr auto FORM = api::RequestForm::Custom;
  std::string eventId;
  ResourceValue purchase;

  // The query text of a resource, and back (none when there is no ":").
  static std::string PurchaseText(const ResourceValue& value);
  static std::optional<ResourceValue> ParsePurchaseText(std::string_view text);
  api::WireRequest Wire() const;
  void Describe(json::Fields& f) { f("eventId", eventId)("purchase", purchase); }
};

}  // namespace dravik::request
