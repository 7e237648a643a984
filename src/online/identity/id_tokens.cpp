/*
 * Turns the payload of an identity token into one of two records behind a common interface. The
 * payload is parsed to a JSON tree first, and a non-empty user_id string in it selects the
 * deprecated record; otherwise the current one is tried. The two keep their expiry differently:
 * the deprecated form holds a date text that goes through ParseDateTime, the current one a number.
 * Nothing here keeps state between calls, and unreadable input comes back as null or an empty
 * optional.
 */
#include "online/identity/id_tokens.h"

#include <charconv>

#include "online/identity/jwt_parser.h"

namespace dravik::Palvin {

namespace {

using enum json::Presence;

std::string OrNull(const std::string& text) { return text.empty() ? "null" : text; }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that a leap day falls at the end of its year. January and February
  // belong to the year before: 2030-01-02 is worked out with year 2029.
  y -= m <= 2;
  // Eras are blocks of 400 years, or 146097 days. Division truncates towards zero, so negative
  // years are shifted first to round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The fraction gives the days before the month, counted from March: 0 for March, 31 for April,
  // 61 for May. For 2 January it gives 306, and the day makes that 307.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2030-01-02 this is 5 * 146097 + 10899 - 719468 = 21916 days. The last constant makes
  // 1970-01-01 come out as 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  auto r = std::from_chars(text.data() + at, text.data() + at + count, out);
  // The number must use up all count characters. "3:" read as two characters stops after the 3 and
  // fails.
  return r.ec == std::errc() && r.ptr == text.data() + at + count;
}

}  // namespace

void ProfileField::Describe(json::Fields& f) {
  f("fieldId", fieldId, Optional)("uniqueAlias", uniqueAlias, Optional)("value", value, Optional);
}

std::string ProfileField::ToString() const {
  return "FieldId (" + fieldId + "), UniqueAlias (" + uniqueAlias + "), Value (" + value + ")";
}

void UserAccounts::Describe(json::Fields& f) { f("hasNative", hasNative, Optional)("providers", providers, Optional); }

// Gives, for example, "Has Native (True) Providers (a, b)", with N/A when the list is empty.
std::string UserAccounts::ToString() const {
  std::string joined;
  for (auto& p : providers) joined += (joined.empty() ? "" : ", ") + p;
  return std::string("Has Native (") + TrueFalse(hasNative) + ") Providers (" + (joined.empty() ? "N/A" : joined) +
         ")";
}

void IDToken::Describe(json::Fields& f) {
  f("exp", exp, Optional)("application_id", application_id, Optional)("version", version, Optional)(
      "displayname", displayname, Optional)("profile_fields", profile_fields, Optional)(
      "verification_status", verification_status, Optional)("initial_policies_accepted", initial_policies_accepted,
                                                             Optional)("user_accounts", user_accounts, Optional)(
      "socialProviderIds", socialProviderIds, Optional)("user_id", user_id, Optional)("silo_user_id", silo_user_id,
                                                                                       Optional);
}

// An empty or malformed text gives none, so callers must handle a token without a known expiry.
std::optional<int64_t> IDToken::ExpirationTime() const { return ParseDateTime(exp); }

std::string IDToken::ToString() const {
  std::string out = "User Id: " + OrNull(user_id) + "\nSilo User Id: " + OrNull(silo_user_id) +
                    "\nUID Expire: " + OrNull(exp) + "\nApplication Id: " + OrNull(application_id) +
                    "\nVersion: " + OrNull(version) + "\nDisplay Name: " + OrNull(displayname) + "\nProfile Fields:";
  if (profile_fields.empty()) out += " N/A";
  for (auto& field : profile_fields) out += "\n  " + field.ToString();
  out += "\nVerification Status: " + OrNull(verification_status);
  out += std::string("\nInternal Policies Accepted: ") + TrueFalse(initial_policies_accepted);
  out += "\nUser Accounts: " + (user_accounts ? user_accounts->ToString() : std::string("null"));
  out += "\nSocial Provider Ids: ";
  // A missing map prints "null", while an empty one prints nothing after the label.
  if (!socialProviderIds) {
    out += "null";
  } else {
    for (auto& [key, value] : *socialProviderIds) out.append("\n").append(key).append(": ").append(value);
  }
  return out;
}

void OidcIdToken::OidcProfile::Describe(json::Fields& f) {
  f("first_name", first_name, Optional)("lang", lang, Optional)("last_name", last_name, Optional)(
      "signup_country", signup_country, Optional)("user_id", user_id, Optional);
}

void OidcIdToken::Describe(json::Fields& f) {
  f("aud", aud, Optional)("email", email, Optional)("email_verified", email_verified, Optional)("exp", exp, Optional)(
      "iat", iat, Optional)("iss", iss, Optional)("name", name, Optional)("nickname", nickname, Optional)(
      "picture", picture, Optional)("profile", profile, Optional)("sub", sub, Optional)("updated_at", updated_at,
                                                                                         Optional);
}

std::optional<int64_t> ParseDateTime(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test must come before the fixed positions are indexed, since the conditions are
  // evaluated from left to right. The shortest accepted text has 19 characters, up to the seconds.
  if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != ' ') ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
      !Digits(text, 17, 2, second))
    return std::nullopt;
  // Second 60 is let through for leap seconds and counts as the first second of the next minute:
  // 23:59:60 equals 00:00:00 of the following day.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  size_t at = 19;
  // The fraction is checked but dropped, so 05.9 still counts as 5 seconds. A point with no digit
  // after it makes the text invalid.
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return std::nullopt;
  }
  int64_t offset = 0;
  auto zone = text.substr(at);
  if (zone == "Z" || zone.empty()) {
  } else if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 6 && zone[3] == ':') {
    int zh = 0, zm = 0;
    if (!Digits(zone, 1, 2, zh) || !Digits(zone, 4, 2, zm) || zh > 23 || zm > 59) return std::nullopt;
    // Zones east of UTC give a positive offset, which is subtracted below because their clocks run
    // ahead: "+01:00" gives 3600.
    offset = (zh * 3600 + zm * 60) * (zone[0] == '+' ? 1 : -1);
  } else {
    return std::nullopt;
  }
  // "2030-01-02T03:04:05+01:00" gives 21916 * 86400 + 11045 - 3600 = 1893549845. The day count is
  // 64-bit, which keeps the product from overflowing for late years.
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second - offset;
}

std::shared_ptr<const IIdToken> ParseIdToken(std::string_view jwt, bool* isOidc) {
  // Cleared first, so that each failing return below leaves the flag false.
  if (isOidc) *isOidc = false;
  auto tree = Json::Parse(JwtParser::ExtractJwtData(jwt));
  if (!tree || !tree->IsObject()) return nullptr;
  const Json* oldId = tree->Find("user_id");
  // A user_id that is empty or not a string does not count, and the payload is then tried as the
  // current form.
  if (oldId && oldId->IsString() && !oldId->GetString()->empty()) {
    // The deprecated form; its other members may not match this record, but the user ids decide.
    auto old = json::FromTree<IDToken>(*tree, false);
    // When the full read fails, a record with only the ids is built. Its exp stays empty, so
    // ExpirationTime gives none, and UserID is empty unless silo_user_id is a string.
    if (!old) {
      old.emplace();
      old->user_id = *oldId->GetString();
      if (auto* silo = tree->Find("silo_user_id"); silo && silo->IsString()) old->silo_user_id = *silo->GetString();
    }
    return std::make_shared<IDToken>(std::move(*old));
  }
  auto current = json::FromTree<OidcIdToken>(*tree, false);
  // The current form has no such fallback: a payload that does not fit the record gives null, and
  // isOidc stays false.
  if (!current) return nullptr;
  if (isOidc) *isOidc = true;
  return std::make_shared<OidcIdToken>(std::move(*current));
}

// Returns the concrete record, so callers reach members such as sub and email_verified that the
// interface does not offer.
std::shared_ptr<const OidcIdToken> ParseOidcIdToken(std::string_view jwt) {
  auto tree = Json::Parse(JwtParser::ExtractJwtData(jwt));
  if (!tree || !tree->IsObject()) return nullptr;
  auto current = json::FromTree<OidcIdToken>(*tree, false);
  return current ? std::make_shared<OidcIdToken>(std::move(*current)) : nullptr;
}

}  // namespace dravik::Palvin
