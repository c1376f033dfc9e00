/*
 * Fills division cards from the content and the stored profile, and creates them when they are
 * first needed. RefreshDivisionCards instantiates one card per division while its vector is empty
 * and afterwards only updates those cards. A card's index in the vector is its division id, so the
 * vector must stay in creation order. UpdateInfo reads the division and promotion from the
 * profile, which therefore has to be current before a refresh.
 */
#include "game/menus/divisions/AllDivisionsMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/util/TextIds.h"
#include "game/services/localization/LocalizationManager.h"

std::string DivisionBonusText(int bonus) {
    if (bonus != 0) return engine::NumberFormat::ToString(bonus) + "%";
    return QEL::Localization::LocalizationManager::GetText(TextId("none"));
}

bool DivisionInfoUI::UpdateInfo(int divisionId, std::shared_ptr<engine::Sprite> avatar,
                                bool showCurrentDivision) {
    if (const DivisionData* entry = divisionsDataSO ? divisionsDataSO->GetData(divisionId) : nullptr) {
        if (QEL::Localization::TMProLocalizedLabel* label = divisionName.Get())
            label->Refresh(std::string_view(entry->translationId));
        if (engine::Image* icon = divisionIcon.Get()) icon->SetSprite(std::string_view(entry->icon));
    }
    const auto& profile = QEL::Firebase::Prefs::data;
    // Without a profile the division counts as 0, so card 0 is then taken for the player's.
    const int division = profile ? profile->division : 0;
    const int promotion = profile ? profile->divisionPromotion : 0;
    if (engine::Image* icon = avatarIcon.Get()) {
        icon->SetEnabled(divisionId == division);
        icon->SetSprite(std::move(avatar));
    }
    const auto& content = Content::data;
    const int bonus =
        content && content->divisionsData ? content->divisionsData->GetDivisionBonus(divisionId) : 0;
    if (QEL::Localization::TMProLocalizedLabel* label = divisionBonus.Get())
        label->RefreshParams({DivisionBonusText(bonus)});
    gameObject().SetActive(true);
    if (showCurrentDivision) {
        if (engine::Image* frame = playerFrame.Get()) frame->SetEnabled(divisionId == division);
    } else {
        // The promotion is the step that led to the present division. With division 4 and
        // promotion 1, card 3 gets the frame and the "Promotion" trigger, while card 4 gets the
        // negated value and so "Relegation". With promotion 0 both are the same card and no
        // trigger is set.
        const bool lastWeeks = divisionId == division - promotion;
        if (engine::Image* frame = playerFrame.Get()) frame->SetEnabled(lastWeeks);
        if (promotion != 0) {
            if (lastWeeks) SetAnimationState(promotion);
            if (divisionId == division) SetAnimationState(-promotion);
        }
    }
    return divisionId == division;
}

void DivisionInfoUI::SetAnimationState(int promotion) {
    engine::Animator* animator = animation.Get();
    if (!animator) return;
    if (promotion == -1) animator->SetTrigger("Relegation");
    if (promotion == 1) animator->SetTrigger("Promotion");
}

engine::Handle<DivisionInfoUI> RefreshDivisionCards(std::vector<engine::Handle<DivisionInfoUI>>& cards,
                                                    const std::optional<engine::Prefab>& prefab,
                                                    engine::Transform* parent,
                                                    const std::shared_ptr<engine::Sprite>& avatar,
                                                    bool showCurrentDivision) {
    engine::Handle<DivisionInfoUI> current;
    if (!cards.empty()) {
        for (auto& card : cards) {
            // The id is worked out from the element's address, which holds only because the loop
            // variable is a reference into the vector.
            if (card && card->UpdateInfo(static_cast<int>(&card - cards.data()), avatar, showCurrentDivision))
                current = card;
        }
        return current;
    }
    const auto& content = Content::data;
    // Leaving here keeps the vector empty, so a later call tries the creation again.
    if (!content || !content->divisionsData || !prefab || !parent) return current;
    const int count = static_cast<int>(content->divisionsData->divisions.size());
    for (int i = 0; i < count; ++i) {
        engine::Prefab held = *prefab;
        // The copy starts inactive and is shown by UpdateInfo once its texts and icons are set.
        held.active = false;
        engine::GameObject& copy = engine::ui::InstantiateRect(held, *parent);
        engine::Handle<DivisionInfoUI> card(copy.GetComponent<DivisionInfoUI>());
        // Stored even when the component is missing, so that later cards keep index and division
        // id equal.
        cards.push_back(card);
        // Each new card pushes the earlier ones back: after ids 0, 1 and 2 the children from index
        // 1 on read 2, 1, 0, while the vector stays 0, 1, 2.
        copy.transform().SetSiblingIndex(1);
        if (card && card->UpdateInfo(i, avatar, showCurrentDivision)) current = card;
    }
    return current;
}

void AllDivisionsMenuController::RefreshAllDivisions(std::shared_ptr<engine::Sprite> playerAvatar) {
    RefreshDivisionCards(divisions, divisionInfoPrefab, cardsParent.Get(), playerAvatar, true);
}
