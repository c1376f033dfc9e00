/*
 * Turns race numbers into short strings and puts localized texts into labels. The formatters only
 * build strings; a caller passes their results to ShowText as the parameters of a text id.
 */
#include "game/ride/hud/HudTexts.h"

#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Assets.h"
#include "game/services/localization/LocalizationManager.h"

namespace hud {

std::string ClockText(double seconds) { return engine::TimeSpan::FromSeconds(seconds).ToString("mm\\:ss"); }

std::string SpeedText(float kmh) { return engine::NumberFormat::Fixed(kmh, 0); }

std::string DistanceText(float metres, bool opponentLeads) {
    std::string text = engine::NumberFormat::Fixed(metres, 1);
    return opponentLeads ? " + " + text : text;
}

void ShowText(QEL::Localization::TMProLocalizedLabel& label, std::string_view id,
              const std::vector<std::string>& params) {
    using QEL::Localization::LocalizationManager;
    // The check only logs, and Refresh runs either way. The warning key contains the id, so one
    // missing text does not silence the warning for another.
    if (!LocalizationManager::Has(id))
        engine::Assets::WarnOnce("hud-text:" + std::string(id),
                                 "[RaceHud] no text '" + std::string(id) + "' in the language tables");
    label.Refresh(id, params);
}

}  // namespace hud
