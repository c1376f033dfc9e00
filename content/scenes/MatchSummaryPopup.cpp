/*
 * Builds the match summary as one canvas and wires it to its MatchFinishedPopup component. Small
 * helpers create the texts, labels and hidden groups and return handles, which the builder stores
 * in the popup's fields. Three timed steps then call back into the popup to refresh the glows,
 * count up the coins and show the crate, and the continue button calls its OnLeave. The groups
 * must exist before the first step is set up, because that step lists them for hiding.
 */
#include "content/scenes/MatchSummaryPopup.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/duel/MatchFinishedPopup.h"

namespace content {

namespace {

// Over the race overlay.
constexpr int kSummaryOrder = 20;

// The steps' timings, in seconds of real time. They are short so that a headless duel
// spends little of its frames on the presentation:
//   1. the winner's glow and win text: 0.25 show, 0.5 shown, 0.25 hide;
//   2. the coin count-up (coinsWinAnimTime 1 s after its 0.5 s lead): 0.25, 1.75, 0.25;
//   3. the crate won: 0.25, 0.5, 0.25.
struct StepTiming {
    float show;
    float showing;
    float hide;
};
constexpr StepTiming kGlows{0.25f, 0.5f, 0.25f};
// The coins are shown for the 0.5 s lead, the 1 s count and 0.25 s of rest. With its show and hide
// the step takes 2.25 s, and the three steps together 1 + 2.25 + 1 = 4.25 s.
constexpr StepTiming kCoins{0.25f, 1.75f, 0.25f};
constexpr StepTiming kCrate{0.25f, 0.5f, 0.25f};
// Together with the lead this has to fit into kCoins.showing, or the step begins to hide before
// the count is done.
constexpr float kCoinsWinAnimTime = 1.0f;

// Makes a new step at each call, so actions and object lists added to one step do not show up in
// another.
std::shared_ptr<SummaryMenuStep> Step(StepTiming timing) {
    auto step = std::make_shared<SummaryMenuStep>();
    step->showAnimTime = timing.show;
    step->showingTime = timing.showing;
    step->hideAnimTime = timing.hide;
    return step;
}

// Groups start inactive, so nothing in them shows until the popup turns them on. Children can
// still be added through the handle, as the builder does for the coins and the crate.
engine::Handle<engine::GameObject> Group(const std::string& name, engine::Transform& parent) {
    engine::GameObject& group = engine::ui::CreateRect(name, parent).gameObject();
    group.SetActive(false);
    return engine::Handle<engine::GameObject>(&group);
}

engine::Handle<engine::Text> Text(const std::string& name, engine::Transform& parent) {
    return engine::Handle<engine::Text>(&engine::ui::CreateText(name, parent));
}

// Unlike Text, the popup gets the label component, which writes its localized string into the text
// on the same object.
engine::Handle<QEL::Localization::LocalizedLabel> Label(const std::string& name, engine::Transform& parent) {
    engine::Text& text = engine::ui::CreateText(name, parent);
    auto* label = text.gameObject().AddComponent<QEL::Localization::LocalizedLabel>();
    label->SetDisplay(&text);
    return engine::Handle<QEL::Localization::LocalizedLabel>(label);
}

}  // namespace

void BuildMatchSummary() {
    // A local that lasts until the function returns, so the scope covers each object and binding
    // made below.
    engine::Engine::ConstructionScope scope(engine::Engine::Current());
    engine::Canvas& canvas = engine::ui::CreateCanvas("MatchFinishedPopup", kSummaryOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    engine::Transform& root = canvas.transform();
    auto* popup = canvas.gameObject().AddComponent<MatchFinishedPopup>();
    MatchFinishedPopup& p = *popup;

    // Both tables start as new, empty objects, so the popup's pointers are not null.
    p.namedAvatars = std::make_shared<NamedAvatarsSO>();
    p.boxSprites = std::make_shared<NamedSpritesSO>();
    p.trackName = Label("TrackName", root);
    p.leagueId = Label("League", root);
    p.playerName = Text("PlayerName", root);
    p.opponentName = Text("OpponentName", root);
    p.playerTime = Text("PlayerTime", root);
    p.opponentTime = Text("OpponentTime", root);
    p.playerClan = Text("PlayerClan", root);
    p.opponentClan = Text("OpponentClan", root);
    p.playerBestTime = Text("PlayerBestTime", root);
    p.playerTimeDifference = Text("PlayerTimeDifference", root);
    p.playerRankPoints = Text("PlayerRankPoints", root);
    p.rankPoinsResultPlayer = Text("PlayerRankPointsResult", root);
    p.coinsToWin = Text("CoinsToWin", root);
    p.coinsOverall = Text("CoinsOverall", root);
    p.opponentLoading = Group("OpponentLoading", root);
    p.playerAvatar = engine::Handle<engine::Image>(&engine::ui::CreateImage("PlayerAvatar", root));
    // The animator goes on the avatar's own object, so the image has to be created and stored
    // first.
    p.avatarPlayerAnim = p.playerAvatar->gameObject().AddComponent<engine::Animator>();

    p.groupOpponent = Group("Opponent", root);
    // The rank points and the avatar hang under the opponent's group and vanish with it. The
    // opponent's name, time and clan are children of the root and are not affected by that switch.
    engine::Transform& opponent = p.groupOpponent->transform();
    p.opponentRankPoints = Text("OpponentRankPoints", opponent);
    p.rankPointsResultOpponent = Text("OpponentRankPointsResult", opponent);
    p.opponentAvatar = engine::Handle<engine::Image>(&engine::ui::CreateImage("OpponentAvatar", opponent));
    p.avatarOpponentAnim = p.opponentAvatar->gameObject().AddComponent<engine::Animator>();

    p.glowPlayerWin = Group("PlayerGlow", root);
    p.glowOpponentWin = Group("OpponentGlow", root);
    p.playerWinText = Group("PlayerWinText", root);
    p.opponentWinText = Group("OpponentWinText", root);
    p.softResultPlayer = Group("PlayerCoins", root);
    // Both coin groups have a child called "Count"; the parent tells them apart, so a search by
    // name has to include the group.
    p.coinsWinPlayer = Text("Count", p.softResultPlayer->transform());
    p.particlesCoinsToPlayer = p.softResultPlayer->AddComponent<engine::ParticleSystem>();
    p.softResultOpponent = Group("OpponentCoins", root);
    p.coinsWinOpponent = Text("Count", p.softResultOpponent->transform());
    p.particlesCoinsToOpponent = p.softResultOpponent->AddComponent<engine::ParticleSystem>();
    p.coinsWinAnimTime = kCoinsWinAnimTime;

    p.winCrateGroup = Group("Crate", root);
    engine::Transform& crate = p.winCrateGroup->transform();
    p.boxIcon = engine::Handle<engine::Image>(&engine::ui::CreateImage("Icon", crate));
    p.crateFullImage = Group("SlotsFull", crate);
    p.crateRewardName = Label("Name", crate);

    // Three steps: each starts with its presentation operation. The first clears what a
    // previous ride left shown.
    auto glows = Step(kGlows);
    // Lists the glows, win texts, coin groups and crate, which the steps' operations bring up. A
    // new group of that kind belongs here too, or it stays visible into the next summary.
    glows->objectsToDeactivateOnStart = {p.glowPlayerWin,   p.glowOpponentWin,  p.playerWinText,
                                         p.opponentWinText, p.softResultPlayer, p.softResultOpponent,
                                         p.winCrateGroup};
    // The action holds a bare pointer to the popup, and the popup in turn keeps the steps through
    // summarySteps.
    glows->startStepActions.AddPersistentListener(*popup, "RefreshWinGlows",
                                                  [popup] { popup->RefreshWinGlows(); });
    auto coins = Step(kCoins);
    coins->startStepActions.AddPersistentListener(*popup, "ShowCoinsWinnerAnimation",
                                                  [popup] { popup->ShowCoinsWinnerAnimation(); });
    auto crateStep = Step(kCrate);
    crateStep->startStepActions.AddPersistentListener(*popup, "RefreshCrate",
                                                      [popup] { popup->RefreshCrate(); });
    // The order here is the order of the presentation: winner, coins, crate.
    p.summarySteps = {glows, coins, crateStep};

    engine::Button& button = engine::ui::CreateButton("Continue", root);
    button.onClick.AddPersistentListener(*popup, "OnLeave", [popup] { popup->OnLeave(); });
}

}  // namespace content
