#pragma once

#include <string>

#include "engine/json/Json.h"

namespace QEL::GoogleDriveAccess {

// The claims' parameters of the service account, "AuthParams/jwtParams.json" in the
// settings folder. `keyPath` names the key container's file: absolute, or relative to the
// settings folder; it is never a resource of the tree.
struct JWTParams {
    std::string user;
    std::string scope;
    std::string aud;
    int expireSeconds = 0;
    std::string keyPath;

    // "[JWTParams: user=..., scope=..., aud=..., expireSeconds=..., keyPath=...]"
    std::string ToString() const;
};
ENGINE_JSON_FIELDS(JWTParams, user, scope, aud, expireSeconds, keyPath)

}  // namespace QEL::GoogleDriveAccess
