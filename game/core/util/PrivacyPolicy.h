#pragma once

#include <string>
#include <string_view>

// The maker's privacy-policy page, whose address is the project parameter "privacy_policy_url".
inline constexpr const char* kPrivacyPolicyParameter = "privacy_policy_url";

// A web address the browser may be sent to: https, a host, nothing that is no part of an address.
bool IsSecureAddress(const std::string& url);

// Opens the privacy-policy page in the system browser. A missing address or one that is not
// https opens nothing and is logged with `tag` ("[SettingsController] "); false then.
bool OpenPrivacyPolicy(std::string_view tag);
