/*
 * Paints a landing mark and stands a crate on it. The crate is copied from the template on the
 * first ShowCrate and reused afterwards. TriggerAnimation does nothing until that copy exists.
 */
#include "game/duel/jumpevent/JumpEventMark.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPose.h"

void JumpEventMark::Initialize(engine::Color colour, int index) {
    index_ = index;
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
        if (auto own = renderer->material()) own->SetColor("_Color", colour);
}

void JumpEventMark::ShowCrate(const std::string& boxName) {
    if (!crateTemplate) return;
    if (!crate) {
        engine::Transform* parent = crateParent.Get() ? crateParent.Get() : transform().parent();
        const engine::Transform* target = crateTarget.Get();
        const engine::Vector3 at = target ? target->position() : transform().position();
        engine::Prefab held = *crateTemplate;
        // The copy is made inactive so that no model shows before Initialize has picked one;
        // Initialize then activates it.
        held.active = false;
        engine::GameObject& copy = engine::Instantiate(held, at, engine::Quaternion::identity(), parent);
        crate = engine::Handle<JumpEventMarkCrate>(copy.GetComponent<JumpEventMarkCrate>());
        if (!crate) {
            engine::Debug::LogError("[JumpEventMark] the crate template has no crate component");
            engine::Destroy(&copy);
            // Dropping the template makes later calls return at the top instead of copying and
            // failing again.
            crateTemplate.reset();
            return;
        }
    }
    crate->Initialize(boxName);
}

void JumpEventMark::TriggerAnimation(float delay) {
    if (JumpEventMarkCrate* c = crate.Get()) c->TriggerAnimation(delay);
}
