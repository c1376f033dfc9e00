/*
 * Puts the parameters into one line of text; the key shows only as its path, never its contents.
 */
#include "game/services/sheets/auth/JWTParams.h"

namespace QEL::GoogleDriveAccess {

std::string JWTParams::ToString() const {
    return "[JWTParams: user=" + user + ", scope=" + scope + ", aud=" + aud +
           ", expireSeconds=" + std::to_string(expireSeconds) + ", keyPath=" + keyPath + "]";
}

}  // namespace QEL::GoogleDriveAccess
