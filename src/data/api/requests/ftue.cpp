/*
 * Builds the skip record from a list of states and writes its JSON body, which is left out when
 * the record holds neither field.
 */
#include "data/api/requests/ftue.h"

namespace dravik::request {

FtueSkip FtueSkip::Create(const std::vector<FtueState>& states) {
  FtueSkip skip;
  if (states.empty()) return skip;
  skip.finalState = EnumText(states.back());
  skip.states = EnumToStringArray(states);
  return skip;
}

api::WireRequest FtueSkip::Wire() const {
  api::WireRequest wire;
  if (!finalState && !states) return wire;
  FtueSkip copy = *this;
  wire.body = json::ToJson(copy);
  wire.contentType = std::string(api::CONTENT_TYPE_JSON);
  return wire;
}

}  // namespace dravik::request
