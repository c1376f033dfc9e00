/*
 * Connects the duel controller to the screens that show its data. InstallDuelSources gives the
 * race overlay a card source, gives the match summary a function that returns the duel's facts,
 * and registers the controller as the duel link. The first two look the controller up at each
 * call, so they follow its current state.
 */
#include "game/duel/DuelSources.h"

#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/duel/DuelFlowLink.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/match/NetworkClient.h"
#include "game/ride/hud/RaceHudSources.h"

namespace {

std::shared_ptr<engine::Sprite> SpriteOrNone(const SpriteName& name) {
    return name.empty() ? nullptr : engine::Sprite::Find(name);
}

class ControllerCards : public DuelCardSource {
public:
    explicit ControllerCards(engine::Handle<OnlineGameController> controller) : controller_(controller) {}

    std::optional<RiderCardInfo> Opponent() const override {
        const OnlineGameController* c = controller_.Get();
        // A living controller is not enough: outside an online game there is no opponent card
        // either.
        if (!c || !NetworkClient::IsOnlineGame) return std::nullopt;
        RiderCardInfo card;
        card.name = c->opponentInfo.name;
        // A picture the controller already holds wins over the named sprite. With neither, the
        // avatar stays null.
        card.avatar = c->opponentAvatar ? c->opponentAvatar : SpriteOrNone(c->opponentInfo.namedAvatar.sprite);
        card.rankPoints = c->opponentInfoFirebase.rankPoints;
        return card;
    }
    std::shared_ptr<engine::Sprite> PlayerAvatar() const override {
        if (!controller_.Get() || !NetworkClient::IsOnlineGame) return nullptr;
        return SpriteOrNone(OnlineGameController::PlayerAvatarSprite());
    }

private:
    engine::Handle<OnlineGameController> controller_;
};

}  // namespace

void InstallDuelSources(OnlineGameController& controller) {
    engine::Handle<OnlineGameController> handle(&controller);
    RaceHudSources::Duel() = std::make_shared<ControllerCards>(handle);
    MatchFinishedPopup::DuelSource() = [handle] {
        MatchFinishedPopup::DuelFacts facts;
        const OnlineGameController* c = handle.Get();
        if (!c) return facts;
        facts.playedWithBot = c->PlayedWithBot();
        // The summary appends this entry to the match results, so it is filled only for a duel
        // against the bot.
        if (facts.playedWithBot) facts.botResult = c->botResult;
        facts.opponentInfoFirebase = c->opponentInfoFirebase;
        facts.opponentAvatar = c->opponentInfo.namedAvatar.sprite;
        return facts;
    };
    // The controller is passed twice, first as the object whose life is watched and then as the
    // link itself.
    DuelFlowLink::Install(controller, controller);
}
