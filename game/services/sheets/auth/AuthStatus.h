/*
 * Defines the states of the sign-in and their names as text.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace QEL::GoogleDriveAccess {

// AuthExpired follows Authd when the timer runs out; AuthFailed follows an attempt that got no
// token.
enum class AuthStatus : std::int32_t {
    NotAuthd = 0,
    Authing = 1,
    Authd = 2,
    AuthFailed = 3,
    AuthExpired = 4
};

constexpr std::string_view AuthStatusName(AuthStatus status) {
    switch (status) {
        case AuthStatus::NotAuthd:
            return "NotAuthd";
        case AuthStatus::Authing:
            return "Authing";
        case AuthStatus::Authd:
            return "Authd";
        case AuthStatus::AuthFailed:
            return "AuthFailed";
        case AuthStatus::AuthExpired:
            return "AuthExpired";
    }
    // Reached only by a number cast to the enum that matches none of its values, such as 7.
    return "Unknown";
}

}  // namespace QEL::GoogleDriveAccess
