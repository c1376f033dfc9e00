/*
 * Reports what becomes of the rating prompt and plays the device's part when a link is opened.
 * SetSay wires up the offers and the claim button; a press on that button stores the balances and
 * listens for the currency reply, from which the reward is worked out. Separately, OnFrameStart
 * walks the list of opened links and sends the game through a pause and resume for mail and store
 * links, even when no callback is set.
 */
#include "app/kordavin/RaterReport.h"

#include <string_view>

#include "engine/core/Application.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/menus/rater/RaterController.h"
#include "game/services/rater/AppRaterController.h"

namespace {

// Compared with the pressed path as a whole, so it must match the path given to the press exactly.
constexpr std::string_view kClaimButton = "RaterScreen/Panel/Claim/Claim";

// The cast drops the fraction: 12.9 is shown as 12.
std::string Amount(float value) { return engine::NumberFormat::ToString(static_cast<std::int64_t>(value)); }

// The verdict, with the first condition that failed when that was the reason.
std::string Offer(QEL::Rater::RaterShowResult result) {
    using QEL::Rater::RaterShowResult;
    if (result == RaterShowResult::Ok) return "rater: prompt shown";
    std::string line = std::string("rater: ") + RaterController::trigger + " \u2192 " +
                       std::string(QEL::Rater::NameOf(result));
    if (result == RaterShowResult::ConditionsNotSatisfied) {
        for (const auto& [name, condition] : QEL::Rater::AppRaterController::Conditions()) {
            // Conditions are walked in the order Conditions() gives them, and the first
            // unsatisfied one ends the search.
            if (condition->IsSatisfied()) continue;
            line += "; " + name + " " + condition->GetDebugString();
            break;
        }
    }
    return line;
}

}  // namespace

void RaterReport::SetSay(std::function<void(const std::string&)> say) {
    using QEL::Firebase::Prefs;
    say_ = std::move(say);
    // Dropping the old subscriptions first lets SetSay be called again without doubling the lines.
    subscriptions_.Clear();
    subscriptions_ += RaterController::OnOffered().Subscribe([this](QEL::Rater::RaterShowResult result) {
        if (say_) say_(Offer(result));
    });
    subscriptions_ += engine_.GetSystem<engine::ScriptedPresses>().onPressed().Subscribe(
        [this](const std::string& path, std::int64_t) {
            // Without loaded player data there is no balance to compare with, so the press is
            // ignored.
            if (path != kClaimButton || !Prefs::data) return;
            hardBeforeClaim_ = Prefs::data->hard;
            softBeforeClaim_ = Prefs::data->soft;
            if (say_) say_("rater: reward claimed");
            // Heard from the claim on, behind the profile's own mirror, which applies the reply first.
            claimReply_ =
                FbClientActions::OnUpdateCurrencySuccess.Subscribe([this](const Currency& currency) {
                    // The stored balance also marks a claim as open. With 100 hard before and 110
                    // in the reply the line says +10; the resets below then make later currency
                    // updates pass unreported until the next claim.
                    if (!hardBeforeClaim_) return;
                    if (say_)
                        say_("rater: reward hard +" + Amount(currency.hard - *hardBeforeClaim_) + ", soft +" +
                             Amount(currency.soft - *softBeforeClaim_) + "; balances hard " +
                             Amount(currency.hard) + ", soft " + Amount(currency.soft));
                    hardBeforeClaim_.reset();
                    softBeforeClaim_.reset();
                });
        });
}

void RaterReport::OnFrameStart() {
    const auto& urls = engine::Application::openedUrls();
    // urlsSeen_ persists between frames, so a link is handled once. The size is read again on each
    // turn, so links opened by the pause and resume handlers are picked up in the same loop.
    for (; urlsSeen_ < urls.size(); ++urlsSeen_) {
        const std::string& url = urls[urlsSeen_];
        // Only the rating prompt's own links send the game away; other links stay recorded.
        const bool mail = url.starts_with("mailto:");
        const bool store = url.starts_with("market://") || url == QEL::Rater::AppRaterController::ReviewUrl();
        if (!mail && !store) continue;
        const char* away = mail ? "mail" : "store page";
        // The device's store or mail application takes the screen; the player comes back.
        if (say_) say_(std::string("app: paused (") + away + ")");
        // Focus is lost before the pause and regained after the resume, the same order as for an
        // absence.
        engine_.SendApplicationFocus(false);
        engine_.SendApplicationPause(true);
        engine_.SendApplicationPause(false);
        engine_.SendApplicationFocus(true);
        if (say_) say_("app: resumed");
    }
}
