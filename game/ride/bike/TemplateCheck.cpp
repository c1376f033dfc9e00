/*
 * Logs a separate error for each missing reference and remembers that one was found, so ok() gives
 * its answer only after the last Require.
 */
#include "game/ride/bike/TemplateCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ride {

void TemplateCheck::Missing(std::string_view field) {
    missing_ = true;
    engine::Debug::LogError("[" + name_ + "] set-up error on '" + component_.gameObject().name() +
                            "': the template reference '" + std::string(field) + "' is missing");
}

bool TemplateCheck::ok() {
    if (!missing_) return true;
    component_.SetEnabled(false);
    return false;
}

}  // namespace ride
