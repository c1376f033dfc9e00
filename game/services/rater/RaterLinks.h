#pragma once

#include <string>
#include <string_view>

namespace QEL::Rater {

// Links that come from remote configuration are opened only in their expected forms.

// A store page: "https://" or "market://" and no blank or control character.
bool IsStoreLink(std::string_view url);
// A plain mail address: one '@' with text on both sides, and no '?', '&', '#', '%', blank or
// control character, so that nothing can be added to the message through it.
bool IsPlainMailAddress(std::string_view address);
// The store page to open: the configured one when it is a store link, else the build's own
// "apprater_link" when that is one (logged); empty when neither is.
std::string ReviewLinkToOpen(const std::string& configured);

}  // namespace QEL::Rater
