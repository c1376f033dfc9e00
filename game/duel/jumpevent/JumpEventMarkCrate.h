#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// One crate model of a landing mark, by the box name it stands for.
struct NamedCrate {
    std::string crateName;
    engine::Handle<engine::GameObject> crateObject;
};

// The crate standing on a landing mark: shows the model of one box name and plays its
// "collected" animation when the crate is won.
class JumpEventMarkCrate : public engine::Behaviour {
public:
    engine::Handle<engine::Animator> animator;
    std::vector<NamedCrate> crates;

    // Shows the first model named exactly `boxName` (none when no model has that name: the
    // crate then stands empty) and activates the crate.
    void Initialize(const std::string& boxName);
    // Fires "collected" after `delay` seconds of real time.
    void TriggerAnimation(float delay);

private:
    engine::Routine Collected(float delay);
};
