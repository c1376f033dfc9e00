#pragma once

#include <string>

namespace server {

// The store's key of a user's profile; the empty id (no one signed in) keeps the first key.
std::string ProfileKey(const std::string& callerId);
// What stays under the key of a guest whose profile moved to the secured account `to`.
std::string MovedProfileText(const std::string& to);
bool IsMovedProfile(const std::string& text);

}  // namespace server
