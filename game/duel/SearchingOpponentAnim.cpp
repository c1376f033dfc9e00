/*
 * Changes the searching face once per animation loop, asking the image set on the animator's
 * object for a random picture.
 */
#include "game/duel/SearchingOpponentAnim.h"

#include "engine/core/GameObject.h"
#include "game/duel/SearchingOpponentImageSet.h"

void SearchingOpponentAnim::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                          int /*layer*/) {
    // The whole part counts finished loops: 2.7 gives 2, and the next change comes at 3.0.
    const int loops = static_cast<int>(state.normalizedTime);
    if (loops == updateNormalizedTime) return;
    updateNormalizedTime = loops;
    if (!state.IsName(kStateName)) return;
    // The flag records the attempt, not its success, so a missing component is not searched for
    // again.
    if (!searched_) {
        avatarController =
            engine::Handle<SearchingOpponentImageSet>(animator.GetComponent<SearchingOpponentImageSet>());
        searched_ = true;
    }
    if (SearchingOpponentImageSet* face = avatarController.Get()) face->ShowRandom();
}
