/*
 * Sends the tests' HTTP calls to a server on this machine and turns each outcome into a Reply;
 * Send adds session, sequence number and signature before handing over to PostRaw, while Get signs
 * the path alone.
 */
#include "server/server_fixture.h"

#include <httplib.h>

namespace dravik::server::testing {
namespace {

Reply ToReply(const httplib::Result& result) {
  Reply reply;
  // No answer at all, such as a dropped connection, leaves the default Reply, which tests see as
  // status 0.
  if (!result) return reply;
  reply.status = result->status;
  for (auto& [name, value] : result->headers) reply.headers.emplace(name, value);
  reply.body = result->body;
  if (auto parsed = Json::Parse(result->body)) reply.json = *parsed;
  return reply;
}

}  // namespace

Reply Player::PostRaw(const std::string& target, const std::multimap<std::string, std::string>& headers,
                      const std::string& body) {
  // A new client for each call, so a changed port takes effect at once after a restart.
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  client.set_tcp_nodelay(true);
  httplib::Headers sent(headers.begin(), headers.end());
  return ToReply(client.Post(target, sent, body, body.empty() ? "" : "application/json"));
}

Reply Player::Send(const std::string& target, const std::string& body, bool token, std::optional<int64_t> sequence,
                   const std::string& signature) {
  std::multimap<std::string, std::string> headers;
  if (token) {
    headers.emplace("Authorization", "Bearer " + session);
    // The argument of value_or is evaluated either way, so nextSequence advances even when a
    // number is given: at 5, resending 4 sends 4 and leaves 6.
    headers.emplace("X-Sequence", std::to_string(sequence.value_or(nextSequence++)));
  }
  headers.emplace("Validation", signature.empty() ? Signature(target, body) : signature);
  return PostRaw(target, headers, body);
}

Reply Player::Get(const std::string& path, const std::optional<std::string>& signature) {
  httplib::Client client("127.0.0.1", port);
  client.set_tcp_nodelay(true);
  // An empty signature given here is sent as it is; in Send, empty means compute one.
  return ToReply(client.Get(path, {{std::string(api::SIGNATURE_HEADER), signature.value_or(UrlSignature(path))}}));
}

}  // namespace dravik::server::testing
