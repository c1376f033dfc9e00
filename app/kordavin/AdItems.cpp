/*
 * Plays the part of a player towards ads and the age window, as queue items that are polled
 * through Advance until it returns true. Make checks the option's text and builds the item, Begin
 * prepares it, Advance does at most one stage of the work per call, and Pending words what an
 * unfinished item was still waiting for. The items keep their progress in their own fields, while
 * the choice between watching and skipping reaches them through the shared RunnerContext.
 */
#include "app/kordavin/AdItems.h"

#include <cctype>

#include "engine/core/Find.h"
#include "engine/core/Gui.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/ads/game/AgeTagWindow.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/MockAd.h"

namespace {

// The option of `list` whose text is `text`, or -1.
int IndexOf(const engine::Dropdown* list, const std::string& text) {
    // A missing list gives the same answer as a text that is not in it, so callers need one test
    // for both.
    if (!list) return -1;
    const auto& options = list->options();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].text == text) return static_cast<int>(i);
    return -1;
}

// An empty text passes, so the length has to be checked by the caller. The cast is needed because
// isdigit is undefined for a negative char.
bool Digits(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// ---- --ads mock

std::unique_ptr<RunnerItem> MockAdItem::Make(std::string_view value, std::string& reason) {
    if (value != "mock") {
        reason = "--ads takes mock (a development host with the mock ad module)" +
                 (value.empty() ? std::string() : ", not '" + std::string(value) + "'");
        return nullptr;
    }
    return std::make_unique<MockAdItem>();
}

void MockAdItem::Begin(RunnerContext& context, bool) { Listen(context); }

// The flag makes a second call harmless: without it each outcome would be subscribed twice and
// printed twice. The handlers hold their own copy of the say function, so they do not refer to the
// context after this call returns.
void MockAdItem::Listen(RunnerContext& context) {
    if (listening_) return;
    listening_ = true;
    auto& events = MyAdManager::Events();
    auto say = context.say;
    outcomes_ += events.RewardedVideoReceivedRewardEvent.Subscribe(
        [say](const std::string& id) { say("ads: reward for " + id); });
    outcomes_ += events.RewardedVideoReceiveRewardFailedEvent.Subscribe(
        [say](const std::string& id) { say("ads: no reward for " + id); });
    outcomes_ += events.RewardedVideoDismissedEvent.Subscribe(
        [say](const std::string& id) { say("ads: rewarded video dismissed: " + id); });
    outcomes_ += events.InterstitialDismissedEvent.Subscribe([say] { say("ads: interstitial dismissed"); });
}

// Goes through three stages across calls: ask for the rewarded video if no ad is up, press the ad
// that shows, then wait for it to disappear. The stage follows from asked_, pressed_ and whether a
// MockAd exists now. An ad that shows without being asked for is pressed just the same.
bool MockAdItem::Advance(RunnerContext& context) {
    const QEL::Ads::MockAd* ad = engine::FindObjectOfType<QEL::Ads::MockAd>();
    if (!pressed_.empty()) {
        // The press alone does not finish the item; the ad must also be gone. Only then are the
        // handlers dropped, so outcomes raised while the ad closes are still printed.
        if (ad) return false;
        outcomes_.Clear();
        return true;
    }
    if (ad) {
        // An interstitial has one thing to press whatever the user setting is. For a rewarded ad,
        // "skip" picks the failure button and any other setting picks the success button.
        const std::string press = !ad->isRewarded            ? QEL::Ads::MockAd::InterstitialText(ad->adId)
                                  : context.adUser == "skip" ? QEL::Ads::MockAd::kFailure
                                                             : QEL::Ads::MockAd::kSuccess;
        // Drawn from the pass after it was shown on.
        if (!engine::GUI::PressButton(press)) return false;
        // Set only after a press that worked, since a text here is what marks the ad as pressed.
        // If the button was not there yet, it stays empty and the next call tries again.
        pressed_ = ad->isRewarded ? press : "interstitial";
        context.say(std::string("mock ad on screen: ") + (ad->isRewarded ? "rewarded" : "interstitial") +
                    ", unit " + ad->adId + "; pressed " + pressed_);
        return false;
    }
    MyAdManager* ads = MyAdManager::instance();
    // The flag is raised before the call, so the video is requested once even if no ad shows
    // afterwards.
    if (!asked_ && context.firstSceneLoaded && ads && ads->IsRewardedVideoReady(1)) {
        asked_ = true;
        context.say(std::string("ads: slot ") + kRewardedSlotAsked +
                    "'s rewarded video is loaded: asked for");
        ads->ShowRewardedVideo(1);
    }
    return false;
}

std::string MockAdItem::Pending(const RunnerContext&) const {
    // Tested from the latest stage back to the first, so the message names the step that did not
    // finish.
    if (!pressed_.empty()) return "--ads mock: the mock ad did not close";
    return asked_ ? "--ads mock: the rewarded video asked for did not show"
                  : "--ads mock: no mock ad showed and slot 1's rewarded video never loaded";
}

// ---- --birth-date

std::unique_ptr<RunnerItem> BirthDateItem::Make(std::string_view value, std::string& reason) {
    // The length comes first because the tests after it index and cut the text at fixed places.
    // Only the shape is checked: 45-13-1990 passes here and is refused later, when the window's
    // lists do not hold it.
    if (value.size() != 10 || value[2] != '-' || value[5] != '-' || !Digits(value.substr(0, 2)) ||
        !Digits(value.substr(3, 2)) || !Digits(value.substr(6, 4))) {
        reason = "--birth-date needs a date as DD-MM-YYYY" +
                 (value.empty() ? std::string() : ", not '" + std::string(value) + "'");
        return nullptr;
    }
    return std::make_unique<BirthDateItem>(std::string(value.substr(0, 2)), std::string(value.substr(3, 2)),
                                           std::string(value.substr(6, 4)));
}

bool BirthDateItem::Advance(RunnerContext& context) {
    // After a problem the item stays unfinished for good and does not touch the window again.
    // Pending then returns the stored reason.
    if (!problem_.empty()) return false;
    AgeTagWindow* window = engine::FindObjectOfType<AgeTagWindow>(true);
    // The lists fill when the window starts.
    if (!window || !window->isShown || !window->year || window->year->options().empty()) return false;
    // All three places are looked up before a list is changed, so a date that is not listed leaves
    // the window as it was. The match is by exact text, so the day "05" does not match an entry
    // "5".
    const int day = IndexOf(window->day.Get(), day_);
    const int month = IndexOf(window->month.Get(), month_);
    const int year = IndexOf(window->year.Get(), year_);
    if (day < 0 || month < 0 || year < 0) {
        // When several parts are missing, only the first is named, in the order day, month, year.
        problem_ = "--birth-date: the age window lists no " + std::string(day < 0     ? "day " + day_
                                                                          : month < 0 ? "month " + month_
                                                                                      : "year " + year_);
        context.say(problem_);
        return false;
    }
    for (auto [list, index] : {std::pair{window->day.Get(), day}, std::pair{window->month.Get(), month},
                               std::pair{window->year.Get(), year}}) {
        // A refused choice stops here, and the lists before it keep what was picked.
        if (const auto chose = list->Choose(index); !chose) {
            problem_ = "--birth-date: " + chose.reason;
            context.say(problem_);
            return false;
        }
    }
    const auto pressed = engine::Press(kConfirmButton);
    if (!pressed) {
        problem_ = "--birth-date: " + pressed.reason;
        context.say(problem_);
        return false;
    }
    const std::string date = day_ + "-" + month_ + "-" + year_;
    // The window is looked at again after the press, because the press may have closed it. Both
    // outcomes finish the item: a date the window refuses is reported with its error and not tried
    // again.
    if (window->isShown)
        context.say("age window: " + date + " confirmed; it says " +
                    (window->error ? "\"" + window->error->text() + "\"" : std::string("nothing")) +
                    " and stays open");
    else
        context.say("age window: " + date + " confirmed; it has closed");
    return true;
}

std::string BirthDateItem::Pending(const RunnerContext&) const {
    return problem_.empty() ? "--birth-date: the age window never showed" : problem_;
}

// ---- --ad-user

int ParseAdUserOption(int argc, char** argv, int& i, std::string& adUser, std::string& reason) {
    // Any other option returns before i moves, so the caller can offer the same argument to
    // another parser. A wrong value leaves adUser unchanged.
    if (std::string_view(argv[i]) != "--ad-user") return 0;
    const std::string_view value = i + 1 < argc ? argv[++i] : "";
    if (value != "watch" && value != "skip") {
        reason = "--ad-user takes watch or skip" +
                 (value.empty() ? std::string() : ", not '" + std::string(value) + "'");
        return -1;
    }
    adUser = std::string(value);
    return 1;
}

const char* AdItemsUsage() {
    return "ads and the age window (queue items, in order with the others):\n"
           "  --birth-date DD-MM-YYYY    when the age window shows, pick that date in its lists and\n"
           "                             confirm (give it before --ads)\n"
           "  --ads mock                 run as a development host with the mock ad module; press the\n"
           "                             first mock ad that shows, and while none does, ask for slot 1's\n"
           "                             rewarded video once it is loaded, as a rewarded button would\n"
           "  --ads second               serve the ad rules with the second ad network as the mediation\n"
           "                             switch (unless --ad-config gives others); print its module, what\n"
           "                             it tells the network, and ask for slot 1's rewarded video once\n"
           "                             it is loaded\n"
           "  --ad-user watch|skip       the player at a mock rewarded ad presses Success (watch, the\n"
           "                             default) or Failure (skip); with --ads second the network's user\n"
           "                             watches every ad to its end or closes it early\n";
}
