/*
 * Keeps a spoken log of the main menu by reading its widgets after each frame and saying only what
 * differs from the last time. The three texts of the top bar decide whether the menu is there, and
 * the instance id of one of them tells a newly loaded menu from the one already described. Each
 * line is built anew and passes through `SayChange`, while unlocks are counted per championship
 * row from the animators' logs.
 */
#include "app/kordavin/MainMenuReport.h"

#include <cctype>
#include <vector>

#include "content/scenes/MainMenuPaths.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFind.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/MainMenuBadge.h"
#include "game/menus/framework/UiManager.h"

namespace {

namespace paths = content::mainmenu;

// Also compared against in `AfterFrame`, to keep quiet until a first mark has shown.
constexpr const char* kNoIndicators = "indicators: none";

// The text shown at `path`; none when there is no such text.
const engine::Text* TextAt(const char* path) {
    engine::GameObject* object = engine::FindByPath(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// "2", "!" or nothing when the mark does not show.
std::string Mark(const engine::Handle<Indicator>& held) {
    const Indicator* indicator = held.Get();
    if (!indicator) return {};
    const engine::GameObject* dot = indicator->indicatorGo.Get();
    if (!dot || !dot->activeSelf()) return {};
    // A mark that shows without a count reads "!": a count of 2 gives "2", a count of 0 gives "!".
    return indicator->currentCount > 0 ? std::to_string(indicator->currentCount) : "!";
}

std::string IndicatorsLine() {
    const IndicatorsController* indicators = UiManager::GetIndicators();
    // An empty line means that nothing can be read, and `SayChange` ignores it; that differs from
    // `kNoIndicators`, which says that no mark shows.
    if (!indicators) return {};
    std::string line;
    // The order here is the order in the line, for example "indicators: parts 2, daily !".
    // Pointers to the handles avoid copying them.
    const std::vector<std::pair<const char*, const engine::Handle<Indicator>*>> marks = {
        {"parts", &indicators->partsIndicator},
        {"offers", &indicators->specialPackIndicator},
        {"daily", &indicators->dailyIndicator},
        {"settings", &indicators->settingsIndicator}};
    for (const auto& [name, held] : marks) {
        const std::string mark = Mark(*held);
        if (mark.empty()) continue;
        line += (line.empty() ? "" : ", ") + std::string(name) + " " + mark;
    }
    return line.empty() ? std::string(kNoIndicators) : "indicators: " + line;
}

std::string BadgeLine() {
    engine::GameObject* column = engine::FindByPath(paths::kBadges);
    const auto* rotation = column ? column->GetComponent<BadgeRotationController>() : nullptr;
    const MainMenuBadge* badge = rotation ? rotation->currentBadge.Get() : nullptr;
    if (!badge) return {};
    return "badge: " + MainMenuReport::BadgeName(badge->gameObject().name());
}

}  // namespace

std::string MainMenuReport::BadgeName(const std::string& objectName) {
    std::string name = objectName;
    // The suffix goes only if something is left before it, so an object named just "Badge" still
    // reads "badge".
    if (const std::string suffix = "Badge"; name.size() > suffix.size() && name.ends_with(suffix))
        name.resize(name.size() - suffix.size());
    std::string words;
    for (char c : name) {
        // Each capital after the first starts a new word, so "DailyOfferBadge" gives "daily
        // offer", but a run of capitals such as "VIP" is spelled "v i p". The casts are needed
        // because these functions are undefined for negative characters.
        if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words;
}

void MainMenuReport::SayChange(std::string& last, const std::string& line) {
    // An empty line leaves `last` as it was, so text that vanishes and comes back unchanged is not
    // said twice.
    if (line.empty() || line == last) return;
    last = line;
    say_(line);
}

void MainMenuReport::SayUnlocks() {
    // Row 0 serves only to find the parent; the loop then goes through all its children and skips
    // those without an animator.
    engine::GameObject* rows = engine::FindByPath(paths::ChampionshipRow(0));
    engine::Transform* parent = rows ? rows->transform().parent() : nullptr;
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& row = parent->GetChild(i)->gameObject();
        const auto* animator = row.GetComponent<engine::Animator>();
        if (!animator) continue;
        int started = 0;
        for (const engine::AnimatorLogEntry& e : animator->log())
            if (e.kind == engine::AnimatorLogEntry::Kind::SetTrigger && e.name == "unlock") ++started;
        // A row not met before starts at 0, so an unlock already in its log at first sight is said
        // as well.
        int& counted = unlocks_[row.name()];
        if (started > counted) {
            const std::string prefix = "Championship";
            // "Championship2" is said as "2"; a name without that prefix is said whole.
            say_("unlocked: championship " +
                 row.name().substr(row.name().rfind(prefix, 0) == 0 ? prefix.size() : 0));
        }
        // Stored even when the number has dropped, so a log that starts afresh is counted from its
        // new level.
        counted = started;
    }
}

void MainMenuReport::AfterFrame(bool last) {
    const engine::Text* name = TextAt(paths::kTopBarName);
    const engine::Text* soft = TextAt(paths::kTopBarSoft);
    const engine::Text* hard = TextAt(paths::kTopBarHard);
    if (!name || !soft || !hard) {
        // Forgetting the id makes the menu count as a new arrival when the top bar is next found.
        topBarId_ = 0;
        return;
    }
    if (const engine::InstanceId id = soft->GetInstanceID(); id != topBarId_) {
        // Another main menu: everything it shows is said again.
        topBarId_ = id;
        topBar_.clear();
        indicators_.clear();
        badge_.clear();
        unlocks_.clear();
        // The next call finds the same id and says every line, since the remembered ones are now
        // empty. With `last` there is no next call, so they are said at once.
        if (!last) return;
    }
    // Only the player's name is stripped of rich text tags; the two amounts are said as shown.
    SayChange(topBar_, "main menu: " + engine::ui::StripRichText(name->text()) + ", " + soft->text() +
                           " coins, " + hard->text() + " gems");
    // Nothing to say until a mark shows; "none" once the last one has gone.
    if (const std::string line = IndicatorsLine(); !indicators_.empty() || line != kNoIndicators)
        SayChange(indicators_, line);
    SayChange(badge_, BadgeLine());
    SayUnlocks();
}
