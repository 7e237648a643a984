// Text checks used on localisation keys and ids.
#pragma once

#include <string_view>

namespace dravik::StringExtension {

// Every character is an upper-case letter, a digit, '_' or white space; false for an empty text.
// Letters outside ASCII count as not upper case.
bool Ext_IsUpperCase(std::string_view text);

}  // namespace dravik::StringExtension
