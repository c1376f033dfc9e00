/*
 * Builds a working match summary popup in code and gives tests the means to finish a duel and let
 * time pass. Setup prepares the static state the popup reads, points its duel source at the
 * fixture's facts, creates the popup with its widgets, and then subscribes to its outgoing events.
 * Finish updates the facts and raises the results event, and Settle delivers the reply and steps
 * past the showcase. What the popup sends out lands in two lists that tests compare with the
 * expected values.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuController.h"
#include "game/ride/track/GameController.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace summary_test {

// The match summary as a scene recipe builds it, in a duel of championship 1 on map 4
// against a recorded ride, with the local backend, the mirror and the shipped content.
class SummaryTest : public testing_support::BackendTest {
public:
    using BackendTest::Calls;
    using BackendTest::Deliver;
    using BackendTest::rig;
    using EngineTest::Step;

protected:
    void SetUp() override {
        // The base comes first, because it brings up the engine and the backend that the lines
        // below use.
        BackendTest::SetUp();
        QEL::Firebase::Prefs::data = ShippedProfile();
        // The same id that Finish gives the player's entry, so the popup can tell its own line
        // from the opponent's.
        QEL::Firebase::Prefs::Set("ClientID", std::string("me"));
        mirror = QEL::Firebase::LocalMirror::Subscribe();
        Content::data = Content::Parse(sdk::backend::ShippedFixtures().at("OnDownloadContentV5"));
        // Championship and map are static values on the controller. They decide the content row,
        // the track label and the key of the stored best time.
        GameController::currentChampionshipId = 1;
        GameController::currentMapId = 4;
        NetworkClient::IsOnlineGame = true;
        engine::GameObject::Create("MenuController").AddComponent<MenuController>();
        // Avatars and crate icons are looked up by name, so a name used in the tests has to be
        // registered here.
        for (const char* name : {"avatar_fox", "avatar_empty", "icon_silver", "icon_gold"})
            engine::Assets::Register<engine::Sprite>(name, engine::Sprite::Named(name));
        facts.playedWithBot = true;
        facts.opponentAvatar = "avatar_fox";
        // The facts are copied out on each call, so a test can change them after setup and the
        // popup sees the change.
        MatchFinishedPopup::DuelSource() = [this] { return facts; };
        Build();
        subs += MatchFinishedPopup::OnSendBotData.Subscribe([this](bool won) { sent.push_back(won); });
        subs += MatchFinishedPopup::OnInterstitialOffered.Subscribe(
            [this](const std::string& trigger) { offers.push_back(trigger); });
    }

public:
    // The duel ends for the player at `own`; the opponent's entry is `bot` when given.
    void Finish(const std::string& own, std::optional<std::string> bot) {
        // Cleared first, so a call without an opponent does not reuse the entry of an earlier
        // Finish.
        facts.botResult.reset();
        if (bot) facts.botResult = MatchResultPlayer{"bot", "Rival", *bot};
        MatchResults results;
        // The event carries just the player's own line. The opponent's comes from the facts, which
        // therefore have to be set before the raise below.
        results.results.push_back({"me", "Me", own});
        NetworkClientActions::OnGetMatchResults().Raise(results);
    }
    // The reply arrives and the showcase's 2 s of real time pass.
    void Settle() {
        // The reply goes first, so it is in place when the showcase ends. The 2.2 s are 132
        // frames, 12 more than the showcase needs.
        Deliver();
        StepSeconds(2.2);
    }
    // Adding 0.5 rounds to the nearest frame. Without it, a product such as 131.999 would be cut
    // to 131.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // An unset handle gives a text of its own, so it cannot pass for an empty label.
    static std::string TextOf(const engine::Handle<engine::Text>& t) { return t ? t->text() : "<none>"; }
    // Looks at the object's own flag, and an unset handle counts as inactive.
    static bool ActiveOf(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }

    MatchFinishedPopup* popup = nullptr;
    MatchFinishedPopup::DuelFacts facts;
    // One entry per event, so comparing the whole list checks both the value and that it was sent
    // once.
    std::vector<bool> sent;
    std::vector<std::string> offers;
    engine::SubscriptionBag mirror;
    engine::SubscriptionBag subs;

private:
    void Build() {
        // The scope lasts to the end of the function, so the popup's fields are filled before it
        // closes.
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("MatchFinishedPopup");
        canvas.gameObject().AddComponent<engine::CanvasGroup>();
        canvas.gameObject().AddComponent<engine::GraphicRaycaster>();
        // Has to be set before the first call to Child, which attaches new objects to it.
        root = &canvas.gameObject();
        // No summary steps are added, so the sequence ends at once unless a test pushes its own.
        popup = root->AddComponent<MatchFinishedPopup>();
        MatchFinishedPopup& p = *popup;
        p.namedAvatars = std::make_shared<NamedAvatarsSO>();
        p.namedAvatars->emptyAvatar.sprite = "avatar_empty";
        p.boxSprites = std::make_shared<NamedSpritesSO>();
        // Maps crate names to sprite names. The platinum crate is left out, and the test for a
        // crate without a picture depends on that.
        p.boxSprites->sprites = {{"silver_crate", "icon_silver"}, {"gold_crate", "icon_gold"}};
        // Each field gets its own child object, so a text written to one label cannot show up in
        // another.
        for (auto* field : {&p.playerName, &p.opponentName, &p.playerTime, &p.opponentTime, &p.playerBestTime,
                            &p.playerTimeDifference, &p.playerRankPoints, &p.opponentRankPoints,
                            &p.coinsToWin, &p.coinsWinPlayer, &p.coinsWinOpponent, &p.rankPoinsResultPlayer,
                            &p.rankPointsResultOpponent, &p.coinsOverall})
            *field = engine::Handle<engine::Text>(Child("Text").AddComponent<engine::Text>());
        for (auto* field : {&p.crateRewardName, &p.trackName, &p.leagueId})
            *field = engine::Handle<QEL::Localization::LocalizedLabel>(
                Child("Label").AddComponent<QEL::Localization::LocalizedLabel>());
        for (auto* field : {&p.playerWinText, &p.opponentWinText, &p.winCrateGroup, &p.crateFullImage,
                            &p.opponentLoading, &p.glowPlayerWin, &p.glowOpponentWin, &p.softResultPlayer,
                            &p.softResultOpponent, &p.groupOpponent}) {
            engine::GameObject& object = Child("Object");
            // Starts inactive, so an active object in a check was switched on by the popup or by
            // the test itself.
            object.SetActive(false);
            *field = engine::Handle<engine::GameObject>(&object);
        }
        for (auto* field : {&p.playerAvatar, &p.opponentAvatar, &p.boxIcon})
            *field = engine::Handle<engine::Image>(Child("Image").AddComponent<engine::Image>());
        for (auto* field : {&p.avatarPlayerAnim, &p.avatarOpponentAnim})
            *field = engine::Handle<engine::Animator>(Child("Animator").AddComponent<engine::Animator>());
        for (auto* field : {&p.particlesCoinsToPlayer, &p.particlesCoinsToOpponent})
            *field = engine::Handle<engine::ParticleSystem>(
                Child("Particles").AddComponent<engine::ParticleSystem>());
    }
    // Parents the object under the popup's root, so it belongs to the same window.
    engine::GameObject& Child(const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.transform().SetParent(&root->transform());
        return child;
    }

    engine::GameObject* root = nullptr;
};

}  // namespace summary_test
