#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

class SearchingOpponentImageSet;

// On the popup animator's searching state: each loop of the state shows another face.
class SearchingOpponentAnim : public engine::StateMachineBehaviour {
public:
    static constexpr const char* kStateName = "SearchingOpponent";

    // The face on the animator's object, found on first use.
    engine::Handle<SearchingOpponentImageSet> avatarController;
    // The number of loops last seen.
    int updateNormalizedTime = 0;

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

private:
    bool searched_ = false;
};
