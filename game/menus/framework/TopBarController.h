#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/menus/framework/CurrencyBarController.h"
#include "game/services/localization/LocalizedLabels.h"

// The main menu's top bar: the balances of a currency bar and the player's own name. The
// name may come from the social provider, so it is shown through the rich-text escape.
class TopBarController : public CurrencyBarController {
public:
    // ---- set in the scene recipe
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textPlayerName;

    void Awake() override;

private:
    void ShowName(const std::string& name);
};
