/*
 * Writes the event requests whose form is custom: registration, which fills both query and body,
 * and a resource purchase, whose price travels as one "id:value" text.
 */
#include "data/api/requests/event.h"

namespace dravik::request {

api::WireRequest EventRegistered::Wire() const {
  api::WireRequest wire;
  wire.query = "?eventId=" + api::EscapeQueryValue(eventId) + "&policyConsent=" + (consent ? "True" : "False");
  if (consent) {
    DataIdrunConsent copy = *consent;
    wire.body = json::ToJson(copy);
  } else {
    // Without consent the body is still a JSON object, so the content type below holds in both
    // cases.
    wire.body = "{}";
  }
  wire.contentType = std::string(api::CONTENT_TYPE_JSON);
  return wire;
}

std::string EventPurchaseResource::PurchaseText(const ResourceValue& value) { return value.id + ":" + value.value; }

// Splits at the first colon, so "gold:5:1" gives id "gold" and value "5:1". An id containing a
// colon would not survive the round trip.
std::optional<ResourceValue> EventPurchaseResource::ParsePurchaseText(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return ResourceValue{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

api::WireRequest EventPurchaseResource::Wire() const {
  api::WireRequest wire;
  wire.query =
      "?eventId=" + api::EscapeQueryValue(eventId) + "&purchase=" + api::EscapeQueryValue(PurchaseText(purchase));
  return wire;
}

}  // namespace dravik::request
