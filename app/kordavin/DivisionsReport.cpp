/*
 * Polls the divisions screens at the end of each frame and says their text when something on them
 * has changed. Each block looks its controller up in the scene and compares it with what was seen
 * last: a count for the two tables, a flag for the overview and the tooltip, so that standing
 * content is not repeated frame after frame. Most wording is read from the labels themselves; the
 * division index, the reset time and the crate names come from data.
 */
#include "app/kordavin/DivisionsReport.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/RichText.h"
#include "game/core/data/Prefs.h"
#include "game/menus/divisions/AllDivisionsMenuController.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "game/menus/divisions/DivisionPlayerUI.h"
#include "game/menus/divisions/DivisionsButton.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"

namespace {

// Only exactly 1 takes the singular, so zero reads "0 hours".
std::string Plural(std::int64_t n, const char* unit) {
    return engine::NumberFormat::ToString(n) + " " + unit + (n == 1 ? "" : "s");
}

// What a label shows, its tags dropped and trimmed.
std::string TextOf(const engine::Handle<engine::Text>& text) {
    std::string shown = text ? engine::ui::StripRichText(text->text()) : std::string();
    const auto first = shown.find_first_not_of(' ');
    // A missing label and one of nothing but spaces both end here; substr would throw on npos.
    if (first == std::string::npos) return {};
    // Both positions are inclusive, hence the + 1: "  Ann " has first 2 and last 4, so three
    // characters are kept.
    return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

// "  3. Ann 120 <crate> (you)" of a row.
std::string RowLine(const RankRowUI& row, const std::string& crate) {
    // Rows of both tables come through here; the global list passes an empty crate, which leaves
    // that part out.
    std::string line =
        "  " + TextOf(row.textRank) + ". " + TextOf(row.textName) + " " + TextOf(row.textScore);
    if (!crate.empty()) line += " " + crate;
    // The player's own row is known by its border being switched on, not by comparing names.
    if (row.playerBorder && row.playerBorder->enabled()) line += " (you)";
    return line;
}

}  // namespace

std::string DaysAndHours(std::int64_t ticks) {
    // A reset date already past gives negative ticks, which count as no time left: "0 hours 0
    // minutes".
    const engine::TimeSpan left(ticks < 0 ? 0 : ticks);
    // The smaller units are dropped, not rounded: 4 days, 13 hours and 50 minutes reads "4 days 13
    // hours", and one day exactly reads "1 day 0 hours".
    if (left.days() > 0) return Plural(left.days(), "day") + " " + Plural(left.hours(), "hour");
    return Plural(left.hours(), "hour") + " " + Plural(left.minutes(), "minute");
}

void DivisionsReport::OnEndOfFrame() {
    if (!say_) return;
    if (auto* tab = engine::FindObjectOfType<DivisionsMenuController>()) {
        const DivisionRoomTable& table = tab->table;
        if (table.shownCount() != roomsSeen_) {
            // Stored before the lines are said, so the same showing is not told again in the next
            // frame.
            roomsSeen_ = table.shownCount();
            const auto& profile = QEL::Firebase::Prefs::data;
            const int division = profile ? profile->division : 0;
            const std::string name = tab->textDivisionName ? tab->textDivisionName->text() : std::string();
            const std::int64_t left =
                (DivisionDataDownloader::GetResetDate() - engine::DateTime::UtcNow()).ticks();
            say_("divisions: " + name + " (" + engine::NumberFormat::ToString(division) + "), resets in " +
                 DaysAndHours(left));
            // The rows and separators in the order they stand.
            if (const engine::RectTransform* rows = table.contentPanel.Get()) {
                for (engine::Transform* child : rows->children()) {
                    if (!child->gameObject().activeSelf()) continue;
                    // The separators are children of the same panel as the rows, so they are told
                    // apart by pointer before a row component is looked for.
                    if (child == table.separatorRankUp.Get()) {
                        say_("  --- promotion above ---");
                    } else if (child == table.separatorRankDown.Get()) {
                        say_("  --- relegation below ---");
                    } else if (auto* row = child->GetComponent<DivisionPlayerUI>()) {
                        say_(RowLine(
                            *row, row->lootboxData ? row->lootboxData->box_name + " crate" : std::string()));
                    }
                }
            }
        }
        // The overview is told on the frame it becomes visible, not while it stays open.
        const bool overview = tab->divisions && tab->divisions->activeInHierarchy();
        if (overview && !overviewShown_) {
            if (auto* all = tab->allDivisionsMenuController.Get()) {
                say_("divisions overview:");
                // Highest first, as the cards stand.
                for (auto it = all->divisions.rbegin(); it != all->divisions.rend(); ++it) {
                    const DivisionInfoUI* card = it->Get();
                    if (!card) continue;
                    std::string line =
                        "  " + (card->divisionName ? card->divisionName->text() : std::string()) + ", " +
                        (card->divisionBonus ? card->divisionBonus->text() : std::string());
                    if (card->playerFrame && card->playerFrame->enabled()) line += " (you)";
                    say_(line);
                }
            }
        }
        // Updated on hiding too, so that closing and reopening the overview has it said again.
        // When no tab is found the flag keeps its value.
        overviewShown_ = overview;
    }
    if (auto* ranks = engine::FindObjectOfType<GlobalRanksMenuController>()) {
        if (ranks->shownCount() != listsSeen_) {
            listsSeen_ = ranks->shownCount();
            say_("global ranks:");
            if (const engine::RectTransform* rows = ranks->contentPanel.Get()) {
                for (engine::Transform* child : rows->children()) {
                    if (!child->gameObject().activeSelf()) continue;
                    // As in the division table, the gap stands among the rows, and its label
                    // carries the positions it spans.
                    if (child == ranks->divider.Get()) {
                        say_("  ... " +
                             (ranks->dividerPositions ? ranks->dividerPositions->text() : std::string()) +
                             " ...");
                    } else if (auto* row = child->GetComponent<GlobalRankPlayerUI>()) {
                        say_(RowLine(*row, {}));
                    }
                }
            }
        }
    }
    if (auto* entry = engine::FindObjectOfType<DivisionsButton>()) {
        const bool shown = entry->tooltip && entry->tooltip->activeInHierarchy();
        // Said on the change from hidden to shown; the flag below falls when the tooltip goes, so
        // the next press on the locked entry is said too.
        if (shown && !tooltipShown_)
            say_("divisions: locked, " + (entry->tooltipText ? entry->tooltipText->text() : std::string()));
        tooltipShown_ = shown;
    }
}
