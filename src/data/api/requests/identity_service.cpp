/*
 * Writes the refresh request: both tokens go into the JSON body, and the id token is repeated as a
 * header.
 */
#include "data/api/requests/identity_service.h"

namespace dravik::request {

api::WireRequest IdrunRefreshRequest::Wire() const {
  IdrunRefreshRequest copy = *this;
  api::WireRequest wire;
  wire.body = json::ToJson(copy);
  wire.contentType = std::string(api::CONTENT_TYPE_JSON);
  wire.headers.emplace_back("Authorization", id_token);
  return wire;
}

}  // namespace dravik::request
