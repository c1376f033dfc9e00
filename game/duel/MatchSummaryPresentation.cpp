// The match summary's presentation: the step sequence and the operations its steps call
// (the winner's glow, the coin count-up, the crate won).
#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/format/AsciiText.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/TextIds.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/SummaryWidgets.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/services/sound/SoundsController.h"

using QEL::Firebase::Prefs;
using summary_widgets::SetActive;

namespace {
// Shows the nearest whole number, with halves rounded away from zero: 2.5 reads "3". A missing
// text is skipped.
void SetCount(const engine::Handle<engine::Text>& text, float value) {
    if (engine::Text* t = text.Get())
        t->SetText(engine::NumberFormat::ToString(static_cast<int>(std::lround(value))));
}
}  // namespace

// Plays summarySteps one at a time from currentStep on, waiting frame by frame until each step
// allows the next. ShowCoinsWinnerAnimation and RefreshCrate read the reward, so no step may start
// while the reply is pending.
engine::Routine MatchFinishedPopup::StepSequence() {
    // The first step waits for the result call's reply.
    while (resultCallPending_) co_await engine::NextFrame{};
    while (true) {
        // The negative test has to come before the cast, since a negative index would turn into a
        // huge unsigned one. An empty list ends here on the first pass and still triggers both
        // tutorial steps.
        if (currentStep < 0 || static_cast<std::size_t>(currentStep) >= summarySteps.size()) {
            summaryAnimTriggered = false;
            if (MainTutorialController* tutorial = MainTutorialController::instance.Get()) {
                tutorial->TriggerStep(5);
                tutorial->TriggerStep(9);
            }
            co_return;
        }
        // The copied pointer keeps the step alive across the frames waited below, even if the list
        // changes meanwhile.
        const std::shared_ptr<SummaryMenuStep> step = summarySteps[static_cast<std::size_t>(currentStep)];
        if (step) {
            step->StartStep();
            while (!step->CanTriggerNext()) co_await engine::NextFrame{};
        }
        ++currentStep;
        // An empty entry also costs one frame, so every pass that goes on yields to the engine.
        co_await engine::NextFrame{};
    }
}

// The winner comes from ShownWin, the result decided by the times, with wonMatch as fallback. The
// glows are therefore right even when no reply set wonMatch.
void MatchFinishedPopup::RefreshWinGlows() {
    const bool won = ShownWin();
    SetActive(glowPlayerWin, won);
    SetActive(glowOpponentWin, !won);
    if (engine::Animator* avatar = (won ? avatarPlayerAnim : avatarOpponentAnim).Get())
        avatar->SetTrigger("PopUp");
    SetActive(playerWinText, won);
    SetActive(opponentWinText, !won);
}

void MatchFinishedPopup::ShowCoinsWinnerAnimation() {
    const bool won = ShownWin();
    SetActive(softResultPlayer, won);
    SetActive(softResultOpponent, !won);
    // Only coins the reply granted are counted up.
    StartCoroutine(CoinsCountUp(won, reward ? reward->softAdded : 0));
}

// Moves the coins from the pot text to the winner's text. The opening wait runs on real time,
// while the count adds up deltaTime and so follows the game's time scale.
engine::Routine MatchFinishedPopup::CoinsCountUp(bool won, int target) {
    const engine::Handle<engine::Text> winnerText = won ? coinsWinPlayer : coinsWinOpponent;
    const engine::Handle<engine::ParticleSystem> particles =
        won ? particlesCoinsToPlayer : particlesCoinsToOpponent;
    co_await engine::WaitForSecondsRealtime{0.5f};
    SoundsController::PlayCoinsRewardSound(10, 0.5f);
    if (engine::ParticleSystem* p = particles.Get()) p->Play(true);
    const float total = static_cast<float>(target);
    // The bounds are ordered for a negative target too, because std::clamp requires low not to
    // exceed high. A target of -20 gives -20 and 0.
    const float low = std::min(0.0f, total);
    const float high = std::max(0.0f, total);
    // An infinite length would never let the loop end. A length of 0 or less skips the loop, so
    // the final values appear at once.
    const float length = std::isfinite(coinsWinAnimTime) ? coinsWinAnimTime : 0.0f;
    float current = 0.0f;
    float elapsed = 0.0f;
    while (elapsed < length) {
        co_await engine::NextFrame{};
        const float dt = engine::Time::deltaTime();
        // Each frame adds its share of the total: with 50 coins over 1 second, a frame of 0.1
        // seconds adds 5, so the winner shows 5 and the pot 45. The last frame may overshoot,
        // which the clamps below cut off.
        current += total * dt / length;
        elapsed += dt;
        SetCount(winnerText, std::clamp(current, low, high));
        SetCount(coinsToWin, std::clamp(total - current, low, high));
    }
    // Sets the exact end values, whatever rounding the summed frames left or if the loop never
    // ran.
    SetCount(coinsToWin, 0.0f);
    SetCount(winnerText, total);
    if (engine::ParticleSystem* p = particles.Get()) p->Stop(true);
}

// Unlike the glows, the crate depends on wonMatch, which only a rank-points refresh sets: a win by
// time alone shows no crate.
void MatchFinishedPopup::RefreshCrate() {
    if (!reward || reward->lootbox.lootBoxId == Lootbox::kNoLootboxId || !wonMatch) {
        SetActive(winCrateGroup, false);
        return;
    }
    engine::Image* icon = boxIcon.Get();
    const std::int32_t id = reward->lootbox.lootBoxId;
    // The "no crate" id has been handled above, so any other negative id means that the crate
    // slots are full: the group shows the full marker and its text in place of a picture.
    if (id < 0) {
        if (icon) icon->SetEnabled(false);
        SetActive(winCrateGroup, true);
        SetActive(crateFullImage, true);
        if (auto* label = crateRewardName.Get()) label->Refresh(TextId("crate_slots_full"));
        return;
    }
    // Before the first crates of the tutorial, the crate is the tutorial's.
    const LootboxData* crate = nullptr;
    const auto& profile = Prefs::data;
    if (profile && (profile->mvpTutorialCompleted || profile->tutLootboxReceived)) {
        const LootboxesData* boxes = Content::data ? Content::data->lootboxes.get() : nullptr;
        if (boxes) {
            auto it = std::find_if(boxes->lootboxes.begin(), boxes->lootboxes.end(),
                                   [id](const LootboxData& box) { return box.Id == id; });
            if (it != boxes->lootboxes.end()) crate = &*it;
        }
    } else {
        crate = &FbRemoteConfig::tutorialConfig.Lootbox;
    }
    if (!crate) {
        LogOnce("crate", "[MatchFinishedPopup] crate " + engine::NumberFormat::ToString(id) +
                             " is not in the content; no crate is shown");
        SetActive(winCrateGroup, false);
        return;
    }
    SetActive(winCrateGroup, true);
    if (icon) icon->SetEnabled(true);
    SetActive(crateFullImage, false);
    // The lower-case name serves both lookups: a box named "Gold" uses the text
    // "lootbox_name_long_gold" and the picture "gold".
    const std::string name = engine::ascii::ToLower(crate->box_name);
    if (auto* label = crateRewardName.Get()) label->Refresh(TextId("lootbox_name_long_" + name));
    const SpriteName sprite = boxSprites ? boxSprites->GetSprite(name) : SpriteName();
    if (sprite.empty())
        LogOnce("crate sprite",
                "[MatchFinishedPopup] no crate picture named \"" + name + "\"; the icon is empty");
    if (icon) {
        // A null sprite is set on purpose, so that no picture of an earlier crate stays on the
        // icon.
        if (sprite.empty())
            icon->SetSprite(std::shared_ptr<engine::Sprite>());
        else
            icon->SetSprite(sprite);
    }
}
