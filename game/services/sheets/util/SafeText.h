#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace QEL::GoogleDriveAccess {

// The first `maxCharacters` characters of UTF-8 text (whole sequences, never half of one).
std::string CapCharacters(std::string_view text, std::size_t maxCharacters);

// `text` with every occurrence of each secret (8 characters or more; shorter ones would
// blank out ordinary words) replaced by "[hidden]".
std::string HideSecrets(std::string text, std::initializer_list<std::string_view> secrets);

}  // namespace QEL::GoogleDriveAccess
