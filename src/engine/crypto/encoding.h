// Text forms of bytes: Base64 (RFC 4648, padded), Base64Url (URL-safe alphabet, no padding), hex.
// Decoding is strict and reports what was wrong instead of guessing.
#pragma once

#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik {

std::string Base64Encode(ByteView bytes);
// Needs the padded form: a length that is a multiple of 4, '=' only at the end, no whitespace.
Result<Bytes> Base64Decode(std::string_view text);
std::string Base64UrlEncode(ByteView bytes);
// Takes the unpadded form, and also the padded one that some peers send.
Result<Bytes> Base64UrlDecode(std::string_view text);
// Lower-case hex; decoding takes either case.
std::string HexEncode(ByteView bytes);
Result<Bytes> HexDecode(std::string_view text);

}  // namespace dravik
