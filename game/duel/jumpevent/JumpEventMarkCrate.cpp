/*
 * Switches a crate's models so that at most one shows, and delays its animation trigger in a
 * coroutine.
 */
#include "game/duel/jumpevent/JumpEventMarkCrate.h"

void JumpEventMarkCrate::Initialize(const std::string& boxName) {
    for (const NamedCrate& crate : crates)
        if (engine::GameObject* model = crate.crateObject.Get()) model->SetActive(false);
    // This is a second pass, after the hiding one, so that an entry sharing the chosen model
    // cannot hide it again.
    for (const NamedCrate& crate : crates) {
        if (crate.crateName != boxName) continue;
        if (engine::GameObject* model = crate.crateObject.Get()) model->SetActive(true);
        break;
    }
    gameObject().SetActive(true);
}

void JumpEventMarkCrate::TriggerAnimation(float delay) {
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(Collected(delay));
}

engine::Routine JumpEventMarkCrate::Collected(float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (engine::Animator* a = animator.Get()) a->SetTrigger("collected");
}
