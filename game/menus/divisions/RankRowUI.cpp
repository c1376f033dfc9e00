/*
 * Fills one row of a ranked table and settles its avatar. FillRow writes place, score and name at
 * once, then either marks the avatar ready or starts a social lookup that ends in
 * SetNameAndAvatarResponse or OnGetNameFail. The tables wait for avatarReady, so each of these
 * paths has to set it.
 */
#include "game/menus/divisions/RankRowUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/RichText.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "game/services/social/FacebookManager.h"

float ShownScore(float soft) { return std::isfinite(soft) ? soft : 0.0f; }

void RankRowUI::SetActive(bool state) { gameObject().SetActive(state); }

void RankRowUI::SetName(const std::string& name) {
    // Names from the reply and from the lookup both pass here, so markup inside a name is shown as
    // text.
    if (engine::Text* t = textName.Get()) t->SetText(engine::ui::EscapeRichText(name));
}

void RankRowUI::ShowEmptyAvatar() {
    engine::Image* image = imageAvatar.Get();
    if (!image) return;
    if (avatarsSO) {
        image->SetSprite(std::string_view(avatarsSO->emptyAvatar.sprite));
    } else {
        // A null sprite clears the picture of the player who had this row before.
        image->SetSprite(std::shared_ptr<engine::Sprite>());
    }
}

bool RankRowUI::FillRow(const DivisionPlayer& player, int rank, std::string_view scoreSprite,
                        std::string_view emptyName) {
    // Each lookup remembers the number of its filling. If filling 1 asks for one player and the
    // row is refilled as 2, the late answer still carries 1 and is dropped, so it cannot overwrite
    // the new player.
    const int filling = ++filling_;
    if (engine::Text* t = textRank.Get()) t->SetText(engine::NumberFormat::ToString(rank + 1));
    if (engine::Text* t = textScore.Get())
        t->SetText(engine::NumberFormat::ToString(ShownScore(player.soft)) + " " + std::string(scoreSprite));
    SetName(player.name.empty() ? std::string(emptyName) : player.name);
    ShowEmptyAvatar();
    if (player.facebookId.empty() || !FacebookManager::IsValidUserId(player.facebookId)) {
        avatarReady = true;
    } else {
        // Set before the lookup starts, so an answer that comes during the call is not undone.
        avatarReady = false;
        auto data = std::make_shared<FacebookData>();
        data->id = player.facebookId;
        data->name = player.name;
        engine::Handle<RankRowUI> self(this);
        FacebookManager::GetAvatar(
            data,
            [self, filling](const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
                RankRowUI* row = self.Get();
                if (row && row->filling_ == filling) row->SetNameAndAvatarResponse(name, std::move(avatar));
            },
            [self, filling] {
                RankRowUI* row = self.Get();
                if (row && row->filling_ == filling) row->OnGetNameFail();
            });
    }
    const std::string own = SignedInUserId();
    // The test for an empty id keeps an entry without an id from passing as the own row when
    // nobody is signed in.
    const bool isOwn = !own.empty() && own == player.id;
    // Set both ways, because a reused row may still have its border on.
    if (engine::Image* border = playerBorder.Get()) border->SetEnabled(isOwn);
    return isOwn;
}

void RankRowUI::SetNameAndAvatarResponse(const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
    if (engine::Image* image = imageAvatar.Get()) image->SetSprite(std::move(avatar));
    SetName(name);
    avatarReady = true;
}

void RankRowUI::OnGetNameFail() {
    ShowEmptyAvatar();
    // A failed lookup also counts as settled; otherwise the table would wait for this row without
    // end.
    avatarReady = true;
}
