#pragma once

#include <string_view>

namespace QEL::Ads::Internal {

// Whether the library may download a configuration from `url`: https to any host, or
// http to this machine only (127.0.0.0/8, "localhost", [::1]), where nothing on the way
// can change what arrives. Anything else is refused.
bool IsAllowedConfigAddress(std::string_view url);

// Whether `url` is a well-formed address, absolute ("scheme://…") or relative: not empty,
// no blanks, control characters or backslashes, and any scheme made of letters, digits,
// '+', '-' and '.' after a letter.
bool IsWellFormedAddress(std::string_view url);

}  // namespace QEL::Ads::Internal
