/*
 * Forwards a component's questions to its object and turns changes of its active-and-enabled state
 * into one enabled or disabled hook each.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::RefreshEnabledState() {
    bool want = alive() && awakened_ && gameObject_->activeInHierarchy() && !gameObject_->underConstruction_ &&
                IsEnabledSelf();
    if (want == enabledNow_) return;
    // Stored before the hook runs, so a refresh from inside the hook sees the new state and
    // doesn't repeat it.
    enabledNow_ = want;
    if (want)
        OnComponentEnabled();
    else
        OnComponentDisabled();
}

}  // namespace engine
