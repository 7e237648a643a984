/*
 * Signs players in by account name and keeps their sessions, answering with IdentityAnswer values
 * that the caller turns into HTTP responses. LoginPage and the refresh branch of SessionCall both
 * open sessions through NewSession. Access and refresh tokens reach the store only as hashes; the
 * id token is not stored, since VerifiedUid can recompute the signature that IdToken made with the
 * same key. The methods take the time as an argument and lock nothing themselves.
 */
#include "server/identity/identity_service.h"

#include "data/api/signing.h"
#include "data/api/wire.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"
#include "engine/io/json.h"
#include "server/core/account_store.h"
#include "server/core/request_checks.h"

namespace dravik::server {

namespace {

IdentityAnswer JsonAnswer(int status, const Json& body) { return {status, "application/json", body.Dump(), {}}; }

IdentityAnswer Refused(std::string_view why) {
  Json body = Json::MakeObject();
  body.Set("error", std::string(why));
  return JsonAnswer(401, body);
}

Json Valid(bool valid) {
  Json body = Json::MakeObject();
  body.Set("valid", valid);
  return body;
}

std::string Base64Url(std::string_view text) { return Base64UrlEncode(AsBytes(text)); }

// The result fits element text and double-quoted attributes. A single quote passes unchanged, so
// the result must not go into a single-quoted attribute.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// key holds the decoded AES key bytes, while iv is the token's text as it stands, its characters
// used directly as bytes.
struct PageKey {
  Bytes key;
  std::string iv;
};

// The key token: standard Base64 of {"keyString":{"k":...},"iv":...}. A query's '+' may have become ' '.
std::optional<PageKey> ReadKeyToken(std::string_view token) {
  std::string text(token);
  // Standard Base64 has no blank, so turning blanks back into '+' cannot harm a token that arrived
  // intact.
  for (auto& c : text)
    if (c == ' ') c = '+';
  auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  auto json = Json::Parse(ToText(*bytes));
  if (!json || !json->IsObject()) return std::nullopt;
  auto* keyString = json->Find("keyString");
  auto* k = keyString ? keyString->Find("k") : nullptr;
  auto* iv = json->Find("iv");
  // CBC needs an iv of one AES block, which is 16 bytes, so any other length is refused here
  // rather than at encryption.
  if (!k || !k->GetString() || !iv || !iv->GetString() || iv->GetString()->size() != 16) return std::nullopt;
  // The inner key is in the URL-safe alphabet, unlike the token around it, so the two need
  // different decoders.
  auto key = Base64UrlDecode(*k->GetString());
  if (!key || key->size() != crypto::AES128_KEY_SIZE) return std::nullopt;
  return PageKey{std::move(key).Value(), *iv->GetString()};
}

}  // namespace

// Builds a compact JWT: encoded header, encoded payload and an HMAC-SHA256 signature, joined by
// dots. VerifiedUid reads back only exp and sub, so these two must keep their names and types.
std::string IdentityService::IdToken(const std::string& uid, const std::string& name, int64_t now) const {
  Json profile = Json::MakeObject();
  profile.Set("first_name", name);
  profile.Set("user_id", uid);
  Json payload = Json::MakeObject();
  payload.Set("aud", std::string("dravik"));
  payload.Set("exp", now + ID_TOKEN_SECONDS);
  payload.Set("iat", now);
  payload.Set("iss", issuer);
  payload.Set("name", name);
  payload.Set("profile", profile);
  payload.Set("sub", uid);
  // The signature covers the encoded text, not the JSON, so it can be checked on the received
  // characters without writing the JSON again in the same form.
  std::string signedPart = Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(payload.Dump());
  return signedPart + "." + Base64UrlEncode(crypto::HmacSha256(key, AsBytes(signedPart)));
}

// The signature is checked before anything is decoded from the payload. The header is not read at
// all: HMAC-SHA256 is used whatever algorithm it names.
std::optional<std::string> IdentityService::VerifiedUid(std::string_view idToken, int64_t now) const {
  auto lastDot = idToken.rfind('.');
  if (lastDot == std::string_view::npos) return std::nullopt;
  auto signedPart = idToken.substr(0, lastDot);
  auto signature = Base64UrlDecode(idToken.substr(lastDot + 1));
  if (!signature || !crypto::ConstantTimeEquals(*signature, crypto::HmacSha256(key, AsBytes(signedPart))))
    return std::nullopt;
  auto firstDot = signedPart.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  auto payload = Base64UrlDecode(signedPart.substr(firstDot + 1));
  if (!payload) return std::nullopt;
  auto json = Json::Parse(ToText(*payload));
  if (!json || !json->IsObject()) return std::nullopt;
  auto* exp = json->Find("exp");
  auto* sub = json->Find("sub");
  auto expires = exp ? exp->GetInt() : std::nullopt;
  const std::string* subject = sub ? sub->GetString() : nullptr;
  // The expiry second itself is already too late: a token issued at 1000 has exp 4600, passes at
  // 4599 and is refused at 4600.
  if (!expires || *expires <= now || !subject) return std::nullopt;
  return *subject;
}

// The plain access and refresh tokens exist only in the returned JSON, so they cannot be handed
// out again later. idToken must not be null. An account without a stored name gets its uid as the
// name.
std::string IdentityService::NewSession(const std::string& uid, int64_t now, std::string* idToken) {
  std::string access = NewToken(), refresh = NewToken();
  store.AddIdrunSession(TokenHash(access), TokenHash(refresh), uid, now + SESSION_SECONDS);
  *idToken = IdToken(uid, store.IdrunName(uid).value_or(uid), now);
  Json login = Json::MakeObject();
  login.Set("uid", uid);
  login.Set("access_token", access);
  login.Set("refresh_token", refresh);
  login.Set("id_token", *idToken);
  return login.Dump();
}

IdentityAnswer IdentityService::SessionCall(std::string_view path, std::string_view body,
                                            std::string_view authorization, int64_t now) {
  auto json = Json::Parse(body);
  // A body that is no JSON object gets 400 with valid false, whichever call it was meant for.
  if (!json || !json->IsObject()) return JsonAnswer(400, Valid(false));
  auto text = [&](const char* member) -> std::string {
    auto* v = json->Find(member);
    return v && v->GetString() ? *v->GetString() : std::string();
  };
  if (path.ends_with("/validate")) {
    auto token = text("access_token");
    // An unknown or expired token is still a 200: the verdict is in the body, not in the status.
    return JsonAnswer(200, Valid(!token.empty() && store.IdrunUidForAccess(TokenHash(token), now).has_value()));
  }
  if (path.ends_with("/invalidate")) {
    auto token = text("access_token");
    if (token.empty() || !store.IdrunUidForAccess(TokenHash(token), now)) return Refused("no such session");
    store.DeleteIdrunSession(TokenHash(token));
    return JsonAnswer(200, Valid(false));
  }
  if (path.ends_with("/refresh")) {
    auto refresh = text("refresh_token");
    auto uid = refresh.empty() ? std::nullopt : store.IdrunUidForRefresh(TokenHash(refresh));
    if (!uid) return Refused("no such session");
    // The id token must be this service's, for the same account; its expiry does not matter here.
    auto presented = std::string(authorization.empty() ? std::string_view(text("id_token")) : authorization);
    // With 0 as the time any positive exp passes, while the signature and the subject are still
    // checked.
    auto owner = VerifiedUid(presented, 0);
    if (!owner || *owner != *uid) return Refused("the id token does not belong to this session");
    store.DeleteIdrunSession(TokenHash(refresh));
    std::string idToken;
    auto login = NewSession(*uid, now, &idToken);
    return {200, "application/json", login, {}};
  }
  return JsonAnswer(404, Valid(false));
}

IdentityAnswer IdentityService::LoginPage(std::string_view application, std::string_view encryptionKey,
                                          std::string_view login, int64_t now) {
  if (application.empty() || encryptionKey.empty())
    return {400, "text/plain", "the page needs application and encryptionKey", {}};
  auto pageKey = ReadKeyToken(encryptionKey);
  if (!pageKey) return {400, "text/plain", "the encryption key does not read", {}};
  if (login.empty()) {
    // The form comes back to this page by GET. Its hidden fields carry application and
    // encryptionKey along, without which the second request would fail the first check above.
    std::string html = "<!doctype html><html><body><h1>Sign in</h1><form method=\"get\" action=\"/validate\">"
                       "<input type=\"hidden\" name=\"application\" value=\"" + HtmlEscape(application) +
                       "\"><input type=\"hidden\" name=\"encryptionKey\" value=\"" + HtmlEscape(encryptionKey) +
                       "\"><input name=\"login\" placeholder=\"Account name\"><button>Sign in</button>"
                       "</form></body></html>";
    return {200, "text/html; charset=utf-8", html, {}};
  }
  if (login.size() > 64) return {400, "text/plain", "the account name is too long", {}};
  // The proposed uid depends on the name alone: "vu" and the first 22 hexadecimal digits of its
  // SHA-256, 24 characters in all.
  auto uid = store.IdrunUser(login, "vu" + api::Sha256Hex(login).substr(0, 22));
  std::string idToken;
  auto plain = NewSession(uid, now, &idToken);
  auto sealed = crypto::AesCbcEncrypt(pageKey->key, AsBytes(pageKey->iv), AsBytes(plain));
  if (!sealed) return {500, "text/plain", "the answer could not be encrypted", {}};
  // Base64 can contain '+', '/' and '=', so it is escaped before it becomes a query value.
  std::string target = std::string(DEEP_LINK) + "?velmoraUser=" + api::EscapeQueryValue(Base64Encode(*sealed));
  return {302, "text/plain", "", target};
}

IdentityAnswer IdentityService::SocialPage(std::string_view provider, std::string_view providerToken,
                                          std::string_view application, std::string_view encryptionKey) const {
  if (provider.empty() || providerToken.empty() || application.empty() || encryptionKey.empty())
    return {400, "text/plain", "the page needs provider, access_token, application and encryptionKey", {}};
  // The key is only tested for being readable, so a malformed request gets 400 and a well-formed
  // one the 401 below.
  if (!ReadKeyToken(encryptionKey)) return {400, "text/plain", "the encryption key does not read", {}};
  std::string html = "<!doctype html><html><body><h1>Sign in</h1><p>Sign-in with " + HtmlEscape(provider) +
                     " cannot be checked by this service.</p></body></html>";
  return {401, "text/html; charset=utf-8", html, {}};
}

IdentityAnswer IdentityService::Policies(std::string_view alias, std::string_view baseUrl) const {
  Json list = Json::MakeArray();
  for (const char* type : {"privacy", "terms"}) {
    Json policy = Json::MakeObject();
    policy.Set("type", std::string(type));
    // baseUrl must end in a slash, as none is added here. The alias goes in unescaped, so the
    // caller must pass only characters that may stand in a URL path.
    policy.Set("url", std::string(baseUrl) + "policies/" + std::string(alias) + "/" + type);
    policy.Set("version", std::string("1"));
    list.Push(policy);
  }
  return JsonAnswer(200, list);
}

}  // namespace dravik::server
