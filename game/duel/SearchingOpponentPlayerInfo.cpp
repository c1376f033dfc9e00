/*
 * Fills one matchmaking card from the match's opponent info and the backend profile. Refresh
 * writes the fields known at once, then either starts a social lookup or draws the name and avatar
 * through ShowFromInfo. The ready callback runs at the end of both paths, so a caller can chain
 * its next step on it. Since a lookup may be answered late, refreshCount_ ties each answer to the
 * refresh that asked.
 */
#include "game/duel/SearchingOpponentPlayerInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/RichText.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/SpriteByName.h"
#include "game/services/social/FacebookManager.h"

void SearchingOpponentPlayerInfo::SetActive(bool active) { gameObject().SetActive(active); }

void SearchingOpponentPlayerInfo::SetBetText(const std::string& text) {
    if (engine::Text* t = betText.Get()) t->SetText(text);
}

void SearchingOpponentPlayerInfo::SetName(const std::string& name) {
    if (engine::Text* t = playerName.Get()) t->SetText(engine::ui::EscapeRichText(name));
}

void SearchingOpponentPlayerInfo::SetAvatarShown(bool shown) {
    if (engine::Image* image = avatar.Get()) image->gameObject().SetActive(shown);
}

void SearchingOpponentPlayerInfo::ShowFromInfo() {
    SetName(playerInfo.name);
    SpriteName sprite = playerInfo.namedAvatar.sprite;
    // An info without a sprite name gets the set's empty avatar instead.
    if (sprite.empty() && namedAvatars) sprite = namedAvatars->GetEmptyAvatarSprite();
    ShowSprite(avatar, sprite);
    SetAvatarShown(true);
}

void SearchingOpponentPlayerInfo::Refresh(const OpponentInfo& info, const OpponentInfoFirebase& profile,
                                          bool showBetValue, std::function<void()> onReady) {
    // The lookup keeps this number: if refresh 1 is answered after refresh 2 began, 1 no longer
    // equals 2 and the answer is dropped together with its ready callback.
    const int refresh = ++refreshCount_;
    playerInfo = info;
    if (engine::GameObject* bet = betObject.Get()) bet->SetActive(showBetValue);
    SetBetText(engine::NumberFormat::ToString(ChampionshipTables::CurrentFee()));
    if (engine::Text* t = rankPoints.Get()) t->SetText(engine::NumberFormat::ToString(profile.rankPoints));
    if (engine::Text* t = clanName.Get()) t->SetText({});

    const FacebookData& social = profile.facebookData;
    if (!social.id.empty() && FacebookManager::IsValidUserId(social.id)) {
        // The old picture and name are cleared while the lookup runs, so the card does not show an
        // earlier player in the meantime.
        SetAvatarShown(false);
        SetName({});
        AvatarDownloadSuccess = std::move(onReady);
        // A handle is captured instead of this, because the card may be destroyed before the
        // answer arrives.
        engine::Handle<SearchingOpponentPlayerInfo> self(this);
        auto finish = [self, refresh](bool found, const std::string& name,
                                      std::shared_ptr<engine::Sprite> sprite) {
            SearchingOpponentPlayerInfo* card = self.Get();
            if (!card || card->refreshCount_ != refresh) return;
            if (found) {
                card->SetName(name);
                if (engine::Image* image = card->avatar.Get()) image->SetSprite(sprite);
                card->SetAvatarShown(true);
                if (card->onLookFound) card->onLookFound(name, sprite);
            } else {
                card->ShowFromInfo();
            }
            // Runs for a found and a failed lookup alike; otherwise a failure would stall whoever
            // waits for the card.
            if (card->AvatarDownloadSuccess) card->AvatarDownloadSuccess();
        };
        FacebookManager::GetAvatar(
            std::make_shared<FacebookData>(social),
            [finish](const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
                finish(true, name, std::move(sprite));
            },
            [finish] { finish(false, {}, nullptr); });
        return;
    }
    // An empty id just means no social profile, so only a filled but unusable one is logged.
    if (!social.id.empty())
        engine::Debug::LogWarning("[SearchingOpponentPlayerInfo] a social id that is not one: no lookup");
    ShowFromInfo();
    if (onReady) onReady();
}
